// Tables: bound and data-source columns, selection by click, and an array
// controller over a to-many relationship that adds and removes through its
// binding.

#include "platform/appkit/ArrayController.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/ScrollView.h"
#include "platform/appkit/TableView.h"
#include "tests/support/ControlFixture.h"

#include <gtest/gtest.h>

using ns::ArrayController;
using ns::ObjectList;
using ns::ObjectValue;
using ns::TableColumn;
using ns::TableView;

namespace {

// A model object that answers to the key "name" alone; other keys give an empty value.
class App : public ns::KeyValueObject {
public:
    explicit App(std::string name) : name(std::move(name)) {}
    std::string name;
    ObjectValue valueForKey(std::string_view key) const override {
        return key == "name" ? ObjectValue(ns::Value(name)) : ObjectValue{};
    }
};

// An area with its to-many relationship to applications.
class Area : public ns::KeyValueObject {
public:
    ObjectList apps;
    int writes = 0;
    ObjectValue valueForKey(std::string_view key) const override {
        return key == "belongsToApps" ? ObjectValue(apps) : ObjectValue{};
    }
    void setValue_forKey(const ObjectValue& value, std::string_view key) override {
        if (key != "belongsToApps") return;
        apps = *ns::listFromObject(value);
        // Counts the writes that arrive through the key, so a test can tell that one change in the
        // controller causes exactly one write to the model.
        ++writes;
        // Sent after the list is replaced, so that whoever reads the key in response gets the new
        // objects.
        didChangeValueForKey("belongsToApps");
    }
};

ObjectValue app(const std::string& name) { return ns::objectValueOf(std::make_shared<App>(name)); }

// Icons for the "icon" column, a question mark for every other.
class Icons : public ns::TableViewDataSource {
public:
    // Not owned, and it must be set before a table asks for rows, because both methods use it
    // unchecked.
    ArrayController* controller = nullptr;
    std::int64_t numberOfRowsInTableView(TableView&) override {
        return static_cast<std::int64_t>(controller->arrangedObjects().size());
    }
    ObjectValue tableView_objectValueForTableColumn_row(TableView&, TableColumn* column, std::int64_t row) override {
        const auto* a = dynamic_cast<App*>(ns::keyValueObjectFrom(controller->arrangedObjects().at(row)));
        // The image is made from the application's name, which is how the tests recognise it: the
        // cell's text reads "[image Editor]".
        return ObjectValue(ns::Image::standInImageNamed(column->identifier() == "icon" ? a->name : "questionmark",
                                                        {16, 16}));
    }
};

// Wires a chain from model to view: the area's list feeds the controller's content, and the
// controller feeds the table's rows and selection. Changes also travel back, with clicks setting
// the controller's selection and additions or removals written to the area. The name column is
// bound to the controller, while the icon column has no binding and takes its cells from the data
// source.
class TableViewTest : public test::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        area.apps = {app("Editor"), app("Terminal")};
        controller.bind(std::string(ns::kContentSetBinding), area, "belongsToApps");
        icons.controller = &controller;

        scroll = add(std::make_shared<ns::ScrollView>(), {20, 100, 300, 200});
        // No frame of its own: the scroll view gives it its size.
        table = std::make_shared<TableView>();
        auto icon = std::make_shared<TableColumn>("icon");
        icon->setWidth(30);
        auto name = std::make_shared<TableColumn>("name");
        name->setTitle("Application");
        name->setWidth(200);
        // The path is applied to each arranged object, so row 1 shows the name of the second
        // application.
        name->bind("value", controller, "arrangedObjects.name");
        table->addTableColumn(icon);
        table->addTableColumn(name);
        table->setDataSource(&icons);
        table->bind(std::string(ns::kContentBinding), controller, "arrangedObjects");
        table->bind(std::string(ns::kSelectionIndexesBinding), controller, "selectionIndexes");
        scroll->setDocumentView(table);
    }

    // The middle of a row's name cell.
    void clickRow(std::int64_t row) {
        // Column 1 is the name column. The rectangle is in the table's own coordinates, which is
        // also what clickAt gets.
        const ns::Rect r = table->frameOfCellAtColumn_row(1, row);
        clickAt(*table, {r.midX(), r.midY()});
    }

    Area area;
    ArrayController controller;
    Icons icons;
    std::shared_ptr<ns::ScrollView> scroll;
    std::shared_ptr<TableView> table;
};

} // namespace

TEST_F(TableViewTest, BoundColumnsTakeTheBindingAndOtherColumnsAskTheDataSource) {
    ASSERT_EQ(table->numberOfRows(), 2);
    EXPECT_EQ(table->cellText(table->tableColumnWithIdentifier("name"), 1), "Terminal");
    EXPECT_EQ(table->cellText(table->tableColumnWithIdentifier("icon"), 0), "[image Editor]");
    EXPECT_EQ(table->tableColumnWithIdentifier("none"), nullptr);
    // The header line comes first, with a blank title for the icon column. The star marks the
    // selected row: row 0 is selected although nothing was clicked, because the controller selects
    // its first object when it gets its content.
    EXPECT_EQ(table->uiDetailLines(), (std::vector<std::string>{"|  | Application |", "* row 0: [image Editor] | Editor",
                                                                "  row 1: [image Terminal] | Terminal"}));
    EXPECT_EQ(table->uiSummary(), "2 rows, selected 0");
    // The table fills its scroll view at least, and follows it.
    EXPECT_EQ(table->frame().size, scroll->contentSize());
    // Only the scroll view is resized here; the table has to take over the new content size by
    // itself.
    scroll->setFrame({20, 100, 320, 260});
    EXPECT_EQ(table->frame().size, scroll->contentSize());

    table->setHeaderHidden(true);
    // The header line disappears from the details, so the first row moves to the front.
    EXPECT_EQ(table->uiDetailLines().front(), "* row 0: [image Editor] | Editor");

    // A script presses a row by a cell's text: at that cell's centre.
    const ns::Rect cell = table->frameOfCellAtColumn_row(1, 1);
    EXPECT_EQ(table->pressPointForTitle("Terminal"), ns::Point(cell.midX(), cell.midY()));
    EXPECT_EQ(table->pressPointForTitle("Nowhere"), std::nullopt);
}

