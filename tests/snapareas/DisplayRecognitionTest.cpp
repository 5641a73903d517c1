/*
 * Displays are connected to a simulated desktop, and the checks ask which stored record each one
 * gets, since the record carries its Snap Areas. Making a QLNDragPointCenter runs the recognition:
 * every listed display gets a window controller, and with a working store each controller gets a
 * record, found or newly inserted. Later changes to the desktop are handled only when the main run
 * loop turns, so tests call settle() before looking. A restart is played by saving, dropping the
 * center, relaunching and recognising again, and areas placed on a record beforehand show
 * afterwards which display received it.
 */
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/quartz/DisplayServices.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "tests/support/SnapAreaStoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Record = std::shared_ptr<QLNCDisplay>;

// Adds the center and helpers for building displays and stored records by hand to the store
// fixture.
class DisplayRecognitionTest : public test::SnapAreaStoreFixture {
protected:
    void TearDown() override {
        // The center holds records of the fixture's context, so it is let go before the base class
        // takes its own things down.
        center.reset();
        test::SnapAreaStoreFixture::TearDown();
    }

    // Vendor and model are the same for every display made here, so two of them differ only in
    // what the test passes. An empty UUID or name is filled in by the desktop; equal serials then
    // give equal UUIDs, which the test of identical displays relies on.
    sim::DisplayID connect(const ns::Rect& frame, std::uint32_t serial = 0, std::string uuid = {},
                           std::string name = {}) {
        sim::DisplaySpec spec;
        spec.frame = frame;
        spec.vendor = 1552;
        spec.model = 41268;
        spec.serial = serial;
        spec.uuid = std::move(uuid);
        spec.name = std::move(name);
        return desk().addDisplay(spec);
    }

    // The constructor does the whole recognition, so the results can be read on return. On a
    // second call the new center would be built before the assignment destroys the old one; tests
    // that recognise twice therefore reset it first.
    QLNDragPointCenter& recognise() {
        center = std::make_unique<QLNDragPointCenter>();
        return *center;
    }
    // The display change as the coordinator handles it, after the event.
    void settle() { ns::RunLoop::main().runFor(0); }

    // Goes through the controllers by the current display id. Null means either that no controller
    // has this id or that its controller has no record.
    Record recordOf(sim::DisplayID id) const {
        for (const auto& wc : center->dragPointWCs)
            if (wc->correspondingDisplay()->displayID == id) return wc->coreDataDisplay();
        return nullptr;
    }
    std::vector<Record> records() { return context().fetch<QLNCDisplay>(QLNCDisplay::fetchRequest()); }

    // The defaults describe a record without identity: vendor, model and serial are zero, UUID and
    // name are absent. Only the frame and resolution can then match. The two are passed
    // separately, as strings in the stored form, and nothing here checks that they agree.
    Record insertRecord(const std::string& frame, const std::string& resolution, std::int64_t vendor = 0,
                        std::int64_t model = 0, const std::string& serial = "0",
                        std::optional<std::string> uuid = std::nullopt, std::optional<std::string> name = std::nullopt) {
        auto r = context().insertNewObject<QLNCDisplay>(QLNCDisplay::kEntityName);
        r->setScreenFrame(frame);
        r->setResolution(resolution);
        r->setVendor(vendor);
        r->setModel(model);
        r->setSerialNumber(serial);
        r->setDisplayUUID(uuid);
        r->setDisplayName(name);
        return r;
    }
    // Ties the area to the record through both relations, so a merge has to move both of them.
    std::shared_ptr<QLNDragPoint> areaOn(const Record& record) {
        auto a = context().insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
        a->setSitsOnDisplay(record);
        a->setSnapsToDisplay(record);
        return a;
    }

    std::unique_ptr<QLNDragPointCenter> center;
};

