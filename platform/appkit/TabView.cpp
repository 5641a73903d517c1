/*
 * Keeps an ordered list of pages and makes the selected one's view a subview sized to the content
 * rectangle. Selection by index, by identifier or by click ends in selectTabViewItem, the one
 * place where the delegate is asked and told. Adding the first page or removing the selected one
 * changes the selection directly, without the delegate. showSelected then brings the subviews in
 * line with selected_, so it has to run after each such change. contentRect and rectForTab compute
 * the geometry afresh from the bounds, and drawing, clicks and press points share them.
 */
#include "platform/appkit/TabView.h"

#include "platform/appkit/ControlDrawing.h"

#include <algorithm>

namespace ns {

namespace {
constexpr double kTabHeight = 24;
// Added once to the measured label width, so a centred label has 12 on either side.
constexpr double kTabPadding = 24;
constexpr double kContentInset = 8;
} // namespace

std::shared_ptr<TabViewItem> TabViewItem::make(std::string identifier, std::string label, std::shared_ptr<View> view) {
    auto item = std::make_shared<TabViewItem>(std::move(identifier));
    item->setLabel(std::move(label));
    item->setView(std::move(view));
    return item;
}

TabView::TabView(const Rect& frame) : View(frame) {}

// Two pages could read: tabs "General" (general, selected) "Advanced". The identifier appears for
// the selected page alone.
std::string TabView::uiSummary() const {
    std::string s = "tabs";
    for (const auto& item : items_) {
        s += " \"" + item->label() + "\"";
        if (item == selected_) s += " (" + item->identifier() + ", selected)";
    }
    return s;
}

void TabView::addTabViewItem(std::shared_ptr<TabViewItem> item) { insertTabViewItem_atIndex(std::move(item), items_.size()); }

// An index past the end appends. A page already in this view stays where it is, so this call
// cannot reorder pages.
void TabView::insertTabViewItem_atIndex(std::shared_ptr<TabViewItem> item, std::size_t index) {
    if (!item) return;
    // A page belongs to one tab view at a time. The old owner must let go before tabView_ is set
    // below, because its removal clears that pointer and takes the page's view out.
    if (item->tabView_ && item->tabView_ != this) item->tabView_->removeTabViewItem(*item);
    if (indexOfTabViewItem(*item) >= 0) return;
    item->tabView_ = this;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
    // The first page added shows, as the framework does.
    if (!selected_) {
        selected_ = item;
        showSelected();
    }
    setNeedsDisplay(true);
}

void TabView::removeTabViewItem(const TabViewItem& item) {
    const auto index = indexOfTabViewItem(item);
    if (index < 0) return;
    // This copy keeps the page alive after the erase, when the list may have held the last
    // reference and the argument would otherwise dangle.
    const std::shared_ptr<TabViewItem> removed = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    removed->tabView_ = nullptr;
    // showSelected walks only the pages still in items_, so the removed page's view has to be
    // taken out here.
    if (removed->view() && removed->view()->superview() == this) removed->view()->removeFromSuperview();
    if (selected_ == removed) {
        selected_ = items_.empty() ? nullptr : items_.front();
        showSelected();
    }
    setNeedsDisplay(true);
}

std::shared_ptr<TabViewItem> TabView::tabViewItemAtIndex(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

std::ptrdiff_t TabView::indexOfTabViewItemWithIdentifier(std::string_view identifier) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->identifier() == identifier) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// Compares addresses, not identifiers, so two pages with equal identifiers stay distinct.
std::ptrdiff_t TabView::indexOfTabViewItem(const TabViewItem& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == &item) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// A refusal returns before anything changes. The will call still sees the old selection; the did
// call comes once the new page's view is in place.
bool TabView::selectTabViewItem(const std::shared_ptr<TabViewItem>& item) {
    if (!item || indexOfTabViewItem(*item) < 0) return false;
    if (item == selected_) return true;
    if (delegate_ && !delegate_->tabView_shouldSelectTabViewItem(*this, *item)) return false;
    if (delegate_) delegate_->tabView_willSelectTabViewItem(*this, *item);
    selected_ = item;
    showSelected();
    setNeedsDisplay(true);
    if (delegate_) delegate_->tabView_didSelectTabViewItem(*this, *item);
    return true;
}

// An index out of range becomes a null page, which selectTabViewItem answers with false.
bool TabView::selectTabViewItemAtIndex(std::size_t index) { return selectTabViewItem(tabViewItemAtIndex(index)); }

bool TabView::selectTabViewItemWithIdentifier(std::string_view identifier) {
    const auto index = indexOfTabViewItemWithIdentifier(identifier);
    return index >= 0 && selectTabViewItemAtIndex(static_cast<std::size_t>(index));
}

void TabView::setTabViewType(TabViewType type) {
    type_ = type;
    // The content rectangle depends on the type, so the shown page's view needs a new frame.
    showSelected();
    setNeedsDisplay(true);
}

Rect TabView::contentRect() const {
    const Rect b = bounds();
    if (type_ == TabViewType::NoTabsNoBorder) return b;
    // Only half the tab height is taken off, so the tabs overlap the box's edge. Flipped bounds of
    // 200 by 100 with tabs give x 8, y 20, width 184, height 72.
    const double top = hasTabs() ? kTabHeight / 2 : 0;
    Rect r = insetRect(b, kContentInset, kContentInset);
    r.size.height = std::max(0.0, r.height() - top);
    // The tabs sit at the top on the screen, whichever way y runs.
    if (isFlipped()) r.origin.y += top;
    return r;
}

Rect TabView::rectForTab(std::size_t index) const {
    if (!hasTabs() || index >= items_.size()) return {};
    const Rect b = bounds();
    double total = 0;
    std::vector<double> widths;
    for (const auto& item : items_) {
        widths.push_back(font_.measure(item->label()).width + kTabPadding);
        total += widths.back();
    }
    // Centres the whole row. Tabs 60 and 40 wide in bounds from 0 to 200 start at 50 and 110.
    double x = b.midX() - total / 2;
    for (std::size_t i = 0; i < index; ++i) x += widths[i];
    const double y = isFlipped() ? b.minY() : b.maxY() - kTabHeight;
    return {x, y, widths[index], kTabHeight};
}

// Takes the other pages' views out before adding the selected one, which gets its frame first.
// Calling it again just refreshes the frame.
void TabView::showSelected() {
    for (const auto& item : items_) {
        if (item != selected_ && item->view() && item->view()->superview() == this) item->view()->removeFromSuperview();
    }
    if (selected_ && selected_->view()) {
        selected_->view()->setFrame(contentRect());
        if (selected_->view()->superview() != this) addSubview(selected_->view());
    }
}

void TabView::setFrame(const Rect& frame) {
    // The base class goes first, since contentRect reads the bounds that follow from the new
    // frame.
    View::setFrame(frame);
    if (selected_ && selected_->view()) selected_->view()->setFrame(contentRect());
}

void TabView::mouseDown(const Event& event) {
    const Point p = convertPointFromWindow(event.locationInWindow());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (pointInRect(p, rectForTab(i))) {
            selectTabViewItemAtIndex(i);
            return;
        }
    }
    View::mouseDown(event);
}