TEST_F(TableViewTest, AClickSelectsTheRowSendsTheActionAndMovesTheControllersSelection) {
    ActionCounter counter;
    table->setAction(counter.action());
    clickRow(1);
    EXPECT_EQ(table->selectedRow(), 1);
    EXPECT_EQ(controller.selectionIndex(), 1);
    EXPECT_EQ(counter.count, 1);

    // Below the last row: none selected, and the action still goes.
    clickAt(*table, {100, 180});
    // The click at y 180 still lands in the table, which fills the 200 points of its scroll view,
    // but under its two rows.
    EXPECT_EQ(table->selectedRow(), -1);
    EXPECT_EQ(table->clickedRow(), -1);
    EXPECT_EQ(controller.selectionIndex(), -1);
    EXPECT_EQ(counter.count, 2);

    // The controller's selection reaches the table.
    controller.setSelectionIndex(0);
    EXPECT_EQ(table->selectedRow(), 0);
    // Index 5 is out of range for two objects. The controller refuses it and the old selection
    // stays in both places.
    EXPECT_FALSE(controller.setSelectionIndex(5));
    EXPECT_EQ(table->selectedRow(), 0);
}

TEST_F(TableViewTest, TheControllerAddsAndRemovesThroughTheRelationshipAndTheTableFollows) {
    controller.addObject(app("Mail"));
    // One addition is one write: the area's own change notice must not make the controller write
    // the list back again.
    EXPECT_EQ(area.writes, 1);
    ASSERT_EQ(area.apps.size(), 3u);
    EXPECT_EQ(table->numberOfRows(), 3);
    EXPECT_EQ(table->cellText(table->tableColumnWithIdentifier("name"), 2), "Mail");
    EXPECT_EQ(table->selectedRow(), 2) << "the new object is selected";

    clickRow(0);
    // Removes the selected object, Editor in row 0. Terminal moves up from 1 to 0 and the
    // selection keeps its index, not its object.
    controller.remove(nullptr);
    EXPECT_EQ(area.writes, 2);
    ASSERT_EQ(area.apps.size(), 2u);
    EXPECT_EQ(table->cellText(table->tableColumnWithIdentifier("name"), 0), "Terminal");
    EXPECT_EQ(table->selectedRow(), 0) << "the object now at the removed place";

    // An object not in the content is not removed; add without a factory adds nothing.
    controller.removeObject(app("Terminal"));
    controller.add(nullptr);
    // The Terminal passed in above was a new object with the same name, so objects are matched by
    // identity and not by name.
    EXPECT_EQ(area.apps.size(), 2u);
    controller.setObjectFactory([] { return app("New"); });
    // The factory makes the object, which goes to the end of the list, after Terminal and Mail.
    controller.add(nullptr);
    EXPECT_EQ(table->cellText(table->tableColumnWithIdentifier("name"), 2), "New");

    // The model changed elsewhere: the controller and the table follow.
    area.setValue_forKey(ObjectValue(ObjectList{app("Only")}), "belongsToApps");
    // This change came from the model and not the controller, and it still passes through both
    // bindings. With one object left, 0 is the only index that can be selected.
    EXPECT_EQ(table->numberOfRows(), 1);
    EXPECT_EQ(table->selectedRow(), 0);
    EXPECT_EQ(controller.arrangedObjects().size(), 1u);
}

TEST_F(TableViewTest, WithoutBindingsTheDataSourceGivesTheRows) {
    auto plain = add(std::make_shared<TableView>(), {340, 100, 200, 100});
    auto column = std::make_shared<TableColumn>("icon");
    plain->addTableColumn(column);
    // With neither a content binding nor a data source there is nothing to count, so the table is
    // empty.
    EXPECT_EQ(plain->numberOfRows(), 0);
    plain->setDataSource(&icons);
    EXPECT_EQ(plain->numberOfRows(), 2);
    plain->selectRow(1);
    // Asks to extend the selection of row 1 by row 0; the new row replaces the old one instead.
    plain->selectRowIndexes_byExtendingSelection({0}, true);
    EXPECT_EQ(plain->selectedRowIndexes(), (ns::IndexSet{0}))
        << "a table without multiple selection keeps one row";
    plain->selectRow(7);
    // A row out of range clears the selection here, unlike the controller's setSelectionIndex,
    // which refuses the index and keeps the old one.
    EXPECT_EQ(plain->selectedRow(), -1);
    controller.removeObjectAtArrangedObjectIndex(1);
    // This table has no binding that tells it of the removal. Row 1 is refused because the data
    // source now counts one row; a remembered count of 2 would have let it through.
    plain->selectRow(1);
    EXPECT_EQ(plain->selectedRow(), -1) << "reloaded rows only";
}
