/*
 * Shows rows of cells whose values come from bindings or a data source, and tracks which rows are
 * selected. Drawing, cell text and hit testing read through numberOfRows and
 * objectValueForColumn_row, so they agree on the source. Changes to the data, the columns list or
 * the row metrics go through reloadData, which trims the selection, refits the frame and asks for
 * a redraw. Selection changes from clicks, code, bindings and trimming meet in setSelection, which
 * stores the rows and then tells observers. Columns are shared objects with a plain pointer back
 * to their table, which the table sets and clears.
 */
#include "platform/appkit/TableView.h"

#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/ScrollView.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace ns {

namespace {

constexpr double kCellPadding = 3;
constexpr Color kSelectedRow = Color::rgb(0.0, 0.39, 0.86);
constexpr Color kAlternateRow = Color::white(0.96);
constexpr Color kHeaderBackground = Color::white(0.92);

// The pointer form of any_cast gives null for another type instead of throwing. A result that is
// not null can still point to an empty image pointer, so callers test both.
const std::shared_ptr<Image>* imageFromObject(const ObjectValue& v) { return std::any_cast<std::shared_ptr<Image>>(&v); }

} // namespace

// ------------------------------------------------------------------ columns

TableColumn::TableColumn(std::string identifier) : identifier_(std::move(identifier)) {}

// Unbinds while the column's members and its applyBoundValue override still exist.
TableColumn::~TableColumn() { unbindAll(); }

void TableColumn::setTitle(std::string title) {
    title_ = std::move(title);
    if (table_) table_->setNeedsDisplay(true);
}

void TableColumn::setWidth(double width) {
    width_ = std::max(width, minWidth_);
    if (table_) table_->setNeedsDisplay(true);
}

void TableColumn::setMinWidth(double width) {
    minWidth_ = std::max(0.0, width);
    // Applies the new minimum to the current width: a width of 30 with a minimum of 50 becomes 50.
    // Lowering the minimum later does not bring the 30 back.
    setWidth(width_);
}

void TableColumn::setHidden(bool on) {
    hidden_ = on;
    if (table_) table_->setNeedsDisplay(true);
}

void TableColumn::applyBoundValue(std::string_view binding, const ObjectValue& value) {
    if (binding != kValueBinding) return;
    // A value that is not a list gives an empty list rather than none, so the column still counts
    // as bound and does not turn to the data source.
    if (const ObjectList* list = listFromObject(value)) values_ = *list;
    else values_ = ObjectList{};
    if (table_) table_->columnValuesChanged();
}

// -------------------------------------------------------------------- table

TableView::TableView(const Rect& frame) : Control(frame) {}

// Columns may outlive the table through other shared pointers, so their bindings are dropped and
// their back pointers cleared; otherwise a later setTitle would reach a destroyed table.
TableView::~TableView() {
    unbindAll();
    for (const auto& c : columns_) {
        c->unbindAll();
        c->table_ = nullptr;
    }
}

std::string TableView::uiSummary() const {
    std::string s = std::to_string(numberOfRows()) + " rows";
    if (selection_.empty()) return s + ", none selected";
    s += ", selected";
    for (std::int64_t r : selection_) s += " " + std::to_string(r);
    return s;
}

std::vector<std::string> TableView::uiDetailLines() const {
    std::vector<std::string> lines;
    if (!headerHidden_) {
        std::string header = "|";
        for (const auto& c : columns_)
            if (!c->isHidden()) header += " " + c->title() + " |";
        lines.push_back(header);
    }
    const std::int64_t rows = numberOfRows();
    for (std::int64_t r = 0; r < rows; ++r) {
        // The two spaces before an unselected row keep its text in line with rows marked by the
        // star.
        std::string line = (isRowSelected(r) ? "* row " : "  row ") + std::to_string(r) + ":";
        bool first = true;
        for (const auto& c : columns_) {
            if (c->isHidden()) continue;
            line += (first ? " " : " | ") + cellText(c.get(), r);
            first = false;
        }
        lines.push_back(line);
    }
    return lines;
}

// A column belongs to one table: adding it here takes it out of its former one, and adding it
// twice does nothing.
void TableView::addTableColumn(std::shared_ptr<TableColumn> column) {
    if (!column || column->table_ == this) return;
    if (column->table_) column->table_->removeTableColumn(*column);
    // Set before the move below, which leaves the parameter empty.
    column->table_ = this;
    columns_.push_back(std::move(column));
    reloadData();
}

