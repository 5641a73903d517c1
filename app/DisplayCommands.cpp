/*
 * Adds script commands that connect, arrange and resize simulated displays and that store, print
 * and check Snap Areas. registerDisplayCommands ties the words and argument kinds of a command to
 * its handler. A handler that changes something checks its arguments first, reports a bad one
 * through the runner and returns; after the change it serves the main run loop, so that due work
 * is done before the next command. Snap Areas are read and written through the app delegate's
 * managed object context, while the coordinator's window controllers convert between the script's
 * global rectangles and the stored ones. Printing and text expectations use the same description
 * lines.
 */
#include "app/DisplayCommands.h"

#include "app/DesktopFile.h"
#include "app/ScriptRunner.h"
#include "platform/appkit/Event.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/quartz/DisplayServices.h"
#include "shell/QuillaneAppDelegate.h"
#include "settings/ShortcutRecorderControl.h"
#include "shell/input/QLNHotKeyRegistrator.h"
#include "shell/input/ShortcutModifierFlags.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointApp.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/NSAttributedStringToNSDataValueTransformer.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "snapareas/RGBStringAdditions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace quillane {

namespace {

// The display changes are handled after the event that brought them.
void serveDue() { ns::RunLoop::main().runFor(0); }

// Reads argument i as the id of a connected display. An empty result means the failure has been
// reported already, so callers simply return.
std::optional<sim::DisplayID> displayArg(ScriptRunner& r, const ScriptArgs& a, size_t i) {
    const auto id = static_cast<sim::DisplayID>(a.count(i));
    if (!r.desktop().display(id)) {
        r.fail("no display has id " + std::to_string(id));
        return std::nullopt;
    }
    return id;
}

// Reports the first overlap itself, so a caller only has to stop on true. The display with the
// given id is left out, since a display being moved or resized would otherwise collide with its
// own old frame.
bool overlapsOthers(ScriptRunner& r, sim::DisplayID id, const ns::Rect& frame) {
    for (const sim::Display* d : r.desktop().displays())
        if (d->id != id && ns::rectsIntersect(d->frame, frame)) {
            r.fail("the frame overlaps display " + std::to_string(d->id));
            return true;
        }
    return false;
}

void connectCommand(ScriptRunner& r, const ScriptArgs& a) {
    std::string error;
    auto spec = parseDisplaySpec(a.text(0), &error);
    if (!spec) {
        r.fail("not a display: " + error);
        return;
    }
    // Id 0 skips the duplicate test. The id that counts afterwards is the one addDisplay returns,
    // so the message below prints that and not the one from the JSON.
    if (spec->id != 0 && r.desktop().display(spec->id)) {
        r.fail("display " + std::to_string(spec->id) + " is connected already");
        return;
    }
    // The new display is not in the list yet, so there is none to leave out: 0 is passed, and the
    // frame is tested against the connected displays.
    if (overlapsOthers(r, 0, spec->frame)) return;
    // The JSON may mark the display as main. The flag is dropped, so connecting a display does not
    // ask to replace the primary one.
    spec->main = false;
    const sim::DisplayID id = r.desktop().addDisplay(*spec);
    r.print("display " + std::to_string(id) + " connected");
    serveDue();
}

void disconnectCommand(ScriptRunner& r, const ScriptArgs& a) {
    const auto id = displayArg(r, a, 0);
    if (!id) return;
    // At least one display has to remain: moveDisplay, for one, reads the primary display's id
    // without testing for null.
    if (r.desktop().displays().size() == 1) {
        r.fail("the last display stays connected");
        return;
    }
    r.desktop().removeDisplay(*id);
    r.print("display " + std::to_string(*id) + " disconnected");
    serveDue();
}

// The common last step of arrange and resolution. The id must belong to a connected display, which
// both callers check through displayArg. The frame is set only after both tests below have passed.
void moveDisplay(ScriptRunner& r, sim::DisplayID id, const ns::Rect& frame) {
    // The origin of the global coordinates is the primary display's top-left corner. Its size may
    // change, but a frame at 100 0 is refused, while one at 0 0 goes on to the overlap test.
    if (r.desktop().primaryDisplay()->id == id && frame.origin != ns::Point{}) {
        r.fail("the primary display stays at 0 0; arrange the others around it");
        return;
    }
    if (overlapsOthers(r, id, frame)) return;
    r.desktop().setDisplayFrame(id, frame);
    serveDue();
}

void arrangeCommand(ScriptRunner& r, const ScriptArgs& a) {
    const auto id = displayArg(r, a, 0);
    if (!id) return;
    // Only the position comes from the script; the size is the one the display has now.
    const ns::Rect frame{{a.number(1), a.number(2)}, r.desktop().display(*id)->frame.size};
    moveDisplay(r, *id, frame);
}

void resolutionCommand(ScriptRunner& r, const ScriptArgs& a) {
    const auto id = displayArg(r, a, 0);
    if (!id) return;
    // The origin is kept, so a primary display at 0 0 passes the origin test in moveDisplay and
    // can be given another size.
    const ns::Rect frame{r.desktop().display(*id)->frame.origin, {a.number(1), a.number(2)}};
    // As the desktop file has it: the menu bar lies inside the display.
    const double menuBar = r.desktop().menuBarHeight(*id);
    // Equal heights are refused too: with a menu bar of 24 points, a height of 24 fails and 25
    // passes, which leaves some room below the bar.
    if (frame.height() <= menuBar) {
        r.fail("the display must be taller than its menu bar (" + ns::formatNumber(menuBar) + " points)");
        return;
    }
    // Growing can run into a neighbour. With another display beside this one at x 1440, widening
    // from 1440 to 1920 is refused as an overlap, so a script has to move the neighbour first.
    moveDisplay(r, *id, frame);
}

// Null means the failure has been reported and the command should stop. The pointer is borrowed
// from the delegate's smart pointer, so commands fetch it afresh and do not keep it between runs.
QLNDragPointCenter* coordinator(ScriptRunner& r) {
    QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared();
    if (!delegate || !delegate->dragPointWC) {
        r.fail("Snap Areas are switched off (or Quillane is not running)");
        return nullptr;
    }
    return delegate->dragPointWC.get();
}

// Works like coordinator: null has been reported already. A missing delegate and a delegate
// without a context give the same message.
cd::ManagedObjectContext* context(ScriptRunner& r) {
    QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared();
    cd::ManagedObjectContext* c = delegate ? delegate->managedObjectContext() : nullptr;
    if (!c) r.fail("the Snap Area store is not available");
    return c;
}

// Records are numbered by their place in the store, from 1.
std::string recordText(cd::ManagedObjectContext& c, const std::shared_ptr<QLNCDisplay>& record) {
    // The position is found by comparing pointers, so the record must be the same object that the
    // fetch returns. The first one gives 1; a record that the fetch does not return shows as
    // "none", like a null one. Numbers shift when an earlier record goes away.
    if (!record) return "none";
    const auto all = c.fetch<QLNCDisplay>(QLNCDisplay::fetchRequest());
    const auto it = std::find(all.begin(), all.end(), record);
    return it == all.end() ? "none" : std::to_string(it - all.begin() + 1);
}

void printDisplaysCommand(ScriptRunner& r, const ScriptArgs&) {
    // Read directly and not through coordinator, which would report a failure: displays can be
    // listed while Snap Areas are off. The lines then lack the record part and a closing note says
    // why.
    QLNDragPointCenter* center = QuillaneAppDelegate::shared() ? QuillaneAppDelegate::shared()->dragPointWC.get() : nullptr;
    cd::ManagedObjectContext* c = center ? context(r) : nullptr;
    for (const sim::Display* d : r.desktop().displays()) {
        std::string line = "display " + std::to_string(d->id) + ": uuid " + d->uuid + " name " +
                           ScriptRunner::quoted(d->name) + " frame " + ScriptRunner::frameText(d->frame);
        if (center && c) {
            // Stays null when no controller serves this display, and recordText then prints
            // "none".
            std::shared_ptr<QLNCDisplay> record;
            for (const auto& wc : center->dragPointWCs)
                if (wc->displayID() == d->id) record = wc->coreDataDisplay();
            line += " record " + recordText(*c, record);
        }
        r.print(line);
    }
    if (!center) r.print("no display records: Snap Areas are switched off");
}

void printDisplayRecordsCommand(ScriptRunner& r, const ScriptArgs&) {
    cd::ManagedObjectContext* c = context(r);
    if (!c) return;
    int n = 0;
    for (const auto& record : c->fetch<QLNCDisplay>(QLNCDisplay::fetchRequest())) {
        // The counter follows the same fetch that recordText searches, so "record 2" here is the
        // record 2 named by print displays. Missing attributes print as 0, "-" or an empty quoted
        // name, so an incomplete record still gets its line.
        r.print("record " + std::to_string(++n) + ": id " + std::to_string(record->displayID().value_or(0)) +
                " uuid " + record->displayUUID().value_or("-") + " name " +
                ScriptRunner::quoted(record->displayName().value_or("")) + " frame " +
                record->screenFrame().value_or("-") + " areas " +
                std::to_string(record->displayedDragPoints().size()));
    }
    if (n == 0) r.print("no display records");
}

// Finds the controller that serves a display, or null when there is none. Callers must test the
// result, since a connected display need not have a controller.
std::shared_ptr<QLNDragPointWindowController> controllerOf(QLNDragPointCenter& center, sim::DisplayID id) {
    for (const auto& wc : center.dragPointWCs)
        if (wc->displayID() == id) return wc;
    return nullptr;
}

// A stored rectangle in the script's global top-left convention: through
// the display's controller while it is connected, else through the frame
// the record remembers.
ns::Rect globalRect(QLNDragPointCenter& center, const std::shared_ptr<QLNCDisplay>& record, const std::string& text) {
    const ns::Rect stored = ns::rectFromString(text);
    // Without a record there is no display to convert for, so the stored numbers are returned as
    // they are.
    if (!record) return stored;
    for (const auto& wc : center.dragPointWCs)
        if (wc->coreDataDisplay() == record) return wc->convertBack(stored);
    // The record supplies its own remembered frame and whether it was the main display, but the
    // main display's height is the present one. The result for a disconnected display can
    // therefore change when the main display gets another resolution.
    const double mainHeight = static_cast<double>(cg::displayPixelsHigh(cg::mainDisplayID()));
    return QLNDragPointWindowController::convertBack(stored, ns::rectFromString(record->screenFrame().value_or("")),
                                                     record->mainDisplay().value_or(false), mainHeight);
}

// What the trailing words of snaparea add asked for. Unset members let the command fall back to
// its own values. A repeated action, title or mods replaces the earlier one, while each app is
// added to the list.
struct AreaOptions {
    std::optional<std::string> action;
    std::optional<std::string> title;
    std::vector<std::string> apps;
    std::optional<Modifiers> mods;
};

// Reads key and value pairs from argument index first onwards. An empty result means a bad pair
// was reported; no pairs at all give an AreaOptions with nothing set.
std::optional<AreaOptions> readOptions(ScriptRunner& r, const ScriptArgs& a, size_t first) {
    AreaOptions o;
    // Each round takes two arguments: with first at 11, the key is at 11, its value at 12 and the
    // next key at 13. The has test ends the loop at optional arguments that were not given.
    for (size_t i = first; i < a.size() && a.has(i); i += 2) {
        const std::string& key = a.text(i);
        if (!a.has(i + 1)) {
            r.fail("\"" + key + "\" needs a value");
            return std::nullopt;
        }
        const std::string& value = a.text(i + 1);
        if (key == "action") {
            char* end = nullptr;
            const long id = std::strtol(value.c_str(), &end, 10);
            // The whole value must be a number: "12x" stops at the x and is refused. The empty
            // text needs its own test, because strtol then leaves end at the terminator, just as
            // after a complete number.
            if (value.empty() || *end != '\0') {
                r.fail("action needs a window action id, not " + ScriptRunner::quoted(value));
                return std::nullopt;
            }
            // Writing the parsed number back gives one spelling for the store: "007" and "+7" both
            // become "7".
            o.action = std::to_string(id);
        } else if (key == "title") {
            o.title = value;
        } else if (key == "app") {
            o.apps.push_back(value);
        } else if (key == "mods") {
            std::string error;
            o.mods = parseModifiers(value, &error);
            if (!o.mods) {
                r.fail("mods: " + error);
                return std::nullopt;
            }
        } else {
            r.fail("unknown option " + ScriptRunner::quoted(key) + " (action, title, app or mods)");
            return std::nullopt;
        }
    }
    return o;
}

// The text of a default colour setting, as the editor takes it.
std::optional<std::string> defaultText(const char* key) {
    // A setting that is missing or not a string gives an empty optional, which the caller hands on
    // to the colour's setter.
    const auto v = ns::UserDefaults::standard().objectForKey(key);
    if (v && v->isString()) return *v->asString();
    return std::nullopt;
}

void snapAreaAddCommand(ScriptRunner& r, const ScriptArgs& a) {
    QLNDragPointCenter* center = coordinator(r);
    if (!center) return;
    // Argument places follow the registration: 0 is the display the area sits on, 1 to 4 its
    // rectangle, 5 the arrow, 6 the target display, 7 to 10 the target rectangle, and options
    // start at 11.
    const auto sitsOn = static_cast<sim::DisplayID>(a.count(0));
    const auto snapsTo = static_cast<sim::DisplayID>(a.count(6));
    const auto from = controllerOf(*center, sitsOn);
    const auto to = controllerOf(*center, snapsTo);
    if (!from || !to || !from->coreDataDisplay() || !to->coreDataDisplay()) {
        // Names the first display that failed; when both are unusable, only the one the area sits
        // on is reported.
        r.fail("display " + std::to_string(!from || !from->coreDataDisplay() ? sitsOn : snapsTo) +
               " is not connected or has no display record");
        return;
    }
    const ns::Rect area{{a.number(1), a.number(2)}, {a.number(3), a.number(4)}};
    const ns::Rect target{{a.number(7), a.number(8)}, {a.number(9), a.number(10)}};
    const auto options = readOptions(r, a, 11);
    if (!options) return;
    cd::ManagedObjectContext* c = context(r);
    if (!c) return;

    // Inserting starts only after the displays, options and store have been checked, so a refused
    // command leaves no half-filled object in the context.
    auto point = c->insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
    point->setUuid(ns::UUID().uuidString());
    point->setSitsOnDisplay(from->coreDataDisplay());
    point->setSnapsToDisplay(to->coreDataDisplay());
    // Each rectangle goes through the controller of its own display, as the area and its target
    // may be on different ones. globalRect does the reverse when areas are printed.
    point->setDragPointFrame(ns::stringFromRect(from->convertForScreen(area)));
    point->setPreviewFrame(ns::stringFromRect(to->convertForScreen(target)));
    auto& defaults = ns::UserDefaults::standard();
    // The default look is written into the area itself, one attribute after another, with no link
    // back to the settings.
    point->setDragPointColor(defaultText("QLNSnapAreaDefaultBackgroundColor"));
    point->setDragPointHighlightColor(defaultText("QLNSnapAreaDefaultHighlightColor"));
    point->setPreviewBorderColor(defaultText("QLNSnapAreaDefaultBorderColor"));
    // The cast drops the fraction, so a default width of 2.7 is stored as 2. The corner radius
    // below is treated the same way.
    point->setPreviewBorderWidth(static_cast<std::int64_t>(defaults.floatForKey("QLNSnapAreaDefaultBorderWidth")));
    point->setRoundness(static_cast<std::int64_t>(defaults.floatForKey("QLNSnapAreaDefaultCornerRadius")));
    point->setAnimationDuration(defaults.floatForKey("QLNSnapAreaDefaultAnimationDuration"));
    point->setPictogramSize(defaults.floatForKey("QLNSnapAreaDefaultPictoSize"));
    point->setPictogramDistanceFromLeft(defaults.floatForKey("QLNSnapAreaDefaultPictoDistanceFromLeft"));
    point->setPictogramDistanceFromBottom(defaults.floatForKey("QLNSnapAreaDefaultPictoDistanceFromBottom"));
    point->setShowPictogram(defaults.boolForKey("QLNSnapAreaDefaultShowPictogram"));
    point->setDashedBorder(defaults.boolForKey("QLNSnapAreaDefaultDashedBorder"));
    point->setInvisible(defaults.boolForKey("QLNSnapAreaDefaultInvisible"));
    point->setTextShadow(false);
    point->setCustom1(options->title.value_or(""));
    // "-10" is what gets stored when no action was given; snapAreaDescriptions prints it as
    // "action none".
    point->setCustom2(options->action.value_or("-10"));
    // Without a mods option all five flags are stored as false and not left unset.
    // snapAreaDescriptions builds the mask again from these flags.
    const Modifiers mods = options->mods.value_or(0);
    point->setNeedsAlt((mods & kOption) != 0);
    point->setNeedsCmd((mods & kCommand) != 0);
    point->setNeedsCtrl((mods & kControl) != 0);
    point->setNeedsFn((mods & kFunction) != 0);
    point->setNeedsShift((mods & kShift) != 0);
    for (const std::string& path : options->apps) {
        auto app = c->insertNewObject<QLNDragPointApp>(QLNDragPointApp::kEntityName);
        // The name is the last path component without its extension, and dots left in it become
        // underscores: "/Applications/My.Tool.app" gives "My_Tool". The full path goes into the
        // bundle identifier attribute, which is what print snapareas shows.
        std::string name = std::filesystem::path(path).stem().string();
        std::replace(name.begin(), name.end(), '.', '_');
        app->setName(name);
        app->setBundleIdentifier(path);
        point->addBelongsToAppsObject(app);
    }
    // Saved before the run loop is served, so that work the save puts on the main loop gets its
    // turn before the next command.
    QuillaneAppDelegate::shared()->saveAction(nullptr);
    serveDue();
}

// The look of an area, its label, its named trigger and its shortcut: what
// the editor's panels change beyond the first line.
std::string snapAreaLookText(const QLNDragPoint& point) {
    // Unset text and text that does not parse both show as "none". A colour that cannot be
    // converted to device RGB is printed with the components it has.
    auto color = [](const std::optional<std::string>& text) {
        const auto c = RGBStringAdditions::colorWithRGBAString(text ? std::optional<ns::Value>(*text) : std::nullopt);
        if (!c) return std::string("none");
        const auto rgb = c->colorUsingColorSpace(ns::ColorSpace::DeviceRGB).value_or(*c);
        // Three decimals keep small conversion differences out of the text that scripts compare:
        // 0.50196 prints as 0.502.
        auto part = [](double v) { return ns::formatNumber(std::round(v * 1000) / 1000); };
        return part(rgb.redComponent()) + "," + part(rgb.greenComponent()) + "," + part(rgb.blueComponent()) + "," +
               part(rgb.alphaComponent());
    };
    std::string line = "  look fill " + color(point.dragPointColor()) + " border " + color(point.previewBorderColor()) +
                       " width " + std::to_string(point.previewBorderWidth().value_or(0)) + " radius " +
                       std::to_string(point.roundness().value_or(0));
    if (point.dashedBorder().value_or(false)) line += " dashed";
    if (point.invisible().value_or(false)) line += " invisible";
    // These values are stored as float, and widening shows the error: 0.35 becomes about
    // 0.349999994 as a double. Rounding to three decimals brings it back to 0.35.
    auto fraction = [](std::optional<float> v) {
        return ns::formatNumber(std::round(static_cast<double>(v.value_or(0)) * 1000) / 1000);
    };
    if (point.showPictogram().value_or(false))
        line += " pictogram " + fraction(point.pictogramSize()) + " at " + fraction(point.pictogramDistanceFromLeft()) +
                "," + fraction(point.pictogramDistanceFromBottom());
    if (point.label()) {
        if (const auto text = NSAttributedStringToNSDataValueTransformer().transformedValue(point.label());
            text && !text->empty())
            line += " label " + ScriptRunner::quoted(text->string());
    }
    if (point.textShadow().value_or(false)) line += " shadow";
    const std::string action = point.custom2().value_or("");
    // The trigger's name follows the four characters directly: "2001abc" prints trigger "abc",
    // while "2001" alone adds nothing.
    if (action.starts_with("2001") && action.size() > 4)
        line += " trigger " + ScriptRunner::quoted(action.substr(4));
    // Shortcuts are kept in the user defaults and not in the area's own attributes. The key is the
    // URI of the area's object ID; with no stored dictionary an empty one is searched and no
    // shortcut is printed.
    const ns::Dictionary store =
        ns::UserDefaults::standard().dictionaryForKey(QLNHotKeyRegistrator::kStoreKey).value_or(ns::Dictionary{});
    if (const auto entry = store.find(point.objectID().URIRepresentation()); entry != store.end()) {
        if (const ns::Dictionary* fields = entry->second.asDictionary()) {
            const auto code = fields->find("keyCode");
            const auto mods = fields->find("modifiers");
            KeyCombo combo;
            // A missing key code becomes -1, the value snaparea shortcut registers to clear a
            // shortcut. Together with the flags it decides whether the combination counts as empty
            // and is left out.
            combo.code = code != fields->end() ? code->second.integerValue() : -1;
            // The stored modifiers are Carbon bits, while the combination takes Cocoa flags, so
            // they are converted before the text is made.
            combo.flags = shortcut_flags::cocoaFromCarbon(
                mods != fields->end() ? static_cast<std::uint64_t>(mods->second.integerValue()) : 0);
            if (!combo.isEmpty()) line += " shortcut " + ShortcutRecorderControl::stringForKeyCombo(combo);
        }
    }
    return line;
}

// The lines `print snapareas` shows for each stored area, in store order.
std::vector<std::vector<std::string>> snapAreaDescriptions(QLNDragPointCenter& center, cd::ManagedObjectContext& c) {
    std::vector<std::vector<std::string>> out;
    auto displayText = [&](const std::shared_ptr<QLNCDisplay>& record) {
        if (!record) return std::string("display none");
        return "display " + std::to_string(record->displayID().value_or(0)) + " (record " + recordText(c, record) + ")";
    };
    for (const auto& point : c.fetch<QLNDragPoint>(QLNDragPoint::fetchRequest())) {
        // One entry is added per area, so the size plus one is the area's place in the fetch: the
        // first gets 1. numberedSnapArea counts the same fetch, which is why a printed number can
        // be used in snaparea shortcut.
        std::string line = "snaparea " + std::to_string(out.size() + 1) + ": " + displayText(point->sitsOnDisplay()) +
                           " " +
                           ScriptRunner::frameText(globalRect(center, point->sitsOnDisplay(),
                                                              point->dragPointFrame().value_or(""))) +
                           " -> " + displayText(point->snapsToDisplay()) + " " +
                           ScriptRunner::frameText(globalRect(center, point->snapsToDisplay(),
                                                              point->previewFrame().value_or("")));
        const std::string action = point->custom2().value_or("");
        // An empty action, "-10" and the values that carry a trigger name all show as "none" here;
        // the name itself appears on the look line.
        line += " action " + (action.empty() || action == "-10" || action.starts_with("2001") ? "none" : action);
        if (const auto title = point->custom1(); title && !title->empty()) line += " title " + ScriptRunner::quoted(*title);
        for (const auto& app : point->belongsToApps())
            line += " app " + ScriptRunner::quoted(app->bundleIdentifier().value_or(""));
        Modifiers mods = 0;
        if (point->needsAlt().value_or(false)) mods |= kOption;
        if (point->needsCmd().value_or(false)) mods |= kCommand;
        if (point->needsCtrl().value_or(false)) mods |= kControl;
        if (point->needsFn().value_or(false)) mods |= kFunction;
        if (point->needsShift().value_or(false)) mods |= kShift;
        if (mods) line += " mods " + modifiersText(mods);
        // Exactly two lines per area: expect snaparea reads both by index for its message, so
        // neither may be left out.
        out.push_back({line, snapAreaLookText(*point)});
    }
    return out;
}

void printSnapAreasCommand(ScriptRunner& r, const ScriptArgs&) {
    QLNDragPointCenter* center = coordinator(r);
    if (!center) return;
    cd::ManagedObjectContext* c = context(r);
    if (!c) return;
    const auto areas = snapAreaDescriptions(*center, *c);
    for (const auto& lines : areas)
        for (const std::string& line : lines) r.print(line);
    if (areas.empty()) r.print("no Snap Areas");
}

void expectSnapAreaCommand(ScriptRunner& r, const ScriptArgs& a) {
    QLNDragPointCenter* center = coordinator(r);
    if (!center) return;
    cd::ManagedObjectContext* c = context(r);
    if (!c) return;
    const auto areas = snapAreaDescriptions(*center, *c);
    const std::size_t number = a.count(0);
    // A number out of range counts as an unmet expectation and not as a command failure. The test
    // also guards the index below, where number - 1 would wrap round for 0.
    if (number < 1 || number > areas.size()) {
        r.expectation(false, "expected a Snap Area " + std::to_string(number) + ", there are " +
                                 std::to_string(areas.size()));
        return;
    }
    const std::string& text = a.text(1);
    const auto& lines = areas[number - 1];
    // The text must lie within one of the two lines; it is not searched across their boundary. It
    // is a plain substring match, so "action 1" is also found in a line with "action 12".
    const bool found = std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.find(text) != std::string::npos; });
    r.expectation(found, "expected Snap Area " + std::to_string(number) + " to show " + ScriptRunner::quoted(text) +
                             ", it shows: " + lines[0] + " /" + lines[1]);
}

