/*
 * Keeps a menu and a weak reference to the chosen item, and wraps each item's action so that a
 * choice in the menu comes back to the button. Selecting from code updates the check marks and the
 * stored value; a user's choice does that too, then pushes the bindings and sends the action. The
 * selection follows the item rather than its position, so indexes are worked out on demand. Items
 * can also be put into the menu directly, so they are wrapped again before the menu opens.
 */
#include "platform/appkit/PopUpButton.h"

#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/Window.h"

#include <algorithm>

namespace ns {

namespace {
// Marks an item whose action is already wrapped; adopt() tests for it.
constexpr const char* kChooseSelector = "_popUpItemAction:";
} // namespace

PopUpButton::PopUpButton(const Rect& frame, bool pullsDown) : Control(frame), pullsDown_(pullsDown) {
    menu_->setAutoenablesItems(false);
}

// The width fits the widest title plus 44, but is at least 60: a title measuring 30 gives 74, one
// measuring 10 stays at 60.
std::shared_ptr<PopUpButton> PopUpButton::popUpButtonWithTitles(std::vector<std::string> titles, Action action,
                                                                const void* target) {
    auto p = std::make_shared<PopUpButton>();
    p->addItemsWithTitles(titles);
    p->setAction(std::move(action));
    p->setTarget(target);
    double width = 60;
    for (const auto& t : titles) width = std::max(width, p->font().measure(t).width + 44);
    p->setFrameSize({width, 24});
    return p;
}

std::string PopUpButton::uiSummary() const {
    std::string s = "\"" + pressTitle() + "\" of";
    for (const auto& t : itemTitles()) s += " \"" + t + "\"";
    if (!isEnabled()) s += " disabled";
    return s;
}

std::string PopUpButton::pressTitle() const { return pullsDown_ ? pullDownTitle_ : titleOfSelectedItem(); }

// On a pop-up this changes the selection, adding an item when none has the title.
void PopUpButton::setTitle(std::string title) {
    if (pullsDown_) {
        pullDownTitle_ = std::move(title);
    } else if (auto item = itemWithTitle(title)) {
        selectItem(item);
    } else {
        addItemWithTitle(title);
        selectItem(lastItem());
    }
    setNeedsDisplay(true);
}

void PopUpButton::setMenu(std::shared_ptr<Menu> menu) {
    menu_ = menu ? std::move(menu) : Menu::make();
    adoptAll();
    // An item selected in the old menu is not in the new one, so selectedItem() is null here and a
    // pop-up falls back to the first item.
    if (!selectedItem() && numberOfItems() > 0 && !pullsDown_) selectItemAtIndex(0);
    setNeedsDisplay(true);
}

// Safe to repeat: an item already wrapped is skipped, since a second wrapping would report each
// choice twice.
void PopUpButton::adopt(const std::shared_ptr<MenuItem>& item) {
    if (!item || item->isSeparatorItem() || item->action().selector == kChooseSelector) return;
    // The item's own action, if any, is sent after the pop-up has taken the choice.
    MenuItem::Action own = item->action();
    std::weak_ptr<MenuItem> weakItem = item;
    std::weak_ptr<PopUpButton*> weakSelf = self_;
    // Both captures are weak. The item owns this closure, so a strong reference to the item would
    // be a cycle, and the menu may outlive the button; then only the item's own action is sent.
    item->setAction({kChooseSelector, [weakSelf, weakItem, own](MenuItem& sender) {
                         if (auto self = weakSelf.lock()) (*self)->userChoseItem(weakItem.lock());
                         if (own) own.perform(sender);
                     }});
}

void PopUpButton::adoptAll() {
    for (const auto& item : menu_->itemArray()) adopt(item);
}

void PopUpButton::addItemWithTitle(std::string title) {
    insertItemWithTitle_atIndex(std::move(title), numberOfItems());
}

void PopUpButton::addItemsWithTitles(const std::vector<std::string>& titles) {
    for (const auto& t : titles) addItemWithTitle(t);
}

// The moved item is a new one, so the old one's tag and action do not carry over.
void PopUpButton::insertItemWithTitle_atIndex(std::string title, std::size_t index) {
    // Titles are unique in a pop-up: an item of that title moves.
    if (auto existing = itemWithTitle(title)) menu_->removeItemAtIndex(static_cast<std::size_t>(indexOfItem(*existing)));
    auto item = MenuItem::make(std::move(title));
    // The index is clamped after the removal above. With A, B and C, adding A again asks for 3,
    // but two items are left, so it goes in at 2, the end.
    menu_->insertItem_atIndex(item, std::min(index, numberOfItems()));
    adopt(item);
    if (!selectedItem() && !pullsDown_) selectItem(item);
    setNeedsDisplay(true);
}

void PopUpButton::removeItemWithTitle(std::string_view title) {
    const auto index = indexOfItemWithTitle(title);
    if (index >= 0) removeItemAtIndex(static_cast<std::size_t>(index));
}

void PopUpButton::removeItemAtIndex(std::size_t index) {
    if (index >= numberOfItems()) return;
    // Asked before the removal, because selectedItem() no longer reports an item that has left the
    // menu.
    const bool wasSelected = itemAtIndex(index) == selectedItem();
    menu_->removeItemAtIndex(index);
    if (wasSelected) {
        selected_.reset();
        if (numberOfItems() > 0 && !pullsDown_) selectItemAtIndex(0);
    }
    setNeedsDisplay(true);
}

void PopUpButton::removeAllItems() {
    menu_->removeAllItems();
    selected_.reset();
    setNeedsDisplay(true);
}

std::vector<std::shared_ptr<MenuItem>> PopUpButton::itemArray() const { return menu_->itemArray(); }
std::size_t PopUpButton::numberOfItems() const { return menu_->numberOfItems(); }
std::shared_ptr<MenuItem> PopUpButton::itemAtIndex(std::size_t index) const {
    return index < numberOfItems() ? menu_->itemAtIndex(index) : nullptr;
}
std::shared_ptr<MenuItem> PopUpButton::itemWithTitle(std::string_view title) const { return menu_->itemWithTitle(title); }
std::shared_ptr<MenuItem> PopUpButton::lastItem() const {
    return numberOfItems() ? menu_->itemAtIndex(numberOfItems() - 1) : nullptr;
}

std::vector<std::string> PopUpButton::itemTitles() const {
    std::vector<std::string> titles;
    for (const auto& item : menu_->itemArray()) titles.push_back(item->title());
    return titles;
}

std::ptrdiff_t PopUpButton::indexOfItem(const MenuItem& item) const { return menu_->indexOfItem(item); }

std::ptrdiff_t PopUpButton::indexOfItemWithTitle(std::string_view title) const {
    auto item = itemWithTitle(title);
    return item ? indexOfItem(*item) : -1;
}

std::ptrdiff_t PopUpButton::indexOfItemWithTag(std::int64_t tag) const {
    auto item = menu_->itemWithTag(tag);
    return item ? indexOfItem(*item) : -1;
}

// Puts the check mark on the selected item alone; a pull-down shows none.
void PopUpButton::syncStates() {
    const auto sel = selectedItem();
    for (const auto& item : menu_->itemArray()) {
        item->setState(item == sel && !pullsDown_ ? kControlStateValueOn : kControlStateValueOff);
    }
}

// Null clears the selection; an item from another menu is ignored and the selection stays. The
// stored value is the index, -1 for none.
void PopUpButton::selectItem(const std::shared_ptr<MenuItem>& item) {
    if (item && indexOfItem(*item) < 0) return;
    selected_ = item;
    syncStates();
    storeValue(objectValue());
    setNeedsDisplay(true);
}

// A negative index clears the selection, and so does one past the end, for which itemAtIndex()
// gives null.
void PopUpButton::selectItemAtIndex(std::ptrdiff_t index) {
    selectItem(index >= 0 ? itemAtIndex(static_cast<std::size_t>(index)) : nullptr);
}

// Unlike a tag, a title that no item has clears the selection.
void PopUpButton::selectItemWithTitle(std::string_view title) { selectItem(itemWithTitle(title)); }

bool PopUpButton::selectItemWithTag(std::int64_t tag) {
    auto item = menu_->itemWithTag(tag);
    if (!item) return false;
    selectItem(item);
    return true;
}

// The weak pointer may still lock after the item was taken out of the menu, when someone else
// holds it, so membership is checked as well.
std::shared_ptr<MenuItem> PopUpButton::selectedItem() const {
    auto item = selected_.lock();
    return item && indexOfItem(*item) >= 0 ? item : nullptr;
}

std::ptrdiff_t PopUpButton::indexOfSelectedItem() const {
    auto item = selectedItem();
    return item ? indexOfItem(*item) : -1;
}

std::string PopUpButton::titleOfSelectedItem() const {
    auto item = selectedItem();
    return item ? item->title() : std::string();
}

std::int64_t PopUpButton::selectedTag() const {
    auto item = selectedItem();
    return item ? item->tag() : -1;
}

// The order matters: selection first, bindings next, action last, so the action's receiver finds
// both up to date. A pull-down keeps no selection but still pushes the chosen item's index, tag
// and title; the third item pushes index 2.
void PopUpButton::userChoseItem(const std::shared_ptr<MenuItem>& item) {
    if (!item) return;
    if (!pullsDown_) selectItem(item);
    pushBoundValue(kSelectedIndexBinding, ObjectValue(Value(indexOfItem(*item))));
    pushBoundValue(kSelectedTagBinding, ObjectValue(Value(item->tag())));
    pushBoundValue(kSelectedValueBinding, ObjectValue(Value(item->title())));
    sendAction();
}

bool PopUpButton::startTracking(Point) {
    // The menu opens on the press, as the framework's pop-ups do, and is
    // tracked until it closes; the release that follows has nothing to do.
    setHighlighted(true);
    clicked();
    setHighlighted(false);
    return false;
}

void PopUpButton::clicked() {
    // Items added to the menu directly since are taken in now.
    adoptAll();
    Window* w = window();
    if (!w || numberOfItems() == 0) return;
    const Rect b = bounds();
    // The top edge is minY in a flipped view and maxY otherwise.
    const Point topLeft = isFlipped() ? Point{b.minX(), b.minY()} : Point{b.minX(), b.maxY()};
    const Point screen = w->convertPointToScreen(convertPoint_toView(topLeft, nullptr));
    // Holds the button while the menu is tracked, as a chosen item's action may drop the last
    // other reference to it.
    const std::shared_ptr<View> keep = sharedFromThis();
    menu_->popUpMenuPositioningItem_atLocation_inView(pullsDown_ ? nullptr : selectedItem(), screen, this);
}

// These are the bindings that userChoseItem() writes back; keep the two in step.
bool PopUpButton::isTwoWayBinding(std::string_view binding) const {
    return binding == kSelectedIndexBinding || binding == kSelectedTagBinding || binding == kSelectedValueBinding;
}

void PopUpButton::applyBoundValue(std::string_view binding, const ObjectValue& value) {
    if (binding == kSelectedIndexBinding) {
        // Nil has to be caught here, as it would read as 0 and select the first item.
        selectItemAtIndex(isNil(value) ? -1 : static_cast<std::ptrdiff_t>(integerValueOf(value)));
    } else if (binding == kSelectedTagBinding) {
        // A bound tag that no item has clears the selection, where selectItemWithTag() alone would
        // keep the old one. Nil reads as tag 0.
        if (!selectItemWithTag(integerValueOf(value))) selectItem(nullptr);
    } else if (binding == kSelectedValueBinding) {
        selectItemWithTitle(stringValueOf(value));
    } else {
        Control::applyBoundValue(binding, value);
    }
}

void PopUpButton::drawRect(const Rect&, GraphicsContext& ctx) {
    using namespace controlcolors;
    const Rect b = insetRect(bounds(), 1, 1);
    const auto path = BezierPath::roundedRect(b, 5, 5);
    ctx.fill(path, isHighlighted() ? kBezelPressed : kBezel);
    ctx.stroke(path, kBorder, line(0.5));
    const Color text = isEnabled() ? kText : kDisabledText;
    // The text ends 22 short of the bezel's right edge and the arrow box starts at 18, leaving a
    // gap of 4. The clamp keeps the width from going negative on a button narrower than 30.
    ctx.drawTextInRect(pressTitle(), {b.minX() + 8, b.minY(), std::max(0.0, b.width() - 30), b.height()}, font(), text);
    // The double arrow at the right end.
    const Rect arrows{b.maxX() - 18, b.minY() + 2, 16, b.height() - 4};
    ctx.fill(BezierPath::roundedRect(arrows, 4, 4), isEnabled() ? kAccent : kBorder);
    const double cx = arrows.midX();
    const double cy = arrows.midY();
    // Draws two triangles mirrored about the centre, with bases 1.5 away from it and tips 4.5
    // away, so the pair looks the same whichever way the y axis runs.
    for (double dir : {1.0, -1.0}) {
        BezierPath tri;
        tri.moveTo({cx - 3, cy + dir * 1.5});
        tri.lineTo({cx + 3, cy + dir * 1.5});
        tri.lineTo({cx, cy + dir * 4.5});
        tri.close();
        ctx.fill(tri, Color::white(1));
    }
}

} // namespace ns
