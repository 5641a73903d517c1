#pragma once
// One item of a menu: a title with its key equivalent, image and state, the
// action it sends to its target when chosen, or a separator line. An item
// with a submenu opens that menu instead of sending an action.
//
// The action is a selector name with the call that performs it, so that the
// menu can tell what an item does as well as do it; the target is only
// compared, never owned (targets outlive their menus).

#include "platform/appkit/Action.h"
#include "platform/appkit/Bindable.h"
#include "platform/appkit/ControlState.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/NamedImage.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ns {

class Menu;

class MenuItem : public std::enable_shared_from_this<MenuItem>, public Bindable {
public:
    using Action = ns::Action<MenuItem>;

    // What a binding of one of the item's properties names: the key path
    // and the value transformer applied on the way.
    struct Binding {
        std::string keyPath;
        std::string valueTransformerName; // empty: none
    };

    MenuItem() = default;
    MenuItem(std::string title, Action action, std::string keyEquivalent);
    static std::shared_ptr<MenuItem> make(std::string title, Action action = {}, std::string keyEquivalent = {});
    static std::shared_ptr<MenuItem> separatorItem();

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    bool isSeparatorItem() const { return separator_; }

    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }

    const void* target() const { return target_; }
    void setTarget(const void* target) { target_ = target; }
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }

    // A key equivalent set without a mask is taken with Command, as on the
    // platform; an empty text has none.
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }
    EventModifierFlags keyEquivalentModifierMask() const { return keyMask_; }
    void setKeyEquivalentModifierMask(EventModifierFlags mask) { keyMask_ = mask; }

    const std::optional<NamedImage>& image() const { return image_; }
    void setImage(std::optional<NamedImage> image) { image_ = std::move(image); }

    ControlStateValue state() const { return state_; }
    void setState(ControlStateValue state) { state_ = state; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // A hidden item is neither shown nor chosen, nor does its key equivalent work.
    bool isHidden() const;
    void setHidden(bool hidden) { hidden_ = hidden; }
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string tip) { toolTip_ = std::move(tip); }

    const std::any& representedObject() const { return representedObject_; }
    void setRepresentedObject(std::any object) { representedObject_ = std::move(object); }

    const std::shared_ptr<Menu>& submenu() const { return submenu_; }
    // The submenu's supermenu becomes this item's menu.
    void setSubmenu(std::shared_ptr<Menu> submenu);
    bool hasSubmenu() const { return static_cast<bool>(submenu_); }
    // The menu the item is in; null while it is in none.
    Menu* menu() const { return menu_; }

    // Binds "hidden": the item is hidden exactly when `read` (after the
    // registered value transformer of that name, if any) answers true; it is
    // read now and again whenever the item is asked.
    void bindHidden(std::string keyPath, std::function<bool()> read, std::string valueTransformerName = {});
    std::optional<Binding> hiddenBinding() const;

    // Sends the action to its target; false when the item has none.
    bool performAction();

protected:
    void applyBoundValue(std::string_view binding, const ObjectValue& value) override;

private:
    friend class Menu;

    std::string title_;
    bool separator_ = false;
    std::int64_t tag_ = 0;
    const void* target_ = nullptr;
    Action action_;
    std::string keyEquivalent_;
    EventModifierFlags keyMask_ = kEventModifierFlagCommand;
    std::optional<NamedImage> image_;
    ControlStateValue state_ = kControlStateValueOff;
    bool enabled_ = true;
    bool hidden_ = false;
    std::string toolTip_;
    std::any representedObject_;
    std::shared_ptr<Menu> submenu_;
    Menu* menu_ = nullptr;
};

} // namespace ns