// The serial is above 2147483647, the largest signed 32-bit value, so a signed conversion on the
// way to the string would come out negative.
TEST_F(DisplayRecognitionTest, ANewDisplayIsRememberedWithAllItsFieldsAndSavedAfterTheEvent) {
    const auto id = connect({0, 0, 1440, 900}, 4251086178u);
    recognise();
    ASSERT_EQ(center->dragPointWCs.size(), 1u);
    const Record r = recordOf(id);
    ASSERT_TRUE(r);
    EXPECT_EQ(center->currentlyConnectedDisplays, (std::vector<Record>{r}));
    EXPECT_EQ(center->dragPointWCs[0]->correspondingDisplay()->displayID, id);
    EXPECT_EQ(r->displayID(), id);
    EXPECT_EQ(r->vendor(), 1552);
    EXPECT_EQ(r->model(), 41268);
    EXPECT_EQ(r->serialNumber(), "4251086178");
    EXPECT_EQ(r->resolution(), "{1440, 900}");
    EXPECT_EQ(r->screenFrame(), "{{0, 0}, {1440, 900}}");
    EXPECT_EQ(r->screenSize(), ns::stringFromSize(cg::displayScreenSize(id)));
    EXPECT_EQ(r->mainDisplay(), true);
    EXPECT_EQ(r->builtIn(), false);
    EXPECT_EQ(r->displayName(), desk().display(id)->name);
    EXPECT_EQ(r->displayUUID(), desk().display(id)->uuid);
    // Recognition inserts the record but leaves the file alone; the save waits for the next turn
    // of the run loop.
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
    settle();
    EXPECT_TRUE(std::filesystem::exists(storeFile()));
}

TEST_F(DisplayRecognitionTest, ADisplayIsRecognisedAfterItMovedOrCameBackUnderANewId) {
    // This display stays connected throughout, so removing the other one leaves exactly one
    // controller.
    connect({0, 0, 1440, 900}, 11111);
    const auto second = connect({1440, 0, 1920, 1080}, 22222);
    recognise();
    const Record remembered = recordOf(second);
    areaOn(remembered);

    // Moved in the arrangement: the same record, its frame and id updated.
    desk().setDisplayFrame(second, {-1920, -180, 1920, 1080});
    settle();
    EXPECT_EQ(recordOf(second), remembered);
    // The expected frame is asked from the desktop, because the record keeps screen coordinates
    // and not the rectangle passed to setDisplayFrame.
    EXPECT_EQ(remembered->screenFrame(), ns::stringFromRect(desk().screenFrame(second)));

    // Disconnected and connected again under another id.
    sim::DisplaySpec spec = *desk().display(second);
    // The description was copied by value above, since the desktop no longer has this display
    // after the removal. Only id and frame are altered before it returns; serial, UUID and name
    // stay as they were.
    desk().removeDisplay(second);
    settle();
    EXPECT_EQ(center->dragPointWCs.size(), 1u);
    spec.id = 9;
    spec.frame = {1440, 0, 1920, 1080};
    desk().addDisplay(spec);
    settle();
    EXPECT_EQ(recordOf(9), remembered);
    EXPECT_EQ(remembered->displayID(), 9);
    EXPECT_EQ(remembered->displayedDragPoints().size(), 1u);
    // One record for each physical display: the return under id 9 added none.
    EXPECT_EQ(records().size(), 2u);

    // Another resolution is another set of Snap Areas; the old one comes
    // back with the resolution.
    desk().setDisplayFrame(9, {1440, 0, 2560, 1440});
    settle();
    // Resolution is part of a display's identity here. The same hardware at 2560 by 1440 gets a
    // new, empty record, while the one for 1920 by 1080 is kept with its area.
    const Record scaled = recordOf(9);
    EXPECT_NE(scaled, remembered);
    EXPECT_TRUE(scaled->displayedDragPoints().empty());
    desk().setDisplayFrame(9, {1440, 0, 1920, 1080});
    settle();
    EXPECT_EQ(recordOf(9), remembered);
    // Two for this display, one per resolution, and one for the first display.
    EXPECT_EQ(records().size(), 3u);
}