// The first page with this label wins; an empty title matches nothing, even a page with an empty
// label.
std::optional<Point> TabView::pressPointForTitle(std::string_view title) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!title.empty() && items_[i]->label() == title) {
            const Rect r = rectForTab(i);
            if (r.isEmpty()) return std::nullopt;
            return Point{r.midX(), r.midY()};
        }
    }
    return std::nullopt;
}

void TabView::drawRect(const Rect&, GraphicsContext& ctx) {
    using namespace controlcolors;
    if (type_ == TabViewType::NoTabsNoBorder) return;
    // The box is drawn 2 outside the content rectangle, so a page's view does not cover its
    // outline.
    const Rect box = insetRect(contentRect(), -2, -2);
    ctx.fill(BezierPath::roundedRect(box, 5, 5), Color::rgb(0, 0, 0, 0.04));
    ctx.stroke(BezierPath::roundedRect(box, 5, 5), kSeparator, line(1));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Rect r = insetRect(rectForTab(i), 0, 2);
        const bool on = items_[i] == selected_;
        ctx.fill(BezierPath::rect(r), on ? kAccent : kBezel);
        ctx.stroke(BezierPath::rect(r), kBorder, line(0.5));
        ctx.drawTextCentered(items_[i]->label(), r, font_, on ? Color::white(1) : kText);
    }
}

} // namespace ns
