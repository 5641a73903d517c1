// The snapped-window record, its archive, and the handler's list of them.

#include "tests/engine/ActionFixture.h"

#include "engine/APIWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::shared_ptr<APIWindow>>;

TEST(APIWindowTest, NewRecordsHaveNoSizesAndNoAction) {
    const auto r = APIWindow::initWithWindowNumber(7);
    EXPECT_EQ(r->windowNumber, 7);
    // -1 marks a size not yet recorded, which no real window can have. The positions start at (0,
    // 0), a place a window can really be, so they cannot show that a record is new.
    EXPECT_EQ(r->oldSize, (ns::Size{-1, -1}));
    EXPECT_EQ(r->newSize, (ns::Size{-1, -1}));
    EXPECT_EQ(r->lastSnapPosition, -1);
    EXPECT_EQ(r->oldPosition, (ns::Point{}));
    EXPECT_EQ(r->resizedPosition, (ns::Point{}));
    EXPECT_FALSE(r->snappedByTitlebar || r->dragSnapped || r->snappedViaNormalDrag || r->snappedViaSynthDrag);

    // Passing sizes does not mark the window as snapped: the snap position and the titlebar flag
    // keep their starting values.
    const auto s = APIWindow::initWithWindowNumber_oldSize_newSize_oldPosition(8, {600, 400}, {720, 875}, {10, 20});
    EXPECT_EQ(s->oldSize, (ns::Size{600, 400}));
    EXPECT_EQ(s->newSize, (ns::Size{720, 875}));
    EXPECT_EQ(s->oldPosition, (ns::Point{10, 20}));
    EXPECT_EQ(s->lastSnapPosition, -1);
    EXPECT_FALSE(s->snappedByTitlebar);
}

TEST(APIWindowTest, EqualMeansSameNumberAndExactlyTheSameNewSize) {
    const APIWindow a(5, {600, 400}, {720, 875}, {0, 0});
    // Old size and old position differ and do not count. Removal from the handler's list relies on
    // this, as it can be given a separately made record.
    EXPECT_TRUE(a.isEqual(APIWindow(5, {1, 1}, {720, 875}, {9, 9})));
    EXPECT_FALSE(a.isEqual(APIWindow(6, {600, 400}, {720, 875}, {0, 0})));
    // There is no tolerance: a height off by 0.0001 already makes another record.
    EXPECT_FALSE(a.isEqual(APIWindow(5, {600, 400}, {720, 875.0001}, {0, 0})));
    EXPECT_FALSE(a.isEqual(APIWindow(5, {600, 400}, {720.5, 875}, {0, 0})));
}

TEST(APIWindowTest, Description) {
    const APIWindow a(103, {600, 400}, {720, 875.5}, {0, 0});
    // The text is compared exactly, with six decimals and no space between the last "h" and its
    // number.
    EXPECT_EQ(a.description(), "Number :103 OldSize: w 600.000000 h 400.000000 NewSize: w 720.000000 h875.500000");
}

// Encodes only what it is given, under the record's class name, as an
// archive written by another version would.
class PartialRecord : public ns::Coding {
public:
    // Under this name the unarchiver builds an APIWindow from the data, although another class
    // wrote it.
    std::string className() const override { return APIWindow::kClassName; }
    void encodeWithCoder(ns::KeyedArchiver& coder) const override {
        coder.encodeInteger(42, "windowNumber");
        coder.encodeSize({300, 200}, "newSize");
        // The key exists but holds a string, which is a different case from a key that was never
        // written.
        coder.encodeString("not a size", "oldSize");
    }
};

TEST(APIWindowTest, DecodingKeepsNewRecordValuesForWhatIsMissing) {
    // Decoding finds the class by the name in the archive, so it has to be registered first.
    APIWindow::registerForDecoding();
    APIWindow::registerForDecoding(); // twice is harmless
    const auto data = ns::KeyedArchiver::archivedDataWithRootObject(PartialRecord{});
    const auto r = ns::KeyedUnarchiver::unarchivedObjectOfClass<APIWindow>(APIWindow::kClassName, data);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->windowNumber, 42);
    EXPECT_EQ(r->newSize, (ns::Size{300, 200}));
    // Nothing was written for this key, so the value of a new record stands. The old size, written
    // with the wrong kind, ends as 0 × 0 and not as -1 × -1.
    EXPECT_EQ(r->lastSnapPosition, -1);
    // A value of the wrong kind reads as the decoder's default.
    EXPECT_EQ(r->oldSize, (ns::Size{}));
}