TEST_F(DisplayRecognitionTest, RecordsThatBothMatchAreMergedIntoTheFirst) {
    const auto id = connect({0, 0, 1440, 900}, 0, "4C2E9A10-7B1D-4F3A-9E55-0A1B2C3D4E01", "Panel");
    // Neither stored UUID is the display's, and serial, vendor and model are zero. What both
    // records share with it is the frame and the resolution, so both match equally well.
    const Record first = insertRecord("{{0, 0}, {1440, 900}}", "{1440, 900}", 0, 0, "0", "11111111-0000-4000-8000-000000000000");
    const Record second = insertRecord("{{0, 0}, {1440, 900}}", "{1440, 900}", 0, 0, "0", "22222222-0000-4000-8000-000000000000");
    areaOn(first);
    const auto moved = areaOn(second);
    // Saving first leaves the context without changes, so the later check shows that the merge
    // saved its own work.
    delegate->saveAction(nullptr);
    recognise();
    EXPECT_EQ(recordOf(id), first);
    // The second record may go only after its area has been handed over; the checks below find
    // that area on the first, through both relations.
    EXPECT_TRUE(second->isDeleted());
    EXPECT_EQ(records(), (std::vector<Record>{first}));
    EXPECT_EQ(moved->sitsOnDisplay(), first);
    EXPECT_EQ(moved->snapsToDisplay(), first);
    EXPECT_EQ(first->displayedDragPoints().size(), 2u);
    EXPECT_FALSE(context().hasChanges()); // saved
    // The survivor now carries the display's identity.
    EXPECT_EQ(first->displayUUID(), "4C2E9A10-7B1D-4F3A-9E55-0A1B2C3D4E01");
}

TEST_F(DisplayRecognitionTest, TwoIdenticalDisplaysEachKeepTheirOwnRecord) {
    // Same vendor, model, serial and so the same UUID and name.
    const auto left = connect({0, 0, 1920, 1080}, 123456);
    const auto right = connect({1920, 0, 1920, 1080}, 123456);
    ASSERT_EQ(desk().display(left)->uuid, desk().display(right)->uuid);
    recognise();
    const Record l = recordOf(left), r = recordOf(right);
    ASSERT_TRUE(l && r);
    EXPECT_NE(l, r);
    // The first display's record still describes the first display.
    EXPECT_EQ(l->screenFrame(), ns::stringFromRect(desk().screenFrame(left)));
    EXPECT_EQ(l->displayID(), left);
    EXPECT_EQ(r->screenFrame(), ns::stringFromRect(desk().screenFrame(right)));
    // The area marks the right-hand record. After the relaunch it tells the two apart: none on the
    // left, one on the right.
    areaOn(r);
    delegate->saveAction(nullptr);

    // Launched again: each display finds its own record, and the area stays
    // on the right-hand one.
    center.reset();
    relaunch();
    recognise();
    ASSERT_TRUE(recordOf(left) && recordOf(right));
    EXPECT_NE(recordOf(left), recordOf(right));
    EXPECT_TRUE(recordOf(left)->displayedDragPoints().empty());
    EXPECT_EQ(recordOf(right)->displayedDragPoints().size(), 1u);
    // Still two, so the second launch recognised both displays and inserted nothing.
    EXPECT_EQ(records().size(), 2u);
}

TEST_F(DisplayRecognitionTest, WithTheExactCheckOffIdenticalDisplaysShareOneRecord) {
    // The key is a negative: true turns the exact check off. It is set before recognise(), which
    // already matches the displays.
    ns::UserDefaults::standard().setBool_forKey(true, QLNDragPointCenter::kDisableExactDisplayCheckKey);
    const auto left = connect({0, 0, 1920, 1080}, 123456);
    const auto right = connect({1920, 0, 1920, 1080}, 123456);
    recognise();
    EXPECT_EQ(recordOf(left), recordOf(right));
    EXPECT_EQ(records().size(), 1u);
    // Left as the first display made it.
    EXPECT_EQ(recordOf(left)->displayID(), left);
}

