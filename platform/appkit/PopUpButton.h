#pragma once
// Pop-up buttons: a button that shows the title of its selected item and,
// when clicked, pops its menu up with the selected item over the button.
// Choosing an item selects it, gives the "selectedIndex", "selectedTag"
// and "selectedValue" (title) bindings the new selection and sends the
// pop-up's action; an item with an action of its own sends that as well.
// A pull-down button keeps its title and selects nothing.

#include "platform/appkit/Control.h"
#include "platform/appkit/Menu.h"

#include <memory>
#include <string>
#include <vector>

namespace ns {

class PopUpButton : public Control {
public:
    explicit PopUpButton(const Rect& frame = {}, bool pullsDown = false);
    static std::shared_ptr<PopUpButton> popUpButtonWithTitles(std::vector<std::string> titles, Action action = {},
                                                              const void* target = nullptr);

    std::string className() const override { return "NSPopUpButton"; }
    std::string uiSummary() const override;

    const std::shared_ptr<Menu>& menu() const { return menu_; }
    void setMenu(std::shared_ptr<Menu> menu);
    bool pullsDown() const { return pullsDown_; }
    void setPullsDown(bool on) { pullsDown_ = on; setNeedsDisplay(true); }
    // A pull-down's title; pop-ups show the selected item's.
    void setTitle(std::string title);

    void addItemWithTitle(std::string title);
    void addItemsWithTitles(const std::vector<std::string>& titles);
    void insertItemWithTitle_atIndex(std::string title, std::size_t index);
    void removeItemWithTitle(std::string_view title);
    void removeItemAtIndex(std::size_t index);
    void removeAllItems();

    std::vector<std::shared_ptr<MenuItem>> itemArray() const;
    std::size_t numberOfItems() const;
    std::shared_ptr<MenuItem> itemAtIndex(std::size_t index) const;
    std::shared_ptr<MenuItem> itemWithTitle(std::string_view title) const;
    std::shared_ptr<MenuItem> lastItem() const;
    std::vector<std::string> itemTitles() const;
    std::ptrdiff_t indexOfItem(const MenuItem& item) const;
    std::ptrdiff_t indexOfItemWithTitle(std::string_view title) const;
    std::ptrdiff_t indexOfItemWithTag(std::int64_t tag) const;

    // Selection from code: no action.
    void selectItem(const std::shared_ptr<MenuItem>& item);
    void selectItemAtIndex(std::ptrdiff_t index);
    void selectItemWithTitle(std::string_view title);
    // False (the selection kept) when no item has the tag.
    bool selectItemWithTag(std::int64_t tag);
    std::shared_ptr<MenuItem> selectedItem() const;
    // -1 with nothing selected.
    std::ptrdiff_t indexOfSelectedItem() const;
    std::string titleOfSelectedItem() const;
    std::int64_t selectedTag() const;

    ObjectValue objectValue() const override { return ObjectValue(Value(indexOfSelectedItem())); }
    void setObjectValue(const ObjectValue& value) override {
        selectItemAtIndex(static_cast<std::ptrdiff_t>(integerValueOf(value)));
    }

    // The user chose the item from the menu: select, bindings, action.
    void userChoseItem(const std::shared_ptr<MenuItem>& item);

    std::string pressTitle() const override;
    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

protected:
    void clicked() override;
    bool startTracking(Point) override;
    void applyBoundValue(std::string_view binding, const ObjectValue& value) override;
    bool isTwoWayBinding(std::string_view binding) const override;

private:
    void adopt(const std::shared_ptr<MenuItem>& item);
    void adoptAll();
    void syncStates();

    std::shared_ptr<Menu> menu_ = Menu::make();
    std::weak_ptr<MenuItem> selected_;
    bool pullsDown_ = false;
    std::string pullDownTitle_;
    // What the items' actions reach the pop-up through; gone with it.
    std::shared_ptr<PopUpButton*> self_ = std::make_shared<PopUpButton*>(this);
};

} // namespace ns