TEST(APIWindowTest, OnlyAllowedClassesAreDecoded) {
    APIWindow::registerForDecoding();
    const auto data = ns::KeyedArchiver::archivedDataWithRootObject(APIWindow(3, {1, 2}, {3, 4}, {5, 6}));
    // The archive holds an APIWindow, which is registered but not among the classes allowed in
    // this call, so nothing comes back.
    EXPECT_FALSE(ns::KeyedUnarchiver::unarchivedObjectOfClasses({"QLNApp"}, data));
    EXPECT_TRUE(ns::KeyedUnarchiver::unarchivedObjectOfClasses({APIWindow::kClassName}, data));
}

class WindowRecordsTest : public test::ActionFixture {
protected:
    // Number and new size are the two values isEqual compares. Two calls with the same arguments
    // give separate objects that are equal.
    std::shared_ptr<APIWindow> record(std::int64_t number, ns::Size newSize = {720, 875}) {
        return APIWindow::initWithWindowNumber_oldSize_newSize_oldPosition(number, {600, 400}, newSize, {100, 100});
    }
};

TEST_F(WindowRecordsTest, OneRecordPerWindowNumberAtTheEnd) {
    auto& h = handler();
    const auto a = record(1), b = record(2), a2 = record(1, {1440, 875});
    h.addWindowToList(a);
    h.addWindowToList(b);
    EXPECT_EQ(h.getExistingApiWindowWithID(1), a);
    // The number decides, not isEqual: a2 has another new size than a but still replaces it, and
    // goes to the end, so {a, b} becomes {b, a2}.
    h.addWindowToList(a2);
    // The lists hold shared pointers, so this compares the objects themselves and not their
    // contents.
    EXPECT_EQ(h.windowList, (Records{b, a2}));
    EXPECT_EQ(h.getExistingApiWindowWithID(1), a2);
    // Adding the record already there keeps one copy.
    h.addWindowToList(b);
    EXPECT_EQ(h.windowList, (Records{a2, b}));
    // A null record is ignored and the list keeps its two entries.
    h.addWindowToList(nullptr);
    EXPECT_EQ(h.windowList.size(), 2u);
}

TEST_F(WindowRecordsTest, LookingUpAMissingNumberMakesARecordWithoutAddingIt) {
    auto& h = handler();
    EXPECT_EQ(h.getExistingApiWindowWithID(9), nullptr);
    // The caller gets a new record that the list does not know; it has to be passed to
    // addWindowToList to be found again.
    const auto r = h.getApiWindowWithID(9);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->windowNumber, 9);
    EXPECT_EQ(r->newSize, (ns::Size{-1, -1}));
    EXPECT_TRUE(h.windowList.empty());
}

TEST_F(WindowRecordsTest, RemovingARecordRemovesEveryEqualOne) {
    auto& h = handler();
    // Equal records can only stand side by side when put in directly.
    const auto a = record(1), same = record(1), other = record(1, {1, 1}), b = record(2);
    h.windowList = {a, b, same, other};
    // Compared by value: a and same both have number 1 and 720 × 875 and go together, while other
    // has the number but the size 1 × 1 and stays. The empty old size and position do not matter.
    h.removeWindowFromList(APIWindow::initWithWindowNumber_oldSize_newSize_oldPosition(1, {}, {720, 875}, {}));
    EXPECT_EQ(h.windowList, (Records{b, other}));
    h.removeWindowFromList(b); // the record itself, held only by the list and here
    EXPECT_EQ(h.windowList, (Records{other}));
    h.removeWindowFromList(nullptr);
    EXPECT_EQ(h.windowList.size(), 1u);
}