void TableView::removeTableColumn(TableColumn& column) {
    auto it = std::find_if(columns_.begin(), columns_.end(), [&](const auto& c) { return c.get() == &column; });
    if (it == columns_.end()) return;
    // Cleared before the erase, which may destroy the column.
    column.table_ = nullptr;
    columns_.erase(it);
    reloadData();
}

TableColumn* TableView::tableColumnWithIdentifier(std::string_view identifier) const {
    for (const auto& c : columns_)
        if (c->identifier() == identifier) return c.get();
    return nullptr;
}

// The index counts hidden columns too, as frameOfCellAtColumn_row expects.
std::int64_t TableView::columnWithIdentifier(std::string_view identifier) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i]->identifier() == identifier) return static_cast<std::int64_t>(i);
    return -1;
}

// --------------------------------------------------------------------- data

void TableView::setDataSource(TableViewDataSource* source) {
    dataSource_ = source;
    reloadData();
}

void TableView::reloadData() {
    // Trimming comes first, so observers told of a lost selection run before the table has its new
    // size.
    trimSelection();
    sizeToFitRows();
    setNeedsDisplay(true);
}

void TableView::columnValuesChanged() { reloadData(); }

// The first source present decides, even when empty: with a content list of 3 and a bound column
// of 5 values there are 3 rows. A negative count from the data source becomes 0.
std::int64_t TableView::numberOfRows() const {
    if (content_) return static_cast<std::int64_t>(content_->size());
    for (const auto& c : columns_)
        if (c->boundValues()) return static_cast<std::int64_t>(c->boundValues()->size());
    if (!dataSource_) return 0;
    return std::max<std::int64_t>(0, dataSource_->numberOfRowsInTableView(const_cast<TableView&>(*this)));
}

ObjectValue TableView::objectValueForColumn_row(TableColumn* column, std::int64_t row) const {
    if (!column || row < 0 || row >= numberOfRows()) return {};
    if (const auto& values = column->boundValues()) {
        // A bound column may hold fewer values than there are rows. With 5 rows and 3 values, rows
        // 3 and 4 are empty and the data source is not asked for them.
        return static_cast<std::size_t>(row) < values->size() ? (*values)[static_cast<std::size_t>(row)] : ObjectValue{};
    }
    if (!dataSource_) return {};
    return dataSource_->tableView_objectValueForTableColumn_row(const_cast<TableView&>(*this), column, row);
}

std::string TableView::cellText(TableColumn* column, std::int64_t row) const {
    const ObjectValue value = objectValueForColumn_row(column, row);
    if (const auto* image = imageFromObject(value)) return "[image " + (*image ? (*image)->name() : std::string()) + "]";
    return stringValueOf(value);
}

// ---------------------------------------------------------------- selection

std::int64_t TableView::selectedRow() const { return selection_.empty() ? -1 : *selection_.begin(); }

// Works for code rather than clicks: neither the delegate's shouldSelectRow nor
// allowsEmptySelection_ is consulted, and the selection binding is not written.
void TableView::selectRowIndexes_byExtendingSelection(const IndexSet& rows, bool extend) {
    const std::int64_t count = numberOfRows();
    IndexSet asked;
    for (std::int64_t r : rows)
        if (r >= 0 && r < count) asked.insert(r);
    IndexSet next = extend ? selection_ : IndexSet{};
    next.insert(asked.begin(), asked.end());
    // One row at most: the last one asked for.
    if (!allowsMultipleSelection_ && next.size() > 1) next = {asked.empty() ? *next.rbegin() : *asked.rbegin()};
    setSelection(std::move(next), false);
}

void TableView::deselectAll(const void*) { setSelection({}, false); }

void TableView::setSelection(IndexSet rows, bool byUser) {
    // Equal sets end here without notifications. This also stops a loop if a binding or an
    // observer hands the same rows back.
    if (rows == selection_) return;
    selection_ = std::move(rows);
    setNeedsDisplay(true);
    // Only a person's choice is written to the binding; changes from code or from the binding
    // itself are not. The rows are stored before this, so anyone called from here on reads the new
    // selection.
    if (byUser) pushBoundValue(kSelectionIndexesBinding, ObjectValue(selection_));
    const Notification note{kTableViewSelectionDidChangeNotification, this, {}};
    NotificationCenter::defaultCenter().post(note);
    if (delegate_) delegate_->tableViewSelectionDidChange(note);
}

