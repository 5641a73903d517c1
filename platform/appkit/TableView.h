#pragma once
// Table views: rows of cells under a header of column titles, in a scroll
// view. A cell shows an image (a std::shared_ptr<Image> as object value)
// as an image, anything else as its text.
//
// Where the cells come from: a column bound with "value" (to a key path
// that answers one value a row, such as an array controller's
// "arrangedObjects.name") takes its cells from the binding; the other
// columns ask the data source. The number of rows is that of the table's
// "content" binding when it has one, else that of a bound column, else
// the data source's.
//
// Clicking a row selects it (clicking below the last row selects none,
// when the table allows an empty selection), writes the "selectionIndexes"
// binding and sends the action. Bindings: "content" (one-way, a list),
// "selectionIndexes" (two-way, an IndexSet).

#include "platform/appkit/Bindable.h"
#include "platform/appkit/Control.h"
#include "platform/appkit/Image.h"
#include "platform/foundation/NotificationCenter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class TableView;

inline constexpr std::string_view kContentBinding = "content";
inline constexpr std::string_view kSelectionIndexesBinding = "selectionIndexes";
inline constexpr const char* kTableViewSelectionDidChangeNotification = "NSTableViewSelectionDidChangeNotification";

class TableColumn : public Bindable {
public:
    explicit TableColumn(std::string identifier);
    ~TableColumn() override;

    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    double width() const { return width_; }
    // At least the minimum width.
    void setWidth(double width);
    double minWidth() const { return minWidth_; }
    void setMinWidth(double width);
    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool on);

    TableView* tableView() const { return table_; }

    // The bound values, one a row; none while the "value" binding is unbound.
    const std::optional<ObjectList>& boundValues() const { return values_; }

protected:
    void applyBoundValue(std::string_view binding, const ObjectValue& value) override;
    bool isTwoWayBinding(std::string_view) const override { return false; }

private:
    friend class TableView;
    std::string identifier_;
    std::string title_;
    double width_ = 100;
    double minWidth_ = 10;
    bool editable_ = false;
    bool hidden_ = false;
    TableView* table_ = nullptr;
    std::optional<ObjectList> values_;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::int64_t numberOfRowsInTableView(TableView& table) = 0;
    virtual ObjectValue tableView_objectValueForTableColumn_row(TableView& table, TableColumn* column,
                                                                std::int64_t row) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableViewSelectionDidChange(const Notification&) {}
    virtual bool tableView_shouldSelectRow(TableView&, std::int64_t) { return true; }
};

class TableView : public Control {
public:
    explicit TableView(const Rect& frame = {});
    ~TableView() override;

    std::string className() const override { return "NSTableView"; }
    // The number of rows and the selection; the rows themselves are the
    // detail lines.
    std::string uiSummary() const override;
    // The header ("| TITLE | TITLE |" unless hidden), then one line a row:
    // "row N: TEXT | TEXT", an image as "[image NAME]", a selected row
    // marked with "*".
    std::vector<std::string> uiDetailLines() const override;
    bool isFlipped() const override { return true; }

    // --------------------------------------------------------------- columns
    void addTableColumn(std::shared_ptr<TableColumn> column);
    void removeTableColumn(TableColumn& column);
    const std::vector<std::shared_ptr<TableColumn>>& tableColumns() const { return columns_; }
    // Null when no column has the identifier.
    TableColumn* tableColumnWithIdentifier(std::string_view identifier) const;
    std::int64_t columnWithIdentifier(std::string_view identifier) const;

    // ----------------------------------------------------------------- data
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* source);
    TableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    // Asks for the rows again; the selection keeps the rows that still exist.
    void reloadData();
    std::int64_t numberOfRows() const;
    // What a cell shows: the column's bound value, else the data source's.
    ObjectValue objectValueForColumn_row(TableColumn* column, std::int64_t row) const;
    // The text a cell shows (an image as "[image NAME]").
    std::string cellText(TableColumn* column, std::int64_t row) const;

    // ------------------------------------------------------------ selection
    // The first selected row; -1 for none.
    std::int64_t selectedRow() const;
    const IndexSet& selectedRowIndexes() const { return selection_; }
    std::int64_t numberOfSelectedRows() const { return static_cast<std::int64_t>(selection_.size()); }
    bool isRowSelected(std::int64_t row) const { return selection_.count(row) != 0; }
    // Rows that do not exist are left out.
    void selectRowIndexes_byExtendingSelection(const IndexSet& rows, bool extend);
    void selectRow(std::int64_t row) { selectRowIndexes_byExtendingSelection({row}, false); }
    void deselectAll(const void* sender = nullptr);
    bool allowsEmptySelection() const { return allowsEmptySelection_; }
    void setAllowsEmptySelection(bool on) { allowsEmptySelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    // The row clicked last; -1 when the click was on no row.
    std::int64_t clickedRow() const { return clickedRow_; }

    // --------------------------------------------------------------- layout
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    bool isHeaderHidden() const { return headerHidden_; }
    void setHeaderHidden(bool hidden);
    double headerHeight() const { return headerHidden_ ? 0 : kHeaderHeight; }
    bool usesAlternatingRowBackgroundColors() const { return alternating_; }
    void setUsesAlternatingRowBackgroundColors(bool on) { alternating_ = on; setNeedsDisplay(true); }
    // A row's rectangle in the view (rows run down from the header).
    Rect rectOfRow(std::int64_t row) const;
    Rect frameOfCellAtColumn_row(std::int64_t column, std::int64_t row) const;
    // The row under a point of the view; -1 for none.
    std::int64_t rowAtPoint(Point p) const;
    // Makes the view as tall as its rows (at least its clip view's height)
    // and as wide as its clip view; done whenever rows or the clip view change.
    void sizeToFitRows();
    void viewDidMoveToSuperview() override;
    void resizeWithOldSuperviewSize(Size oldSize) override;

    // Where a person clicks to choose a row by the text of one of its
    // shown cells: that cell's centre; none when no visible cell shows it.
    std::optional<Point> pressPointForTitle(std::string_view title) const override;

    // ---------------------------------------------------------------- events
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event&) override {}
    void mouseUp(const Event&) override {}
    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

    static constexpr double kHeaderHeight = 20;

    // A column's binding changed its values.
    void columnValuesChanged();

protected:
    void applyBoundValue(std::string_view binding, const ObjectValue& value) override;
    bool isTwoWayBinding(std::string_view binding) const override;

private:
    void setSelection(IndexSet rows, bool byUser);
    void trimSelection();

    std::vector<std::shared_ptr<TableColumn>> columns_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    std::optional<ObjectList> content_;
    IndexSet selection_;
    std::int64_t clickedRow_ = -1;
    double rowHeight_ = 17;
    bool headerHidden_ = false;
    bool alternating_ = false;
    bool allowsEmptySelection_ = true;
    bool allowsMultipleSelection_ = false;
};

} // namespace ns
