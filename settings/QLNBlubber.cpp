/*
 * Builds a fixed-size settings window in code and binds its controls to a model that reads the
 * frontmost application's record. The constructor makes the model, loadWindow lays the controls
 * out from the top down and binds each to one key, and edits then flow through the bindings
 * without any action method here. As the window's delegate, the controller has the model announce
 * its keys again whenever the window becomes key.
 */
#include "settings/QLNBlubber.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/Formatter.h"
#include "platform/appkit/TextField.h"
#include "platform/foundation/Bundle.h"
#include "settings/QLNAppSettingsModel.h"

#include <string_view>

namespace {

// Tall enough for every row, the smallest size's two as well.
constexpr ns::Size kContentSize{440, 430};
constexpr double kMargin = 20;
// The distance from one row to the next: the 22-point controls leave 6 points between them.
constexpr double kRow = 28;
constexpr double kLabelWidth = 250;
constexpr double kFieldWidth = 90;

// The English text is itself the lookup key, so rewording a title in this file also changes the
// key its translation is found under.
std::string localized(std::string_view text) { return ns::Bundle::mainBundle().localizedStringForKey(text); }

// One control of the window: the text shown for it and the model key it is bound to.
struct FieldRow {
    std::string_view title;
    std::string_view key;
};

// Limits what a number field accepts: fractions from 0.05 to 0.95, or whole points from 0 to
// 10000.
std::shared_ptr<ns::NumberFormatter> formatter(bool fractions) {
    auto f = std::make_shared<ns::NumberFormatter>();
    f->setAllowsFloats(fractions);
    if (fractions) {
        // A fraction of 0 or 1 would leave the other half of the screen
        // without a window, or no window at all.
        f->setMinimum(0.05);
        f->setMaximum(0.95);
    } else {
        f->setMinimum(0);
        f->setMaximum(10000);
    }
    return f;
}

} // namespace

// The model exists from construction on, since loadWindow binds the controls to it by reference.
QLNBlubber::QLNBlubber(std::string windowNibName)
    : ns::WindowController(std::move(windowNibName)), model_(std::make_shared<QLNAppSettingsModel>()) {}

QLNBlubber::~QLNBlubber() {
    // The window is shared and may outlive this controller, so it must not keep it as its
    // delegate. The check comes first because asking for window() could otherwise load one during
    // destruction.
    if (isWindowLoaded()) window()->setDelegate(nullptr);
}

void QLNBlubber::loadWindow() {
    auto w = std::make_shared<ns::Window>(ns::Rect{{0, 0}, kContentSize},
                                          ns::kWindowStyleMaskTitled | ns::kWindowStyleMaskClosable);
    w->setTitle(localized(kWindowTitle));
    const auto content = w->contentView();
    // y is the bottom edge of the next control and shrinks going down: 430 - 20 - 22 puts the
    // heading at 388.
    double y = kContentSize.height - kMargin - 22;

    auto heading = ns::TextField::labelWithString("");
    heading->setFont(ns::Font::boldSystemFont(14));
    heading->setFrame({kMargin, y, kContentSize.width - 2 * kMargin, 22});
    ns::BindingOptions headingOptions;
    // Shown when the model has neither a name nor a bundle identifier to give.
    headingOptions.nullPlaceholder = ns::objectFromValue(ns::Value(localized("No application")));
    heading->bind("value", *model_, std::string(QLNAppSettingsModel::kApplicationNameKey), headingOptions);
    content->addSubview(heading);
    y -= kRow + 6;

    const FieldRow switches[] = {{"Disable window snapping for this application", "windowSnappingDisabled"},
                                 {"Use the snap sizes below", "specificSnapsUsed"}};
    for (const auto& row : switches) {
        auto box = ns::Button::checkboxWithTitle(localized(row.title));
        box->setFrame({kMargin, y, kContentSize.width - 2 * kMargin, 22});
        box->bind("value", *model_, std::string(row.key));
        content->addSubview(box);
        y -= kRow;
    }

    // Adds a bold section title and one labelled number field for each row. It captures y by
    // reference, so each section starts where the previous one ended; the last field, the height,
    // lands at y = 42, still inside the window.
    auto addFields = [&](std::string_view sectionTitle, const std::vector<FieldRow>& rows, bool fractions) {
        y -= 6;
        auto section = ns::TextField::labelWithString(localized(sectionTitle));
        section->setFont(ns::Font::boldSystemFont(12));
        section->setFrame({kMargin, y, kContentSize.width - 2 * kMargin, 20});
        content->addSubview(section);
        y -= kRow - 4;
        for (const auto& row : rows) {
            auto label = ns::TextField::labelWithString(localized(row.title));
            label->setFrame({kMargin + 10, y, kLabelWidth, 22});
            content->addSubview(label);
            auto field = ns::TextField::textFieldWithString("");
            field->setFormatter(formatter(fractions));
            // Fields start at 20 + 10 + 250 = 280 and end at 370, within the 440-point width.
            field->setFrame({kMargin + 10 + kLabelWidth, y, kFieldWidth, 22});
            field->bind("value", *model_, std::string(row.key));
            content->addSubview(field);
            y -= kRow;
        }
    };
    addFields("Snap sizes (fraction of the screen)",
              {{"Left", "leftSnapSize"},
               {"Right", "rightSnapSize"},
               {"Top left", "topLeftSnapSize"},
               {"Top right", "topRightSnapSize"},
               {"Bottom left", "bottomLeftSnapSize"},
               {"Bottom right", "bottomRightSnapSize"}},
              true);
    addFields("Smallest window size (points)", {{"Width", "minSizeWidth"}, {"Height", "minSizeHeight"}}, false);

    w->setDelegate(this);
    setWindow(w);
}

void QLNBlubber::showWindow(const void* sender) {
    const auto& w = window();
    w->center();
    w->makeKeyAndOrderFront();
    w->center();
    ns::WindowController::showWindow(sender);
    ns::Application::shared().activateIgnoringOtherApps(true);
}

void QLNBlubber::makeWindowKeyAndOrderFront() { window()->makeKeyAndOrderFront(); }

// Reading again on each return to the window keeps it from showing the values of an application
// that is no longer the frontmost one.
void QLNBlubber::windowDidBecomeKey(const ns::Notification&) { model_->reload(); }