// All four parties share the serial 123456, so by serial alone either display could claim either
// record. Once the first display holds `mine`, the second has to take `other`, and must not treat
// the two records as duplicates to merge.
TEST_F(DisplayRecognitionTest, ALaterDisplayNeverMergesAwayTheRecordAnEarlierOneHolds) {
    // Two displays with one serial number; the second's stored record lies
    // first in the store, and neither stored frame lines up with it.
    const auto first = connect({0, 0, 1920, 1080}, 123456, "11111111-0000-4000-8000-000000000001", "A");
    const auto second = connect({1920, 0, 1920, 1080}, 123456, "22222222-0000-4000-8000-000000000002", "B");
    const Record other = insertRecord("{{5000, 5000}, {1920, 1080}}", "{1920, 1080}", 1552, 41268, "123456",
                                      "99999999-0000-4000-8000-000000000009", "Z");
    const Record mine = insertRecord("{{0, 0}, {1920, 1080}}", "{1920, 1080}", 1552, 41268, "123456",
                                     "11111111-0000-4000-8000-000000000001", "A");
    areaOn(mine);
    recognise();
    EXPECT_EQ(recordOf(first), mine);
    EXPECT_FALSE(mine->isDeleted());
    // The area is the user data at stake: merging `mine` away would have moved it to the other
    // display.
    EXPECT_EQ(mine->displayedDragPoints().size(), 1u);
    EXPECT_EQ(recordOf(second), other);
    // Both lists are checked, since each keeps its own pointers and either could be left with a
    // deleted record.
    for (const auto& wc : center->dragPointWCs) EXPECT_FALSE(wc->coreDataDisplay()->isDeleted());
    for (const auto& r : center->currentlyConnectedDisplays) EXPECT_FALSE(r->isDeleted());
}

// A second display of the known one's model and name, listed before it: the
// known display keeps its record and Snap Areas, and the newcomer is
// remembered anew, in this launch and the next.
TEST_F(DisplayRecognitionTest, ALookAlikeListedFirstNeverTakesTheRecordOfAConnectedDisplay) {
    const std::string knownUUID = "4C2E9A10-7B1D-4F3A-9E55-0A1B2C3D4E01";
    // The serial is 0 for both, and vendor, model, name and resolution agree, so the UUID is the
    // identifying field that tells them apart. Matching strictly in listing order would let this
    // display take the stored record by its name.
    const auto newcomer = connect({0, 0, 1920, 1080}, 0, "7D0F3B22-1C4E-4A6B-8F70-1B2C3D4E5F60", "Studio");
    const auto known = connect({1920, 0, 1920, 1080}, 0, knownUUID, "Studio");
    areaOn(insertRecord("{{1920, 0}, {1920, 1080}}", "{1920, 1080}", 1552, 41268, "0", knownUUID, "Studio"));
    delegate->saveAction(nullptr);

    // The first pass starts with a record for the known display only; the second starts with both
    // saved. The count has to be two each time, so the newcomer is added once and then found
    // again.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        recognise();
        const Record mine = recordOf(known), theirs = recordOf(newcomer);
        ASSERT_TRUE(mine && theirs);
        EXPECT_NE(mine, theirs);
        EXPECT_EQ(mine->displayUUID(), knownUUID);
        EXPECT_EQ(mine->displayedDragPoints().size(), 1u);
        EXPECT_TRUE(theirs->displayedDragPoints().empty());
        // The controllers keep the order the system lists the displays in.
        ASSERT_EQ(center->dragPointWCs.size(), 2u);
        // Whichever display is matched first, the newcomer keeps its place at the front.
        EXPECT_EQ(center->dragPointWCs[0]->displayID(), newcomer);
        EXPECT_EQ(records().size(), 2u);
        // Without this save the next pass would not find the newcomer's record and would test the
        // first launch twice.
        delegate->saveAction(nullptr);
        center.reset();
        relaunch();
    }
}

