#pragma once
// What a menu tells its delegate as it opens and closes. A submenu tells its
// own delegate when it is opened from its parent.

namespace ns {

class Menu;

class MenuDelegate {
public:
    virtual ~MenuDelegate() = default;
    // Asked before the menu is shown; the delegate may still change it.
    virtual void menuWillOpen(Menu&) {}
    virtual void menuDidClose(Menu&) {}
};

} // namespace ns