void expectSnapAreasCommand(ScriptRunner& r, const ScriptArgs& a) {
    // Only the store is needed, so unlike the other Snap Area commands this one does not ask for
    // the coordinator.
    cd::ManagedObjectContext* c = context(r);
    if (!c) return;
    // A count that cannot be obtained is taken as 0, so expecting 0 areas would then succeed.
    const auto count = c->countForFetchRequest(QLNDragPoint::fetchRequest()).value_or(0);
    const auto wanted = static_cast<std::size_t>(a.count(0));
    r.expectation(count == wanted, "expected " + std::to_string(wanted) + " Snap Areas in the store, found " +
                                       std::to_string(count));
}

// The Snap Area numbered as `print snapareas` numbers them, from 1.
std::shared_ptr<QLNDragPoint> numberedSnapArea(ScriptRunner& r, cd::ManagedObjectContext& c, std::size_t number) {
    // Fetched anew for each command, so the number refers to the store as it is now. After an
    // earlier area is removed, later ones move down by one.
    const auto all = c.fetch<QLNDragPoint>(QLNDragPoint::fetchRequest());
    if (number < 1 || number > all.size()) {
        r.fail("no Snap Area has number " + std::to_string(number) + " (there are " + std::to_string(all.size()) +
               ")");
        return nullptr;
    }
    return all[number - 1];
}

