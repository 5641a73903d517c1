/*
 * Reads and writes a Snap Area and its applications by key, so that bindings need not know the
 * stored classes. valueForKey() turns an attribute into an object value, and setValue_forKey()
 * turns one back, stores it and then announces the change. Keys not handled here go to the base
 * class. The applications travel as wrapper objects: memberFor() makes them and keeps them in
 * members_, and setApps() unwraps a list and brings the stored relationship into line with it.
 */
#include "snapareas/panels/QLNDragPointValues.h"

#include "platform/foundation/Log.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointApp.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

using BoolGetter = std::optional<bool> (QLNDragPoint::*)() const;
using BoolSetter = void (QLNDragPoint::*)(std::optional<bool>);
struct BoolKey {
    std::string_view key;
    BoolGetter get;
    BoolSetter set;
};
constexpr std::array<BoolKey, 5> kModifierKeys{{
    {"needsAlt", &QLNDragPoint::needsAlt, &QLNDragPoint::setNeedsAlt},
    {"needsCmd", &QLNDragPoint::needsCmd, &QLNDragPoint::setNeedsCmd},
    {"needsCtrl", &QLNDragPoint::needsCtrl, &QLNDragPoint::setNeedsCtrl},
    {"needsFn", &QLNDragPoint::needsFn, &QLNDragPoint::setNeedsFn},
    {"needsShift", &QLNDragPoint::needsShift, &QLNDragPoint::setNeedsShift},
}};

// The pointer is into the constant table and stays valid; null means the key is no modifier and
// lets the caller try its other keys.
const BoolKey* modifierKey(std::string_view key) {
    const auto it = std::find_if(kModifierKeys.begin(), kModifierKeys.end(), [&](const BoolKey& k) { return k.key == key; });
    return it == kModifierKeys.end() ? nullptr : &*it;
}

ns::ObjectValue stringObject(const std::optional<std::string>& s) {
    return s ? ns::ObjectValue(ns::Value(*s)) : ns::ObjectValue{};
}
// Nil is kept apart from text: it clears the attribute instead of storing some string for it.
std::optional<std::string> stringOf(const ns::ObjectValue& v) {
    if (ns::isNil(v)) return std::nullopt;
    return ns::stringValueOf(v);
}

} // namespace

// ---------------------------------------------------------------- an application

ns::ObjectValue QLNDragPointAppValues::valueForKey(std::string_view key) const {
    if (!app_) return {};
    if (key == "name") return stringObject(app_->name());
    if (key == "bundleIdentifier") return stringObject(app_->bundleIdentifier());
    return KeyValueObject::valueForKey(key);
}

void QLNDragPointAppValues::setValue_forKey(const ns::ObjectValue& value, std::string_view key) {
    if (!app_) return;
    if (key == "name") app_->setName(stringOf(value));
    else if (key == "bundleIdentifier") app_->setBundleIdentifier(stringOf(value));
    else return KeyValueObject::setValue_forKey(value, key);
    didChangeValueForKey(key);
}

// ---------------------------------------------------------------- the area

ns::ObjectValue QLNDragPointValues::valueForKey(std::string_view key) const {
    if (!area_) return {};
    // A modifier without a stored value reads as off, so a check box bound to it has a yes or no
    // to show.
    if (const BoolKey* k = modifierKey(key)) return ns::ObjectValue(ns::Value(((*area_).*(k->get))().value_or(false)));
    if (key == "custom1") return stringObject(area_->custom1());
    if (key == "custom2") return stringObject(area_->custom2());
    if (key == "label") return area_->label() ? ns::ObjectValue(ns::Value(*area_->label())) : ns::ObjectValue{};
    if (key == "belongsToApps") {
        ns::ObjectList list;
        for (const auto& app : area_->belongsToApps()) list.push_back(memberFor(app));
        return ns::ObjectValue(std::move(list));
    }
    return KeyValueObject::valueForKey(key);
}

void QLNDragPointValues::setValue_forKey(const ns::ObjectValue& value, std::string_view key) {
    if (!area_) return;
    if (const BoolKey* k = modifierKey(key)) {
        ((*area_).*(k->set))(ns::boolValueOf(value));
    } else if (key == "custom1") {
        area_->setCustom1(stringOf(value));
    } else if (key == "custom2") {
        area_->setCustom2(stringOf(value));
    } else if (key == "label") {
        // Anything but data, nil included, clears the label.
        const auto v = ns::valueFromObject(value);
        const ns::Data* data = v ? v->asData() : nullptr;
        area_->setLabel(data ? std::optional<ns::Data>(*data) : std::nullopt);
    } else if (key == "belongsToApps") {
        // Nil empties the list. A value of another kind changes nothing, so that path returns
        // before the change notice.
        if (const ns::ObjectList* list = ns::listFromObject(value)) setApps(*list);
        else if (ns::isNil(value)) setApps({});
        else return ns::log("The applications of a Snap Area take a list; the value is ignored");
    } else {
        return KeyValueObject::setValue_forKey(value, key);
    }
    didChangeValueForKey(key);
}

ns::ObjectValue QLNDragPointValues::memberFor(const std::shared_ptr<QLNDragPointApp>& app) const {
    if (!app) return {};
    // The member owns its application, so the address used as the key cannot pass to another
    // application while the entry stands.
    auto& member = members_[app.get()];
    if (!member || member->app() != app) member = std::make_shared<QLNDragPointAppValues>(app);
    return ns::objectValueOf(member);
}

void QLNDragPointValues::setApps(const ns::ObjectList& members) {
    std::vector<std::shared_ptr<QLNDragPointApp>> wanted;
    for (const ns::ObjectValue& m : members) {
        // Members of another class, members without an application and repeats are passed over:
        // the list A, B, A gives A, B.
        const auto* values = dynamic_cast<const QLNDragPointAppValues*>(ns::keyValueObjectFrom(m));
        if (values && values->app() && std::find(wanted.begin(), wanted.end(), values->app()) == wanted.end())
            wanted.push_back(values->app());
    }
    // Only the differences are applied: with A, B stored and B, C wanted, A is removed, C is added
    // and B is not touched.
    for (const auto& app : area_->belongsToApps())
        if (std::find(wanted.begin(), wanted.end(), app) == wanted.end()) area_->removeBelongsToAppsObject(app);
    const auto now = area_->belongsToApps();
    for (const auto& app : wanted)
        if (std::find(now.begin(), now.end(), app) == now.end()) area_->addBelongsToAppsObject(app);
}
