/*
 * Builds the area's pictogram and writes the view's settings into its stored area. The pictogram
 * is drawn from the stored area, not from the view's own target frame, so saveToCoreData writes
 * the values first, then replaces the pictogram, and asks the host to save last.
 */
#include "snapareas/QLNDragPointView.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Log.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNPreviewPictoView.h"
#include "snapareas/RGBStringAdditions.h"
#include "snapareas/QLNSnapAreaHost.h"

#include <vector>

namespace {

ns::Rect storedRect(const std::optional<std::string>& text) { return text ? ns::rectFromString(*text) : ns::Rect{}; }

ns::Rect screenFrameOf(const std::shared_ptr<QLNCDisplay>& display) {
    return display ? storedRect(display->screenFrame()) : ns::Rect{};
}

// The colour text of a colour as the calibrated RGB space gives it; a
// colour with no such form (a pattern) is written as it is.
std::optional<std::string> colorText(const std::optional<ns::ColorObject>& color) {
    // No text for an unset colour, which saveToCoreData takes as a sign to skip the field.
    if (!color) return std::nullopt;
    const auto calibrated = color->colorUsingColorSpace(ns::ColorSpace::CalibratedRGB);
    return RGBStringAdditions::stringFromColor(calibrated ? *calibrated : *color);
}

} // namespace

std::shared_ptr<QLNPreviewPictoView> QLNDragPointView::generatePictoView() {
    if (!representedDragPoint_) return nullptr;
    const ns::Rect b = bounds();
    // With bounds of 200 by 100 at the origin, left 0.7, bottom 0.25 and size 0.4 give an origin
    // of (140, 25) and a size of 80 by 40.
    const ns::Rect frame{b.origin.x + b.size.width * pictogramDistanceFromLeft_,
                         b.origin.y + b.size.height * pictogramDistanceFromBottom_, b.size.width * pictogramSize_,
                         b.size.height * pictogramSize_};
    auto picto = std::make_shared<QLNPreviewPictoView>(frame);
    picto->setScreenFrame(screenFrameOf(representedDragPoint_->snapsToDisplay()));
    // The stored target, so a changed snappingPreviewFrame_ shows in the pictogram only after it
    // has been saved.
    picto->setSnappingFrame(storedRect(representedDragPoint_->previewFrame()));
    picto->setSnapOnOtherMonitor(!targetIsOnOwnDisplay());
    // A pictogram of no size, or of a target screen of no size, has no
    // scale to draw by.
    if (!picto->getScaleFactor()) return nullptr;

    // Kept inside the area on the far sides only.
    ns::Rect fitted = picto->frame();
    // In the example above the right edge would be at 220, past 200, so the origin moves from 140
    // to 120. The top edge, at 65, stays.
    if (fitted.maxX() > b.maxX()) fitted.origin.x = b.maxX() - fitted.size.width;
    if (fitted.maxY() > b.maxY()) fitted.origin.y = b.maxY() - fitted.size.height;
    picto->setFrame(fitted);
    return picto;
}

void QLNDragPointView::addPictoView() {
    if (!showPictogram_) return;
    // Does not look for a pictogram already there, so callers check hasPictoView or remove the old
    // one first.
    if (auto picto = generatePictoView()) addSubview(picto);
}

void QLNDragPointView::removePictoViews() {
    // A copy: removing changes the list of subviews.
    const std::vector<std::shared_ptr<ns::View>> views = subviews();
    for (const auto& view : views)
        if (dynamic_cast<QLNPreviewPictoView*>(view.get())) view->removeFromSuperview();
}

bool QLNDragPointView::hasPictoView() const {
    for (const auto& view : subviews())
        if (dynamic_cast<QLNPreviewPictoView*>(view.get())) return true;
    return false;
}

void QLNDragPointView::saveToCoreData() {
    try {
        // Without a stored area the writes are skipped, but the host is still asked to save.
        if (QLNDragPoint* point = representedDragPoint_.get()) {
            point->setPreviewFrame(ns::stringFromRect(snappingPreviewFrame_));
            point->setDragPointFrame(ns::stringFromRect(originalFrame_));
            // An unset colour leaves the stored one as it is.
            if (auto text = colorText(backgroundColor_)) point->setDragPointColor(text);
            if (auto text = colorText(highlightedColor_)) point->setDragPointHighlightColor(text);
            if (auto text = colorText(borderColor_)) point->setPreviewBorderColor(text);
            point->setPreviewBorderWidth(borderWidth_);
            point->setRoundness(cornerRadius_);
            point->setShowPictogram(showPictogram_);
            point->setPictogramSize(static_cast<float>(pictogramSize_));
            point->setPictogramDistanceFromBottom(static_cast<float>(pictogramDistanceFromBottom_));
            point->setPictogramDistanceFromLeft(static_cast<float>(pictogramDistanceFromLeft_));
            point->setDashedBorder(dashedBorder_);
            // The setting, not invisible_, which can differ while editing; storing that one would
            // lose the user's choice.
            point->setInvisible(invisibleSetting_);
            point->setAnimationDuration(static_cast<float>(animationDuration_));
            point->setTextShadow(textShadow_);
        }
        // After the writes, because generatePictoView reads the target back from the stored area.
        removePictoViews();
        addPictoView();
        if (QLNSnapAreaHost* host = QLNSnapAreaHost::current()) host->saveAction(nullptr);
    } catch (const ns::Exception& exception) {
        // The exception ends here. One thrown by a setter skips the save, and values set before it
        // stay in the stored area.
        ns::log("Problem: " + exception.reason());
    }
}