// As the Snap Area settings panel records it: keys without modifiers are
// allowed there.
void snapAreaShortcutCommand(ScriptRunner& r, const ScriptArgs& a) {
    // Called only for its check: with Snap Areas switched off the command stops here, and the
    // coordinator itself is not used.
    if (!coordinator(r)) return;
    cd::ManagedObjectContext* c = context(r);
    if (!c) return;
    const auto area = numberedSnapArea(r, *c, a.count(0));
    if (!area) return;
    const std::string& text = a.text(1);
    const std::string prefix = "snaparea " + std::to_string(a.count(0)) + " shortcut: ";
    QLNHotKeyRegistrator& registrator = r.hotKeyRegistrator();
    if (text == "none") {
        // Key code -1 with no modifiers clears the shortcut. The area must still exist, since its
        // object ID names the entry.
        registrator.registerNewHotKeyForManagedObjectID_keyCodes_modifierKeys(area->objectID(), -1, 0);
        r.print(prefix + "none");
        serveDue();
        return;
    }
    std::string why;
    const auto chord = parseKeyChord(text, &why);
    if (!chord) {
        r.fail(why + " (or \"none\" to clear the shortcut)");
        return;
    }
    // The registrator takes event modifier flags, so the script's own bits are translated one by
    // one. The function key is not passed on, and the printed text masks it out too, so the
    // message shows what was registered.
    ns::EventModifierFlags flags = 0;
    if (chord->modifiers & kShift) flags |= ns::kEventModifierFlagShift;
    if (chord->modifiers & kControl) flags |= ns::kEventModifierFlagControl;
    if (chord->modifiers & kOption) flags |= ns::kEventModifierFlagOption;
    if (chord->modifiers & kCommand) flags |= ns::kEventModifierFlagCommand;
    registrator.registerNewHotKeyForManagedObjectID_keyCodes_modifierKeys(area->objectID(), chord->keyCode,
                                                                           static_cast<std::int64_t>(flags));
    const std::string mods = modifiersText(chord->modifiers & ~kFunction);
    // The plus sign is written only when there are modifiers, so a chord without any prints just
    // its key name.
    r.print(prefix + (mods.empty() ? "" : mods + "+") + chord->keyName);
    serveDue();
}

} // namespace

