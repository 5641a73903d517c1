#pragma once
// The edited Snap Area view as the editor panels' bindings see it: the
// look the panels change (border, corner radius, pictogram, text shadow,
// invisibility, preview duration) by key, and its stored area as
// "representedDragPoint". What a binding writes goes to the view at once;
// the panel's action then carries it to the rectangle editor, and the view
// stores it when editing ends.
//
// Main thread only.

#include "platform/appkit/KeyValueObject.h"

#include <memory>
#include <string_view>

class QLNDragPointValues;
class QLNDragPointView;

class QLNDragPointViewValues final : public ns::KeyValueObject {
public:
    explicit QLNDragPointViewValues(std::shared_ptr<QLNDragPointView> view);
    ~QLNDragPointViewValues() override;

    const std::shared_ptr<QLNDragPointView>& view() const { return view_; }
    // The view's stored area; null without one.
    const std::shared_ptr<QLNDragPointValues>& representedDragPoint() const { return area_; }

    ns::ObjectValue valueForKey(std::string_view key) const override;
    void setValue_forKey(const ns::ObjectValue& value, std::string_view key) override;

private:
    std::shared_ptr<QLNDragPointView> view_;
    std::shared_ptr<QLNDragPointValues> area_;
};