// Drops rows past the new end, so with 3 rows left a selection of 1 and 5 becomes 1. Observers
// hear of it only if something was dropped.
void TableView::trimSelection() {
    const std::int64_t count = numberOfRows();
    IndexSet kept;
    for (std::int64_t r : selection_)
        if (r < count) kept.insert(r);
    setSelection(std::move(kept), false);
}

// ------------------------------------------------------------------- layout

void TableView::setRowHeight(double height) {
    // At least 1, since rowAtPoint divides by this height.
    rowHeight_ = std::max(1.0, height);
    reloadData();
}

void TableView::setHeaderHidden(bool hidden) {
    headerHidden_ = hidden;
    reloadData();
}

// The row is not checked against the row count. With the header shown and rows 17 high, row 2
// starts at 20 + 2 * 17 = 54.
Rect TableView::rectOfRow(std::int64_t row) const {
    return {0, headerHeight() + static_cast<double>(row) * rowHeight_, bounds().width(), rowHeight_};
}

// Hidden columns take an index but no width: with widths 100, 50 (hidden) and 80, column 2 starts
// at 100. A hidden or unknown column gives an empty rectangle.
Rect TableView::frameOfCellAtColumn_row(std::int64_t column, std::int64_t row) const {
    double x = 0;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(columns_.size()); ++i) {
        const TableColumn& c = *columns_[static_cast<std::size_t>(i)];
        if (c.isHidden()) continue;
        if (i == column) return {x, rectOfRow(row).minY(), c.width(), rowHeight_};
        x += c.width();
    }
    return {};
}

std::int64_t TableView::rowAtPoint(Point p) const {
    // Also catches points above the view when the header is hidden; the cast below rounds toward
    // zero and would turn a slightly negative offset into row 0.
    if (p.y < headerHeight()) return -1;
    // With the header shown and rows 17 high, y 60 gives 40 / 17, cut to row 2.
    const auto row = static_cast<std::int64_t>((p.y - headerHeight()) / rowHeight_);
    return row < numberOfRows() ? row : -1;
}

// Leaves the frame alone unless the superview is a clip view. With the header and rows 17 high, 10
// rows want 190 and fill a clip view of 300, while 50 rows want 870 and scroll. The width grows to
// the clip view's but does not shrink.
void TableView::sizeToFitRows() {
    const double wanted = headerHeight() + static_cast<double>(numberOfRows()) * rowHeight_;
    // Inside a scroll view the table fills at least the visible part.
    const ClipView* clip = dynamic_cast<const ClipView*>(superview());
    const double height = clip ? std::max(wanted, clip->bounds().height()) : frame().height();
    const double width = clip ? std::max(frame().width(), clip->bounds().width()) : frame().width();
    if (clip && (height != frame().height() || width != frame().width()))
        setFrame({frame().minX(), frame().minY(), width, height});
}

std::optional<Point> TableView::pressPointForTitle(std::string_view title) const {
    if (title.empty()) return std::nullopt;
    const Rect visible = visibleRect();
    const std::int64_t rows = numberOfRows();
    for (std::int64_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (columns_[c]->isHidden() || cellText(columns_[c].get(), r) != title) continue;
            const Rect cell = frameOfCellAtColumn_row(static_cast<std::int64_t>(c), r);
            const Point centre{cell.midX(), cell.midY()};
            // A match whose centre is scrolled out of sight is passed over, and the search goes on
            // to later cells with the same text.
            if (pointInRect(centre, visible)) return centre;
        }
    }
    return std::nullopt;
}

void TableView::viewDidMoveToSuperview() { sizeToFitRows(); }

void TableView::resizeWithOldSuperviewSize(Size oldSize) {
    Control::resizeWithOldSuperviewSize(oldSize);
    // Runs after the base class has resized the view, so the fit to the rows has the last word.
    sizeToFitRows();
}

// ------------------------------------------------------------------- events