// The order of the argument specs is the contract with the handlers, which read arguments by
// index. Adding or moving one means changing the indexes in the handler too.
void registerDisplayCommands(CommandRegistry& reg) {
    reg.add({"connect", {{"DISPLAY-JSON", ArgKind::Text}},
             "connect a display, given as one display object of the desktop file", connectCommand});
    reg.add({"disconnect", {{"ID", ArgKind::Count}}, "disconnect a display", disconnectCommand});
    reg.add({"arrange", {{"ID", ArgKind::Count}, {"X", ArgKind::Coordinate}, {"Y", ArgKind::Coordinate}},
             "move a display in the arrangement to a global top-left position", arrangeCommand});
    reg.add({"resolution", {{"ID", ArgKind::Count}, {"W", ArgKind::Length}, {"H", ArgKind::Length}},
             "give a display another resolution (its size in points)", resolutionCommand});
    reg.add({"print displays", {}, "each connected display: id, UUID, name, frame and its display record",
             printDisplaysCommand});
    reg.add({"print display records", {}, "every stored display record", printDisplayRecordsCommand});
    // The arrow is an argument of its own with a single allowed choice. It takes index 5, which is
    // why the second display is read from index 6.
    std::vector<ArgSpec> area = {{"DISPLAY", ArgKind::Count},  {"X", ArgKind::Coordinate}, {"Y", ArgKind::Coordinate},
                                 {"W", ArgKind::Length},       {"H", ArgKind::Length},     {"->", ArgKind::Choice, false, {"->"}},
                                 {"DISPLAY", ArgKind::Count},  {"X", ArgKind::Coordinate}, {"Y", ArgKind::Coordinate},
                                 {"W", ArgKind::Length},       {"H", ArgKind::Length}};
    // Four optional pairs fill indexes 11 to 18. That is room for one each of action, title, app
    // and mods, or for two apps if one of the others is left out.
    for (int i = 0; i < 4; ++i) {
        area.push_back({"OPTION", ArgKind::Text, true});
        area.push_back({"VALUE", ArgKind::Text, true});
    }
    reg.add({"snaparea add", area,
             "store a Snap Area as the editor does: the area and its target, global; options action ID, title "
             "TEXT, app PATH, mods MODS",
             snapAreaAddCommand});
    reg.add({"expect snapareas", {{"COUNT", ArgKind::Amount}}, "the store holds that many Snap Areas",
             expectSnapAreasCommand});
    reg.add({"print snapareas", {},
             "every stored Snap Area: display, frame, target, action and filters, then its look, label, trigger and "
             "shortcut",
             printSnapAreasCommand});
    reg.add({"expect snaparea", {{"NUMBER", ArgKind::Count}, {"TEXT", ArgKind::Text}},
             "the lines print snapareas shows for Snap Area NUMBER contain TEXT", expectSnapAreaCommand});
    reg.add({"snaparea shortcut", {{"NUMBER", ArgKind::Count}, {"CHORD", ArgKind::Text}},
             "record the shortcut of Snap Area NUMBER (as print snapareas numbers them) as its settings panel "
             "does (\"none\" clears it)",
             snapAreaShortcutCommand});
}

} // namespace quillane
