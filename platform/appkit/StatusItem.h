#pragma once
// An item of the system status bar: a button in the menu bar with an image,
// a tool tip and a highlighted and a disabled look, which sends its action
// for the mouse events its mask names, or pops a menu up beneath itself.
//
// The status bar keeps every item it made until the item is removed from
// it, whoever else still holds the item.

#include "platform/appkit/Action.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/NamedImage.h"
#include "platform/appkit/StatusBarBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ns {

inline constexpr double kVariableStatusItemLength = -1;
inline constexpr double kSquareStatusItemLength = -2;

class StatusItem : public std::enable_shared_from_this<StatusItem> {
public:
    using Action = ns::Action<StatusItem>;

    StatusItem(StatusItemID id, double length);
    StatusItem(const StatusItem&) = delete;
    StatusItem& operator=(const StatusItem&) = delete;

    StatusItemID identifier() const { return id_; }
    // False once the status bar let go of it.
    bool isInStatusBar() const { return id_ != 0; }

    double length() const { return length_; }
    void setLength(double length);
    const std::string& autosaveName() const { return autosaveName_; }
    void setAutosaveName(std::string name) { autosaveName_ = std::move(name); }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

    // The button's image, as set (a missing image shows none).
    const std::optional<NamedImage>& image() const { return image_; }
    void setImage(std::optional<NamedImage> image);
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string tip);
    bool isHighlighted() const { return highlighted_; }
    void highlight(bool on);
    bool appearsDisabled() const { return appearsDisabled_; }
    void setAppearsDisabled(bool disabled);

    const void* target() const { return target_; }
    void setTarget(const void* target) { target_ = target; }
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    // Which mouse events send the action; the left button's release by default.
    EventMask sendActionOnMask() const { return sendActionOn_; }
    void sendActionOn(EventMask mask) { sendActionOn_ = mask; }

    // Where the item stands in the menu bar, global; none while not shown.
    std::optional<Rect> frame() const;

    // Pops the menu up beneath the item and tracks it (MenuTracking.h).
    // True when an item was chosen.
    bool popUpStatusItemMenu(const std::shared_ptr<Menu>& menu);

    // A mouse event the system delivered for the item.
    void handleInput(const MenuInput& input);

private:
    friend class StatusBar;
    void pushLook() const;

    StatusItemID id_ = 0;
    double length_ = kVariableStatusItemLength;
    std::string autosaveName_;
    bool visible_ = true;
    std::optional<NamedImage> image_;
    std::string toolTip_;
    bool highlighted_ = false;
    bool appearsDisabled_ = false;
    const void* target_ = nullptr;
    Action action_;
    EventMask sendActionOn_ = kEventMaskLeftMouseUp;
};

} // namespace ns
