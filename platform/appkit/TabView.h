#pragma once
// Tab views: pages, each a tab view item with an identifier, a label and a
// view, of which one shows at a time in the content rectangle under the
// row of tabs. Clicking a tab selects its page; the delegate may refuse
// (tabView_shouldSelectTabViewItem) and hears the change before and after.
// Selecting the page shown already does nothing. With the tabless type
// there is no row and the pages only change from code.

#include "platform/appkit/Font.h"
#include "platform/appkit/PressableTitles.h"
#include "platform/appkit/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ns {

class TabView;

class TabViewItem {
public:
    explicit TabViewItem(std::string identifier) : identifier_(std::move(identifier)) {}
    static std::shared_ptr<TabViewItem> make(std::string identifier, std::string label, std::shared_ptr<View> view);

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& label() const { return label_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    const std::shared_ptr<View>& view() const { return view_; }
    void setView(std::shared_ptr<View> view) { view_ = std::move(view); }
    TabView* tabView() const { return tabView_; }

private:
    friend class TabView;
    std::string identifier_;
    std::string label_;
    std::shared_ptr<View> view_;
    TabView* tabView_ = nullptr;
};

class TabViewDelegate {
public:
    virtual ~TabViewDelegate() = default;
    virtual bool tabView_shouldSelectTabViewItem(TabView&, TabViewItem&) { return true; }
    virtual void tabView_willSelectTabViewItem(TabView&, TabViewItem&) {}
    virtual void tabView_didSelectTabViewItem(TabView&, TabViewItem&) {}
};

enum class TabViewType { TopTabsBezelBorder = 0, NoTabsBezelBorder = 4, NoTabsNoBorder = 6 };

class TabView : public View, public PressableTitles {
public:
    explicit TabView(const Rect& frame = {});

    std::string className() const override { return "NSTabView"; }
    std::string uiSummary() const override;

    void addTabViewItem(std::shared_ptr<TabViewItem> item);
    void insertTabViewItem_atIndex(std::shared_ptr<TabViewItem> item, std::size_t index);
    // Removing the selected page selects the first one left.
    void removeTabViewItem(const TabViewItem& item);
    const std::vector<std::shared_ptr<TabViewItem>>& tabViewItems() const { return items_; }
    std::size_t numberOfTabViewItems() const { return items_.size(); }
    std::shared_ptr<TabViewItem> tabViewItemAtIndex(std::size_t index) const;
    // -1 when no page has the identifier.
    std::ptrdiff_t indexOfTabViewItemWithIdentifier(std::string_view identifier) const;
    std::ptrdiff_t indexOfTabViewItem(const TabViewItem& item) const;

    const std::shared_ptr<TabViewItem>& selectedTabViewItem() const { return selected_; }
    // Each asks the delegate; false when refused or the page is unknown.
    bool selectTabViewItem(const std::shared_ptr<TabViewItem>& item);
    bool selectTabViewItemAtIndex(std::size_t index);
    bool selectTabViewItemWithIdentifier(std::string_view identifier);
    void selectFirstTabViewItem() { selectTabViewItemAtIndex(0); }

    TabViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TabViewDelegate* delegate) { delegate_ = delegate; }
    TabViewType tabViewType() const { return type_; }
    void setTabViewType(TabViewType type);
    const Font& font() const { return font_; }
    void setFont(Font font) { font_ = std::move(font); setNeedsDisplay(true); }

    // Where the pages' views go, in bounds coordinates.
    Rect contentRect() const;
    // The tab of a page, in bounds coordinates; zero for tabless views.
    Rect rectForTab(std::size_t index) const;

    void setFrame(const Rect& frame) override;
    void mouseDown(const Event& event) override;
    bool acceptsFirstMouse(const Event&) const override { return true; }
    std::optional<Point> pressPointForTitle(std::string_view title) const override;
    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

private:
    void showSelected();
    bool hasTabs() const { return type_ == TabViewType::TopTabsBezelBorder; }

    std::vector<std::shared_ptr<TabViewItem>> items_;
    std::shared_ptr<TabViewItem> selected_;
    TabViewDelegate* delegate_ = nullptr;
    TabViewType type_ = TabViewType::TopTabsBezelBorder;
    Font font_ = Font::systemFont(13);
};

} // namespace ns
