#pragma once
// A stored Snap Area as the editor panels' bindings see it: the attributes
// the panels write by key (the modifier keys it needs, the window-title
// filter, the predefined action, the label), and the applications it is
// limited to as a list for an array controller ("belongsToApps").
//
// The applications are handed out as one stable object each, so that the
// array controller recognises them again (name and bundleIdentifier by key).
// Main thread only.

#include "platform/appkit/KeyValueObject.h"

#include <map>
#include <memory>
#include <string_view>

class QLNDragPoint;
class QLNDragPointApp;

class QLNDragPointAppValues final : public ns::KeyValueObject {
public:
    explicit QLNDragPointAppValues(std::shared_ptr<QLNDragPointApp> app) : app_(std::move(app)) {}
    const std::shared_ptr<QLNDragPointApp>& app() const { return app_; }
    // "name", "bundleIdentifier" (the application's path).
    ns::ObjectValue valueForKey(std::string_view key) const override;
    void setValue_forKey(const ns::ObjectValue& value, std::string_view key) override;

private:
    std::shared_ptr<QLNDragPointApp> app_;
};

class QLNDragPointValues final : public ns::KeyValueObject {
public:
    explicit QLNDragPointValues(std::shared_ptr<QLNDragPoint> area) : area_(std::move(area)) {}
    const std::shared_ptr<QLNDragPoint>& area() const { return area_; }

    ns::ObjectValue valueForKey(std::string_view key) const override;
    void setValue_forKey(const ns::ObjectValue& value, std::string_view key) override;

    // The list member that stands for an application of the area.
    ns::ObjectValue memberFor(const std::shared_ptr<QLNDragPointApp>& app) const;

private:
    // The relationship takes the members of the list, in their order.
    void setApps(const ns::ObjectList& members);

    std::shared_ptr<QLNDragPoint> area_;
    mutable std::map<const QLNDragPointApp*, std::shared_ptr<QLNDragPointAppValues>> members_;
};