TEST_F(WindowRecordsTest, CleanUpDropsClosedAndMinimizedWindowsWhileTheUserIsActive) {
    addLaptop();
    const auto app = addApp("Editor", "com.example.editor");
    const auto open = addWindow(app, "Open", {100, 100, 400, 300});
    const auto closed = addWindow(app, "Closed", {200, 200, 400, 300});
    const auto minimized = addWindow(app, "Minimized", {300, 300, 400, 300});
    auto& h = handler();
    // The records carry the numbers of real windows, because the clean-up checks each number
    // against the desktop.
    h.windowList = {record(open), record(closed), record(minimized)};
    desk().closeWindow(closed);
    desk().setMinimized(minimized, true);

    // Nobody has touched the machine for 25 s: the list is left alone.
    ns::RunLoop::main().runFor(25);
    h.removeClosedWindowsFromList();
    EXPECT_EQ(h.windowList.size(), 3u);

    // Moving the pointer ends the idle time. Without it the second clean-up would leave all three
    // records, as the first did.
    desk().moveMouse({10, 10});
    h.removeClosedWindowsFromList();
    // Stops the test here if the list is empty, since front() on an empty vector is undefined.
    ASSERT_EQ(h.windowList.size(), 1u);
    EXPECT_EQ(h.windowList.front()->windowNumber, open);
}

TEST_F(WindowRecordsTest, SavedListDecodesToTheSameRecords) {
    auto& h = handler();
    // The fields get values that differ from a new record's, so a field left out of the archive
    // would show. snappedViaSynthDrag stays false to catch a mix-up with the flag for normal
    // drags.
    auto a = record(1);
    a->dragSnapped = true;
    a->snappedByTitlebar = true;
    a->lastSnapPosition = 11;
    a->snappedViaNormalDrag = true;
    a->resizedPosition = {0, 25};
    // A negative number and fractional sizes check that sign and fractions survive. 300.25 and
    // 200.5 are exact in binary, so they can be compared for equality.
    h.windowList = {a, record(-2, {300.25, 200.5})};
    h.saveWindowList();

    const auto data = defaults().dataForKey("savedWindowInformation");
    ASSERT_TRUE(data);
    APIWindow::registerForDecoding();
    // The elements come back under a general type and are cast below; a cast that fails gives
    // null, which the assertion stops before any use.
    const auto decoded = ns::KeyedUnarchiver::unarchivedArrayOfObjectsOfClasses({APIWindow::kClassName}, *data);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 2u);
    const auto first = std::dynamic_pointer_cast<APIWindow>((*decoded)[0]);
    const auto second = std::dynamic_pointer_cast<APIWindow>((*decoded)[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->windowNumber, 1);
    EXPECT_EQ(first->oldSize, (ns::Size{600, 400}));
    EXPECT_EQ(first->newSize, (ns::Size{720, 875}));
    EXPECT_EQ(first->oldPosition, (ns::Point{100, 100}));
    EXPECT_EQ(first->resizedPosition, (ns::Point{0, 25}));
    EXPECT_TRUE(first->dragSnapped);
    EXPECT_TRUE(first->snappedByTitlebar);
    EXPECT_EQ(first->lastSnapPosition, 11);
    EXPECT_TRUE(first->snappedViaNormalDrag);
    EXPECT_FALSE(first->snappedViaSynthDrag);
    EXPECT_EQ(second->windowNumber, -2);
    EXPECT_EQ(second->newSize, (ns::Size{300.25, 200.5}));

    // An empty list is saved as an empty archive, not left out.
    h.windowList.clear();
    // If an empty list were not written, the two records saved before would stay under the key and
    // come back at the next load.
    h.saveWindowList();
    const auto empty = ns::KeyedUnarchiver::unarchivedArrayOfObjectsOfClasses(
        {APIWindow::kClassName}, *defaults().dataForKey("savedWindowInformation"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(WindowRecordsTest, WindowsWithATitleLikeAPattern) {
    addLaptop();
    const auto editor = addApp("Editor", "com.example.editor");
    const auto viewer = addApp("Viewer", "com.example.viewer");
    const auto r1 = addWindow(editor, "Report 1", {100, 100, 400, 300});
    addWindow(editor, "Notes", {150, 150, 400, 300});
    const auto r2 = addWindow(viewer, "Report 2", {200, 200, 400, 300});
    // Settles which window is in front before the order of the results is checked.
    desk().focusWindow(r1);
    // The question mark stands for one character, so the reports of both applications fit.
    auto found = handler().getAllWindowsWithTitle("Report ?");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], elementOf(r1));
    EXPECT_EQ(found[1], elementOf(r2));
    EXPECT_EQ(handler().getAllWindowsWithTitle("*tes").size(), 1u);
    // A pattern has to cover the whole title: "Report" does not fit "Report 1".
    EXPECT_TRUE(handler().getAllWindowsWithTitle("Report").empty());
}

} // namespace