// Calls the matching directly with displays made by hand. The connected display is only there so
// that a center exists.
TEST_F(DisplayRecognitionTest, TheStagesOfMatching) {
    connect({0, 0, 1440, 900});
    recognise();
    const std::string res = "{1440, 900}";
    // `stored` fills the store for one case. A null result means that what it inserted is a decoy,
    // and the display must get a new record instead.
    struct Case {
        const char* name;
        std::function<Record(DisplayRecognitionTest&)> stored; // the record that should be found, or null
        QLNDisplay display;
    };
    // Builds a display that exists only as a description. Its resolution is taken from the frame,
    // and the id 42 lets the loop see that a match writes the id to the record.
    auto display = [](std::optional<std::string> uuid, std::optional<std::string> name, std::int64_t serial,
                      std::int64_t vendor, std::int64_t model, ns::Rect frame) {
        QLNDisplay d;
        d.displayID = 42;
        d.displayUUID = std::move(uuid);
        d.displayName = std::move(name);
        d.serialNumber = serial;
        d.vendorID = vendor;
        d.modelNumber = model;
        d.screenFrame = frame;
        d.resolution = frame.size;
        return d;
    };
    const ns::Rect at{{-1440, 300}, {1440, 900}};
    // The frame rule wants one shared coordinate and a limited distance along the other. From (0,
    // 0), an origin of (1400, 0) passes, (1440, 0) is too far, and (10, 10) shares neither
    // coordinate. A record at (-1440, 0) matches `at`, having the same x and lying 300 apart in y.
    // Decoys for the other stages sit at (9, 9), which shares no coordinate with `at`, so a frame
    // cannot match them by accident. Serials count from four digits: 1234 is compared, 123 is not.
    const std::vector<Case> cases = {
        {"serial of 4 digits",
         [&](auto&) { return insertRecord("{{9, 9}, {1440, 900}}", res, 0, 0, "1234"); },
         display(std::nullopt, std::nullopt, 1234, 0, 0, at)},
        {"serial of 3 digits skips the stage",
         [&](auto&) { insertRecord("{{9, 9}, {1440, 900}}", res, 0, 0, "123"); return Record(); },
         display(std::nullopt, std::nullopt, 123, 0, 0, at)},
        {"serial 0 skips the stage",
         [&](auto&) { insertRecord("{{9, 9}, {1440, 900}}", res, 0, 0, "0"); return Record(); },
         display(std::nullopt, std::nullopt, 0, 0, 0, at)},
        {"vendor and model with the frame rule",
         [&](auto&) { return insertRecord("{{-1440, 0}, {1440, 900}}", res, 7, 8); },
         display(std::nullopt, std::nullopt, 0, 7, 8, at)},
        {"vendor 0 skips the stage",
         [&](auto&) { insertRecord("{{-1440, 0}, {1440, 900}}", res, 0, 8); return Record(); },
         display(std::nullopt, std::nullopt, 0, 0, 8, at)},
        {"frame rule: 1400 apart on one row passes",
         [&](auto&) { return insertRecord("{{0, 0}, {1440, 900}}", res, 7, 8); },
         display(std::nullopt, std::nullopt, 0, 7, 8, {{1400, 0}, {1440, 900}})},
        {"frame rule: 1440 apart fails",
         [&](auto&) { insertRecord("{{0, 0}, {1440, 900}}", res, 7, 8); return Record(); },
         display(std::nullopt, std::nullopt, 0, 7, 8, {{1440, 0}, {1440, 900}})},
        {"frame rule: a stored frame far away on the same row fails",
         [&](auto&) { insertRecord("{{-6000, 300}, {1440, 900}}", res, 7, 8); return Record(); },
         display(std::nullopt, std::nullopt, 0, 7, 8, at)},
        {"frame rule: both x and y differ fails",
         [&](auto&) { insertRecord("{{0, 0}, {1440, 900}}", res, 7, 8); return Record(); },
         display(std::nullopt, std::nullopt, 0, 7, 8, {{10, 10}, {1440, 900}})},
        {"the exact frame",
         [&](auto&) { return insertRecord("{{-1440, 300}, {1440, 900}}", res); },
         display(std::nullopt, std::nullopt, 0, 0, 0, at)},
        {"a name is matched as it stands, not as a pattern",
         [&](auto&) { insertRecord("{{9, 9}, {1440, 900}}", res, 0, 0, "0", std::nullopt, "Studio"); return Record(); },
         display(std::nullopt, "S*", 0, 0, 0, at)},
        {"a UUID is matched as it stands, not as a pattern",
         [&](auto&) { insertRecord("{{9, 9}, {1440, 900}}", res, 0, 0, "0", "ABC"); return Record(); },
         display("A?C", std::nullopt, 0, 0, 0, at)},
        {"the same name",
         [&](auto&) { return insertRecord("{{9, 9}, {1440, 900}}", res, 0, 0, "0", std::nullopt, "S*"); },
         display(std::nullopt, "S*", 0, 0, 0, at)},
        {"the UUID needs the resolution too",
         [&](auto&) { insertRecord("{{9, 9}, {1920, 1080}}", "{1920, 1080}", 0, 0, "0", "ABC"); return Record(); },
         display("ABC", std::nullopt, 0, 0, 0, at)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the connected display's own record and what the previous case left, as either
        // could match in place of the intended one. The loop runs over a fetched vector, so
        // deleting does not disturb it.
        for (auto& r : records()) context().deleteObject(r);
        const Record expected = c.stored(*this);
        // Counted after the case has stored its record, so a decoy is included: one before, two
        // after when a new record is made.
        const size_t before = records().size();
        const Record found = center->findCoreDataDisplayForDisplay(c.display);
        ASSERT_TRUE(found);
        if (expected) {
            EXPECT_EQ(found, expected);
            // A match also refreshes the record: one stored at (9, 9) now has the display's frame.
            EXPECT_EQ(found->screenFrame(), ns::stringFromRect(c.display.screenFrame));
            EXPECT_EQ(found->displayID(), 42);
        } else {
            EXPECT_EQ(records().size(), before + 1) << "a new record";
        }
    }
}

TEST_F(DisplayRecognitionTest, PickingAmongRecordsOfOneUUIDPrefersTheFrameThenTheNearestOrigin) {
    connect({0, 0, 1440, 900});
    recognise();
    const std::string res = "{1440, 900}";
    // Inserted first although it is the worst choice, so simply taking the first match would fail
    // the test.
    const Record far = insertRecord("{{3000, 0}, {1440, 900}}", res, 0, 0, "0", "ABC");
    const Record near = insertRecord("{{100, 0}, {1440, 900}}", res, 0, 0, "0", "ABC");
    const Record exact = insertRecord("{{500, 0}, {1440, 900}}", res, 0, 0, "0", "ABC");
    QLNDisplay d;
    d.displayUUID = "ABC";
    d.resolution = {1440, 900};
    d.screenFrame = {{500, 0}, {1440, 900}};
    EXPECT_EQ(center->findCoreDataDisplayForDisplay(d), exact);
    d.screenFrame = {{0, 0}, {1440, 900}};
    // Takes the exact match away. Seen from a display at (0, 0) the origins are now 3000, 100 and
    // 700 away, and the one at 100 wins.
    exact->setScreenFrame("{{700, 0}, {1440, 900}}");
    EXPECT_EQ(center->findCoreDataDisplayForDisplay(d), near);
    EXPECT_FALSE(far->isDeleted());
    // The connected display's record and the three inserted here. Sharing a UUID is no reason to
    // merge records whose frames differ.
    EXPECT_EQ(records().size(), 4u); // nothing merged, nothing new
}

TEST_F(DisplayRecognitionTest, AFailingDisplayListFallsBackToTheScreens) {
    const auto a = connect({0, 0, 1440, 900});
    const auto b = connect({1440, 0, 1920, 1080}, 77777);
    // Set before recognise(), so the center never gets a list and has to work from the screens.
    // Order, ids and the main flag must come out the same as from the list.
    desk().setDisplayListFails(true);
    ns::clearLog();
    recognise();
    ASSERT_EQ(center->dragPointWCs.size(), 2u);
    EXPECT_EQ(center->dragPointWCs[0]->correspondingDisplay()->displayID, a);
    EXPECT_TRUE(center->dragPointWCs[0]->correspondingDisplay()->isMain);
    EXPECT_EQ(center->dragPointWCs[1]->correspondingDisplay()->displayID, b);
    EXPECT_FALSE(center->dragPointWCs[1]->correspondingDisplay()->isMain);
    EXPECT_TRUE(recordOf(a) && recordOf(b));
    // Falling back counts as normal operation: with screens to work from, no error is logged.
    EXPECT_FALSE(ns::logContains("Error while getting available displays"));
}

TEST_F(DisplayRecognitionTest, WithoutAStoreTheScreensGoWithoutSnapAreas) {
    connect({0, 0, 1440, 900});
    // An output stream creates a file but not its folder, so the folder has to be there first.
    std::filesystem::create_directories(folder());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // garbage is on disk before recognition starts.
    std::ofstream(storeFile()) << "garbage";
    delegate->failMoves = true;
    recognise();
    ASSERT_EQ(center->dragPointWCs.size(), 1u);
    // The controller is made all the same and its record is null, so code going through
    // dragPointWCs cannot count on a record being there.
    EXPECT_FALSE(center->dragPointWCs[0]->coreDataDisplay());
}

TEST_F(DisplayRecognitionTest, ConnectingADisplayMakesTheControllersAgainAfterTheEvent) {
    connect({0, 0, 1440, 900});
    recognise();
    // A copy, which also keeps the old controllers alive. A new one therefore cannot land on a
    // freed address and compare equal below.
    const auto before = center->dragPointWCs;
    const auto id = connect({1440, 0, 1920, 1080}, 55555);
    EXPECT_EQ(center->dragPointWCs, before);
    settle();
    ASSERT_EQ(center->dragPointWCs.size(), 2u);
    // The controller of the unchanged display is replaced as well, so controller pointers must not
    // be kept across a display change.
    EXPECT_NE(center->dragPointWCs[0], before[0]);
    EXPECT_TRUE(recordOf(id));
    EXPECT_EQ(center->currentlyConnectedDisplays.size(), 2u);
}

TEST_F(DisplayRecognitionTest, ConversionsGoBetweenGlobalAndDisplayWindowCoordinates) {
    const auto main = connect({0, 0, 1440, 900});
    const auto right = connect({1920, 0, 1920, 1080});
    const auto above = connect({0, -1080, 1920, 1080});
    recognise();
    std::shared_ptr<QLNDragPointWindowController> rightWC, mainWC, aboveWC;
    // Looked up by id, so the test does not depend on the order in which the displays are listed.
    for (const auto& wc : center->dragPointWCs) {
        if (wc->displayID() == right) rightWC = wc;
        if (wc->displayID() == main) mainWC = wc;
        if (wc->displayID() == above) aboveWC = wc;
    }
    // A stored (100, 100, 400, 300) on the display right of the main one at
    // x 1920 comes back at global x 2020.
    const ns::Rect back = rightWC->convertBack({{100, 100}, {400, 300}});
    // 1920 for the display's left edge plus 100 within it. The vertical direction is covered by
    // the round trip below.
    EXPECT_EQ(back.origin.x, 2020);
    for (const auto& wc : {mainWC, rightWC, aboveWC}) {
        // Lies 30 points in from the left edge of each display. Converting there and back must
        // return it unchanged, including for the display whose origin has a negative y.
        const ns::Rect global = {{wc->correspondingDisplay()->screenFrame.origin.x + 30, 40}, {200, 100}};
        EXPECT_EQ(wc->convertBack(wc->convertForScreen(global)), global);
    }
    // The main display's window lies at the origin: (0, 0) stored is its
    // bottom-left corner.
    EXPECT_EQ(mainWC->convertBack({{0, 0}, {100, 50}}), (ns::Rect{{0, 850}, {100, 50}}));
}

} // namespace
