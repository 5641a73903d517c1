#pragma once
// What the per-application settings window binds to: the fields of the
// frontmost application's settings record, by the record's own field names
// ("leftSnapSize", "windowSnappingDisabled", "minSize.width", ...), plus the
// application's name for the window's heading.
//
// The model reads the switch observer's current record on every access, so
// the window always edits the record the window handler will use; `reload`
// tells the bound controls to read again after the frontmost application
// changed. With no observer the keys read as nil and writes are ignored.

#include "platform/appkit/KeyValueObject.h"

#include <array>
#include <string_view>

class QLNApp;

class QLNAppSettingsModel final : public ns::KeyValueObject {
public:
    static constexpr std::array<std::string_view, 6> kFractionKeys{
        "leftSnapSize", "rightSnapSize", "topLeftSnapSize", "topRightSnapSize", "bottomLeftSnapSize",
        "bottomRightSnapSize"};
    static constexpr std::array<std::string_view, 2> kSwitchKeys{"windowSnappingDisabled", "specificSnapsUsed"};
    static constexpr std::array<std::string_view, 2> kMinSizeKeys{"minSizeWidth", "minSizeHeight"};
    static constexpr std::string_view kApplicationNameKey = "applicationName";

    ns::ObjectValue valueForKey(std::string_view key) const override;
    void setValue_forKey(const ns::ObjectValue& value, std::string_view key) override;

    // Every key may have changed.
    void reload();

private:
    static QLNApp* record();
};
