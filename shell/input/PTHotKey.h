#pragma once
// One system-wide shortcut: its combination and what pressing it runs. The
// hot-key centre registers it and runs invokeQLNAction on each press.

#include "shell/input/PTKeyCombo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PTHotKey {
public:
    // Where a press of a combination goes.
    enum class Route {
        SnapArea,     // the Snap Area coordinator, for a Snap Area's shortcut
        OverviewMenu, // action 100: the overview menu at the pointer
        WindowAction, // the other ids below 2001: the window handler's action entry
        LayoutAction, // 2001 and above (layouts, float on top): its layout entry
    };
    static Route routeForKeyCombo(const PTKeyCombo& combo);

    // init: neither identifier nor combo (the clear combo).
    PTHotKey() = default;
    PTHotKey(std::optional<std::string> identifier, std::optional<PTKeyCombo> combo);
    static std::shared_ptr<PTHotKey> init() { return std::make_shared<PTHotKey>(); }
    static std::shared_ptr<PTHotKey> initWithIdentifier_keyCombo(std::optional<std::string> identifier,
                                                                 std::optional<PTKeyCombo> combo) {
        return std::make_shared<PTHotKey>(std::move(identifier), std::move(combo));
    }

    const std::optional<std::string>& identifier() const { return identifier_; }
    void setIdentifier(std::optional<std::string> identifier) { identifier_ = std::move(identifier); }
    const PTKeyCombo& keyCombo() const { return keyCombo_; }
    // None stores the clear combo.
    void setKeyCombo(std::optional<PTKeyCombo> combo);
    std::uint32_t associatedID() const { return associatedID_; }
    void setAssociatedID(std::uint32_t id) { associatedID_ = id; }

    // Runs the shortcut's action; always answers YES.
    bool invokeQLNAction();

    // "<PTHotKey: QLNHotkey, <PTKeyCombo: ...>>"
    std::string description() const;

    // Kept for the interface; no operation of the program reads or sets them.
    std::optional<std::string> name;
    std::optional<std::string> mvlActionInfo;
    std::weak_ptr<void> target;
    std::optional<std::string> action;
    std::int64_t mvlAction = 0;

private:
    std::optional<std::string> identifier_;
    PTKeyCombo keyCombo_;
    std::uint32_t associatedID_ = 0;
};
