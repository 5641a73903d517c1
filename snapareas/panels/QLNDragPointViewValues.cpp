/*
 * Answers string keys by calling the matching getter or setter of one drag point view, so no copy
 * of the look settings is held here. The read and write chains name the same ten settings and must
 * be kept in step. The stored area stands apart: it is wrapped once at construction and can be
 * read by key, but it has no branch among the writes.
 */
#include "snapareas/panels/QLNDragPointViewValues.h"

#include "snapareas/QLNDragPointView.h"
#include "snapareas/panels/QLNDragPointValues.h"

QLNDragPointViewValues::QLNDragPointViewValues(std::shared_ptr<QLNDragPointView> view) : view_(std::move(view)) {
    // area_ is decided here once: it stays null without a view or when the view has no drag point
    // at this moment.
    if (view_ && view_->representedDragPoint())
        area_ = std::make_shared<QLNDragPointValues>(view_->representedDragPoint());
}

QLNDragPointViewValues::~QLNDragPointViewValues() = default;

ns::ObjectValue QLNDragPointViewValues::valueForKey(std::string_view key) const {
    // Answered before the null check because it depends on area_ alone.
    if (key == "representedDragPoint") return ns::objectValueOf(area_);
    if (!view_) return {};
    // Generic, so each getter's own return type reaches the ns::Value constructor.
    const auto number = [](auto v) { return ns::ObjectValue(ns::Value(v)); };
    if (key == "borderWidth") return number(view_->borderWidth());
    if (key == "cornerRadius") return number(view_->cornerRadius());
    if (key == "dashedBorder") return number(view_->dashedBorder());
    if (key == "showPictogram") return number(view_->showPictogram());
    if (key == "textShadow") return number(view_->textShadow());
    if (key == "invisibleSetting") return number(view_->invisibleSetting());
    if (key == "pictogramSize") return number(view_->pictogramSize());
    if (key == "pictogramDistanceFromLeft") return number(view_->pictogramDistanceFromLeft());
    if (key == "pictogramDistanceFromBottom") return number(view_->pictogramDistanceFromBottom());
    if (key == "animationDuration") return number(view_->animationDuration());
    return KeyValueObject::valueForKey(key);
}

void QLNDragPointViewValues::setValue_forKey(const ns::ObjectValue& value, std::string_view key) {
    // Without a view a write is dropped for any key, and observers are not told.
    if (!view_) return;
    QLNDragPointView& v = *view_;
    if (key == "borderWidth") v.setBorderWidth(ns::integerValueOf(value));
    else if (key == "cornerRadius") v.setCornerRadius(ns::integerValueOf(value));
    else if (key == "dashedBorder") v.setDashedBorder(ns::boolValueOf(value));
    else if (key == "showPictogram") v.setShowPictogram(ns::boolValueOf(value));
    else if (key == "textShadow") v.setTextShadow(ns::boolValueOf(value));
    else if (key == "invisibleSetting") v.setInvisibleSetting(ns::boolValueOf(value));
    else if (key == "pictogramSize") v.setPictogramSize(ns::doubleValueOf(value));
    else if (key == "pictogramDistanceFromLeft") v.setPictogramDistanceFromLeft(ns::doubleValueOf(value));
    else if (key == "pictogramDistanceFromBottom") v.setPictogramDistanceFromBottom(ns::doubleValueOf(value));
    else if (key == "animationDuration") v.setAnimationDuration(ns::doubleValueOf(value));
    else return KeyValueObject::setValue_forKey(value, key);
    // Reached only after one of the setters above has run; a key left to the base class returns
    // earlier and is not announced here.
    didChangeValueForKey(key);
}