void TableView::mouseDown(const Event& event) {
    if (!isEnabled()) return;
    const std::int64_t row = rowAtPoint(localPoint(event));
    // Recorded before the delegate is asked, so a refused click still updates it.
    clickedRow_ = row;
    if (row >= 0) {
        // A refusal ends the click here: the selection stays and no action is sent.
        if (delegate_ && !delegate_->tableView_shouldSelectRow(*this, row)) return;
        IndexSet next{row};
        const EventModifierFlags flags = event.eventModifierFlags();
        if (allowsMultipleSelection_ && (flags & kEventModifierFlagCommand)) {
            next = selection_;
            // Command toggles the row: erase reports whether it was selected, and if not it is
            // added. Without Command the clicked row replaces the selection.
            if (!next.erase(row)) next.insert(row);
        }
        setSelection(std::move(next), true);
    } else if (localPoint(event).y >= headerHeight() && allowsEmptySelection_) {
        setSelection({}, true);
    }
    // Sent after the selection is stored, so the action's receiver reads the new rows. It is also
    // sent for clicks on the header and on a row already selected.
    sendAction();
}

void TableView::drawRect(const Rect&, GraphicsContext& ctx) {
    using namespace controlcolors;
    const Rect b = bounds();
    ctx.fillRect(b, Color::white(1));
    const std::int64_t rows = numberOfRows();
    for (std::int64_t r = 0; r < rows; ++r) {
        const Rect rowRect = rectOfRow(r);
        // Rows run downward, so once one starts below the bounds the rest do too.
        if (rowRect.minY() > b.maxY()) break;
        const bool selected = isRowSelected(r);
        if (selected) ctx.fillRect(rowRect, kSelectedRow);
        else if (alternating_ && r % 2 == 1) ctx.fillRect(rowRect, kAlternateRow);
        double x = 0;
        for (const auto& c : columns_) {
            if (c->isHidden()) continue;
            const Rect cell = insetRect({x, rowRect.minY(), c->width(), rowHeight_}, kCellPadding, 1);
            const ObjectValue value = objectValueForColumn_row(c.get(), r);
            if (const auto* image = imageFromObject(value); image && *image) {
                // Images are drawn in a square at the cell's left, sized by its shorter side: a
                // column 100 wide with rows 17 high leaves a cell of 94 by 15 and a square of 15.
                const double side = std::min(cell.width(), cell.height());
                (*image)->drawInRect(ctx, {cell.minX(), cell.minY(), side, side}, true,
                                     selected ? Color::white(1) : kText);
            } else {
                ctx.drawTextInRect(stringValueOf(value), cell, font(), selected ? Color::white(1) : kText);
            }
            x += c->width();
        }
    }
    if (!headerHidden_) {
        const Rect header{0, 0, b.width(), kHeaderHeight};
        ctx.fillRect(header, kHeaderBackground);
        double x = 0;
        for (const auto& c : columns_) {
            if (c->isHidden()) continue;
            ctx.drawTextInRect(c->title(), insetRect({x, 0, c->width(), kHeaderHeight}, kCellPadding + 1, 2),
                               Font::systemFont(11), kText);
            x += c->width();
            ctx.fillRect({x - 1, 3, 1, kHeaderHeight - 6}, kBorder);
        }
        ctx.fillRect({0, kHeaderHeight - 1, b.width(), 1}, kBorder);
    }
}

// ----------------------------------------------------------------- bindings

bool TableView::isTwoWayBinding(std::string_view binding) const {
    return binding == kSelectionIndexesBinding || Control::isTwoWayBinding(binding);
}

void TableView::applyBoundValue(std::string_view binding, const ObjectValue& value) {
    if (binding == kContentBinding) {
        // Anything but a list counts as an empty list, so the table then has no rows instead of
        // asking its columns or data source.
        if (const ObjectList* list = listFromObject(value)) content_ = *list;
        else content_ = ObjectList{};
        reloadData();
        return;
    }
    if (binding == kSelectionIndexesBinding) {
        IndexSet rows;
        if (const IndexSet* set = indexSetFromObject(value)) rows = *set;
        // Rows are checked against the count at this moment, so the content has to be there before
        // the selection: row 2 arriving while the table is empty is dropped, and content that
        // comes later does not restore it.
        const std::int64_t count = numberOfRows();
        IndexSet kept;
        for (std::int64_t r : rows)
            if (r >= 0 && r < count) kept.insert(r);
        setSelection(std::move(kept), false);
        return;
    }
    Control::applyBoundValue(binding, value);
}

} // namespace ns
