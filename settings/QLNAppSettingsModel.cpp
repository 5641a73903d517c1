/*
 * Exposes the frontmost application's settings record as key-value pairs that controls can bind
 * to. Reads and writes first fetch the record through the observer, then look the key up in small
 * functions that return a pointer to the matching field, or null. The application's name is
 * answered by the observer itself and needs no record. Writes that reach a field end in a change
 * notification, so bound controls read the stored value back.
 */
#include "settings/QLNAppSettingsModel.h"

#include "platform/foundation/Log.h"
#include "engine/KDFrontmostApplication.h"
#include "shell/input/QLNApp.h"

#include <algorithm>
#include <cmath>

namespace {

// Returns a pointer into the record itself, so the same lookup serves reading and writing. A new
// fraction needs a line here and an entry in kFractionKeys, or reload will not announce it.
double* fractionField(QLNApp& app, std::string_view key) {
    if (key == "leftSnapSize") return &app.leftSnapSize;
    if (key == "rightSnapSize") return &app.rightSnapSize;
    if (key == "topLeftSnapSize") return &app.topLeftSnapSize;
    if (key == "topRightSnapSize") return &app.topRightSnapSize;
    if (key == "bottomLeftSnapSize") return &app.bottomLeftSnapSize;
    if (key == "bottomRightSnapSize") return &app.bottomRightSnapSize;
    return nullptr;
}

bool* switchField(QLNApp& app, std::string_view key) {
    if (key == "windowSnappingDisabled") return &app.windowSnappingDisabled;
    if (key == "specificSnapsUsed") return &app.specificSnapsUsed;
    return nullptr;
}

double* minSizeField(QLNApp& app, std::string_view key) {
    if (key == "minSizeWidth") return &app.minSize.width;
    if (key == "minSizeHeight") return &app.minSize.height;
    return nullptr;
}

} // namespace

// Null covers both no observer and an observer without a current application.
QLNApp* QLNAppSettingsModel::record() {
    const KDFrontmostApplication* observer = KDFrontmostApplication::current();
    return observer ? observer->currentApplication().get() : nullptr;
}

ns::ObjectValue QLNAppSettingsModel::valueForKey(std::string_view key) const {
    if (key == kApplicationNameKey) {
        const KDFrontmostApplication* observer = KDFrontmostApplication::current();
        if (!observer) return {};
        // The display name comes first, then the bundle identifier; with neither, the result is
        // nil and the bound heading shows its placeholder.
        if (const auto name = observer->frontmostApplicationName()) return ns::objectFromValue(ns::Value(*name));
        if (const auto identifier = observer->frontmostBundleIdentifier())
            return ns::objectFromValue(ns::Value(*identifier));
        return {};
    }
    QLNApp* app = record();
    if (!app) return {};
    if (double* f = fractionField(*app, key)) return ns::objectFromValue(ns::Value(*f));
    if (bool* b = switchField(*app, key)) return ns::objectFromValue(ns::Value(*b));
    if (double* m = minSizeField(*app, key)) return ns::objectFromValue(ns::Value(*m));
    return ns::KeyValueObject::valueForKey(key);
}

void QLNAppSettingsModel::setValue_forKey(const ns::ObjectValue& value, std::string_view key) {
    QLNApp* app = record();
    if (!app) {
        ns::log("Per-application settings: no frontmost application record; \"" + std::string(key) +
                "\" is not changed");
        return;
    }
    if (double* f = fractionField(*app, key)) {
        const double v = ns::doubleValueOf(value);
        // NaN and infinity leave the old fraction in place, yet the notification below still goes
        // out, so the field shows the stored number again.
        if (std::isfinite(v)) *f = v;
    } else if (bool* b = switchField(*app, key)) {
        *b = ns::boolValueOf(value);
    } else if (double* m = minSizeField(*app, key)) {
        const double v = ns::doubleValueOf(value);
        if (std::isfinite(v)) {
            // The observer's setter takes both sides, so the untouched one is copied from the
            // record. With 300 × 200 stored, a width of -5 becomes 0 × 200.
            ns::Size size = app->minSize;
            (m == &app->minSize.width ? size.width : size.height) = std::max(0.0, v);
            // current() is not null here, because record() has just found its application through
            // it.
            KDFrontmostApplication::current()->setMinimumSizeOfCurrentApplication(size);
        }
    } else {
        // A key that belongs to none of the three groups goes to the base class and skips the
        // notification below.
        ns::KeyValueObject::setValue_forKey(value, key);
        return;
    }
    didChangeValueForKey(key);
}

void QLNAppSettingsModel::reload() {
    didChangeValueForKey(kApplicationNameKey);
    for (auto key : kFractionKeys) didChangeValueForKey(key);
    for (auto key : kSwitchKeys) didChangeValueForKey(key);
    for (auto key : kMinSizeKeys) didChangeValueForKey(key);
}
