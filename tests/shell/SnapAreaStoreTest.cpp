/*
 * Tests how the application delegate opens, backs up, moves aside and saves the file of snap
 * areas, and how their shortcuts are registered. Asking the delegate for its context or
 * coordinator is what opens the store, so the order of such calls matters in many tests. Files are
 * written and read raw in a temporary home, which lets a test plant a broken store and prove that
 * no byte was lost. relaunch() stands for the next start of the program, and alerts collect in the
 * simulated user. Some alerts come after the current event, so tests turn the run loop before
 * counting them.
 */
#include "platform/appkit/Alert.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointApp.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "shell/input/PTHotKey.h"
#include "shell/input/PTHotKeyCenter.h"
#include "shell/input/QLNHotKeyRegistrator.h"
#include "tests/support/RawFile.h"
#include "tests/support/SnapAreaStoreFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Empty until a backup has recorded the version it was made for.
std::optional<std::string> storedVersion() { return ns::UserDefaults::standard().stringForKey("version"); }

class SnapAreaStoreTest : public test::SnapAreaStoreFixture {
protected:
    // Inserts an area and leaves it unsaved. The title ends up as text in the store file, where a
    // test can search for it.
    std::shared_ptr<QLNDragPoint> addArea(const std::string& title = "a") {
        auto area = context().insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
        area->setCustom1(title);
        return area;
    }
    // The folder replaced by a file: nothing can be written there.
    void makeFolderUnwritable() {
        // The rename throws if the folder does not exist, so a test makes it first, by a save or
        // directly. What it held stays readable under "kept".
        fs::rename(folder(), home->path() / "kept");
        test::writeRawFile(folder(), "not a folder");
    }
};

TEST_F(SnapAreaStoreTest, TheFirstRunMakesTheFileAtTheFirstSaveAndTheBackupAtTheNextOpening) {
    EXPECT_EQ(delegate->applicationSupportDirectory(), folder().string());
    ASSERT_TRUE(delegate->managedObjectContext());
    EXPECT_TRUE(ns::logContains("file not available"));
    EXPECT_FALSE(storedVersion());
    EXPECT_FALSE(fs::exists(storeFile()));
    // Every further coordinator call tries again, and still finds no file.
    ns::clearLog();
    delegate->persistentStoreCoordinator();
    EXPECT_TRUE(ns::logContains("file not available"));

    addArea();
    delegate->saveAction(nullptr);
    ASSERT_TRUE(fs::exists(storeFile()));
    // The save wrote the file but no backup. This call finds the file, and since no version is
    // stored, 1.0 counts as newer: the copy is made and the version recorded.
    delegate->persistentStoreCoordinator();
    EXPECT_EQ(storedVersion(), "1.0");
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"storedata", "storedata.oldVersionBackup1.0"}));
    EXPECT_EQ(test::readRawFile(folder() / "storedata.oldVersionBackup1.0"), test::readRawFile(storeFile()));
}

TEST_F(SnapAreaStoreTest, VersionsCompareComponentByComponent) {
    struct Case {
        const char* bundle;
        const char* stored;
        bool newer;
    };
    // Components are compared as numbers from the left, and an absent one counts as 0. For 4.10
    // against 4.9 the fours are equal and 10 > 9 decides; 4.5 against 4.5.0 ends equal, so it is
    // not newer.
    for (const Case& c : std::vector<Case>{
             {"4.10", "4.9", true},   // not 4.1 against 4.9
             {"4.9", "4.10", false},
             {"4.5.1", "4.5", true},
             {"4.5", "4.5.0", false},
             {"4.5", "4.5", false},
             {"1.0", "", true},       // no stored version counts as 0
             {"0", "", false},
             {"5", "4.99.99", true},
             {"4.5b2", "4.5", false}, // what follows the numbers plays no part
             {"", "1.0", false},
         }) {
        EXPECT_EQ(QuillaneAppDelegate::isNewerVersion(c.bundle, c.stored), c.newer) << c.bundle << " vs " << c.stored;
    }

    // And the backup follows: 4.10 after 4.9 makes one.
    test::writeRawFile(storeFile(), "any bytes");
    ns::UserDefaults::standard().setObject_forKey(ns::Value("4.9"), "version");
    // The first string is the one that names the backup and is recorded as the version.
    desk().setBundleVersion("4.10", "410");
    delegate->backupOldDatabase();
    EXPECT_EQ(storedVersion(), "4.10");
    EXPECT_EQ(test::readRawFile(folder() / "storedata.oldVersionBackup4.10"), "any bytes");
}

TEST_F(SnapAreaStoreTest, AnExistingBackupIsNeverReplacedAndTheVersionWaits) {
    test::writeRawFile(storeFile(), "current");
    test::writeRawFile(folder() / "storedata.oldVersionBackup1.0", "older backup");
    delegate->backupOldDatabase();
    EXPECT_EQ(test::readRawFile(folder() / "storedata.oldVersionBackup1.0"), "older backup");
    // The version is left unrecorded, so this backup still counts as due at the next opening.
    EXPECT_FALSE(storedVersion());
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"storedata", "storedata.oldVersionBackup1.0"}));
}

TEST_F(SnapAreaStoreTest, ACorruptStoreIsMovedAsideOnceAndAnEmptyOneOpens) {
    test::writeRawFile(storeFile(), "<store>not what it seems");
    // The same version as the running bundle's, so no backup is made and the listing below holds
    // the moved file alone.
    ns::UserDefaults::standard().setObject_forKey(ns::Value("1.0"), "version");
    // The call that moves the file aside still returns no context; an empty store is opened by a
    // later one.
    EXPECT_FALSE(delegate->managedObjectContext());
    // The context presents the store error.
    const auto alerts = desk().user().shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_THAT(alerts[0].title, HasSubstr("Failed to initialize the Snap Area store."));
    EXPECT_EQ(alerts[0].message, "There was an error building up the data file.");
    // The file went aside under a UUID name, whole; no corrupt-store alert,
    // since the retry found no file in the way.
    const auto names = folderContents();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(ns::UUID::fromString(names[0])) << names[0];
    EXPECT_EQ(test::readRawFile(folder() / names[0]), "<store>not what it seems");
    // Gives an alert put off until after the event its chance to show. The count must stay at one.
    ns::RunLoop::main().runFor(0);
    EXPECT_EQ(desk().user().shownAlerts().size(), 1u);

    // A second failure in the same process is not moved aside again: the
    // file stays where it is and nothing is written over it.
    test::writeRawFile(storeFile(), "broken again");
    EXPECT_FALSE(delegate->managedObjectContext());
    // The file moved aside earlier and the new broken one, still under its own name.
    EXPECT_EQ(folderContents().size(), 2u);
    EXPECT_EQ(test::readRawFile(storeFile()), "broken again");

    // Without a file in the way the next use opens an empty store.
    fs::remove(storeFile());
    ASSERT_TRUE(delegate->managedObjectContext());
    EXPECT_EQ(context().countForFetchRequest(QLNDragPoint::fetchRequest()), 0u);
}

// A file that cannot be read says nothing of its content: it stays where it
// is, under its own name, for a launch that can read it.
TEST_F(SnapAreaStoreTest, AStoreThatCannotBeReadIsLeftWhereItIs) {
    // A folder in the file's place opens but cannot be read.
    fs::create_directories(storeFile());
    // Content that must still be there afterwards, to show that the folder was neither emptied nor
    // replaced.
    test::writeRawFile(storeFile() / "inside", "kept");
    EXPECT_FALSE(delegate->managedObjectContext());
    EXPECT_TRUE(ns::logContains("it could not be read"));
    // Under its own name, where a corrupt file would have been given a UUID name.
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"storedata"}));
    EXPECT_EQ(test::readRawFile(storeFile() / "inside"), "kept");
    ns::RunLoop::main().runFor(0);
    const auto alerts = desk().user().shownAlerts();
    ASSERT_EQ(alerts.size(), 1u) << "the store error, and no corrupt-store alert";
    EXPECT_THAT(alerts[0].title, HasSubstr("Failed to initialize the Snap Area store."));
}

// Every part of the program that asks for the store while it cannot open
// would otherwise show the same modal alert again.
TEST_F(SnapAreaStoreTest, AStoreThatCannotOpenIsReportedOncePerLaunch) {
    // Needed by the rename in makeFolderUnwritable, as no save has made the folder yet.
    fs::create_directories(folder());
    makeFolderUnwritable();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(delegate->managedObjectContext());
    // Saving asks for the store as well, and it must not bring a second alert.
    delegate->saveAction(nullptr);
    EXPECT_EQ(desk().user().shownAlerts().size(), 1u);
    relaunch();
    EXPECT_FALSE(delegate->managedObjectContext());
    // The simulated user's list runs on across the relaunch, so two means one alert for each
    // launch.
    EXPECT_EQ(desk().user().shownAlerts().size(), 2u) << "the next launch tells again";
}

TEST_F(SnapAreaStoreTest, WithoutTheUsersOwnFolderThereIsNoStoreAtAll) {
    // Nothing can be made under the home: no Application Support folder.
    fs::remove_all(home->path() / ".local");
    // The store's folder lies below .local, so a plain file of that name keeps the whole path from
    // being made.
    test::writeRawFile(home->path() / ".local", "not a folder");
    const fs::path shared = fs::temp_directory_path() / "Quillane";
    // The folder may exist on the machine already, so the test compares before and after instead
    // of expecting it to be absent.
    const bool sharedBefore = fs::exists(shared);
    EXPECT_EQ(delegate->applicationSupportDirectory(), "");
    EXPECT_FALSE(delegate->managedObjectContext());
    EXPECT_FALSE(delegate->persistentStoreCoordinator());
    EXPECT_TRUE(ns::logContains("Failed to create App Support directory"));
    EXPECT_EQ(fs::exists(shared), sharedBefore) << "nothing is made in the shared temporary folder";
    // One alert for the launch, although both the context and the coordinator were asked for.
    EXPECT_EQ(desk().user().shownAlerts().size(), 1u);
}

// The alerts send the user to the folder that holds the store and its
// backups on this system.
TEST_F(SnapAreaStoreTest, TheAlertsNameTheStoresRealFolder) {
    test::writeRawFile(storeFile(), "garbage");
    delegate->copyOnMove = true;
    EXPECT_FALSE(delegate->managedObjectContext());
    // The corrupt-store alert, read below as the last one, is not shown until the run loop turns.
    ns::RunLoop::main().runFor(0);
    const auto alerts = desk().user().shownAlerts();
    ASSERT_GE(alerts.size(), 2u);
    const std::string shown = "~/.local/share/Quillane";
    // The display form ends in a slash. The store error names the folder without it, the
    // corrupt-store alert with it.
    EXPECT_EQ(delegate->storeFolderForDisplay(), shown + "/");
    EXPECT_THAT(alerts[0].title, HasSubstr("go to " + shown + " and restore"));
    EXPECT_THAT(alerts.back().message, HasSubstr("has been created in " + shown + "/."));
    // Library is where macOS programs keep such files. The store is elsewhere here, so naming it
    // would send the user to the wrong place.
    for (const auto& alert : alerts) {
        EXPECT_THAT(alert.title, ::testing::Not(HasSubstr("Library")));
        EXPECT_THAT(alert.message, ::testing::Not(HasSubstr("Library")));
    }
}

TEST_F(SnapAreaStoreTest, TheCorruptStoreAlertSpeaksOfABackupOnlyWhenOneWasMade) {
    test::writeRawFile(storeFile(), "garbage");
    // Makes moving the file aside fail. It then stays in the way of the retry, which is what
    // brings up the corrupt-store alert.
    delegate->failMoves = true;
    EXPECT_FALSE(delegate->managedObjectContext());
    EXPECT_TRUE(ns::logContains("Error: Operation not permitted"));
    ns::RunLoop::main().runFor(0);
    const auto alerts = desk().user().shownAlerts();
    ASSERT_EQ(alerts.size(), 2u); // the store error, then the corrupt-store alert after the event
    EXPECT_EQ(alerts[1].title, "An Error Occured");
    EXPECT_THAT(alerts[1].message, HasSubstr("seems to be corrupted or incompatible"));
    EXPECT_THAT(alerts[1].message, HasSubstr("no backup of it was made"));
    EXPECT_THAT(alerts[1].message, ::testing::Not(HasSubstr("A backup of your configuration has been created")));
    // Nothing was written over the user's file.
    EXPECT_EQ(test::readRawFile(storeFile()), "garbage");
    // A second use in the same launch fails too, and again it must not touch the file.
    EXPECT_FALSE(delegate->managedObjectContext());
    EXPECT_EQ(test::readRawFile(storeFile()), "garbage");
}

TEST_F(SnapAreaStoreTest, AStoreOfANewerModelIsKeptAsideNotRead) {
    {
        addArea("kept");
        delegate->saveAction(nullptr);
    }
    std::string text = test::readRawFile(storeFile());
    const std::string entity = "<entity name=\"QLNDragPoint\">";
    // Declares an attribute that this model does not have, as a later model's file would. If the
    // entity's tag were not in the text, find would return npos and replace would throw, so the
    // test cannot pass on an unchanged file.
    text.replace(text.find(entity), entity.size(), entity + "<attribute name=\"futureField\" type=\"string\"/>");
    test::writeRawFile(storeFile(), text);
    // A fresh delegate has to read the edited file; the earlier one already holds an open store.
    relaunch();
    EXPECT_FALSE(delegate->managedObjectContext());
    // The folder can hold other files, such as a version backup, so the search goes by the UUID
    // name and then wants the edited text byte for byte.
    bool keptAside = false;
    for (const auto& name : folderContents())
        if (ns::UUID::fromString(name)) keptAside = test::readRawFile(folder() / name) == text;
    EXPECT_TRUE(keptAside);
}

TEST_F(SnapAreaStoreTest, EveryAttributeAndRelationSurvivesARelaunch) {
    // Holds a zero byte and 255, which would be cut short or spoilt if the data were stored as
    // plain text.
    const ns::Data label{1, 2, 3, 0, 255};
    // Only this string crosses the relaunch. The objects and the context reference stay in the
    // block, because they belong to the session that ends.
    std::string areaURI;
    {
        auto& c = context();
        auto sits = c.insertNewObject<QLNCDisplay>(QLNCDisplay::kEntityName);
        auto snaps = c.insertNewObject<QLNCDisplay>(QLNCDisplay::kEntityName);
        sits->setDisplayID(69733382);
        sits->setVendor(1552);
        sits->setModel(41268);
        sits->setSerialNumber("4251086178");
        sits->setResolution("{1440, 900}");
        sits->setScreenFrame("{{0, 0}, {1440, 900}}");
        sits->setScreenSize("{286.6, 179.1}");
        sits->setBuiltIn(true);
        sits->setMainDisplay(true);
        sits->setDisplayName("Built-in Display");
        sits->setDisplayUUID("4C2E9A10-7B1D-4F3A-9E55-0A1B2C3D4E01");
        auto area = c.insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
        area->setUuid("0F8AB2E6-1B53-4C3B-8B29-3B2F1C9D1E77");
        area->setDragPointFrame("{{10, 20}, {300, 200.5}}");
        area->setPreviewFrame("{{0, 0}, {960, 1080}}");
        area->setDragPointColor("113.220000, 189.465000, 220.065000, 104.550000");
        area->setPreviewBorderWidth(2);
        area->setRoundness(15);
        area->setAnimationDuration(0.3f);
        area->setPictogramSize(0.7f);
        area->setPictogramDistanceFromLeft(0.1f);
        area->setShowPictogram(true);
        area->setDashedBorder(false);
        area->setNeedsCmd(true);
        area->setCustom1("Mail");
        area->setCustom2("2001 trigger name");
        area->setLabel(label);
        area->setSitsOnDisplay(sits);
        area->setSnapsToDisplay(snaps);
        auto app = c.insertNewObject<QLNDragPointApp>(QLNDragPointApp::kEntityName);
        app->setName("Mail");
        app->setBundleIdentifier("/Applications/Mail.app");
        area->addBelongsToAppsObject(app);
        // Taken before the save and looked up after the relaunch, so the identifier given at
        // insertion must be the one written to the file.
        areaURI = area->objectID().URIRepresentation();
        delegate->saveAction(nullptr);
        EXPECT_FALSE(c.hasChanges());
    }
    relaunch();
    auto coordinator = delegate->persistentStoreCoordinator();
    ASSERT_TRUE(coordinator);
    const auto id = coordinator->managedObjectIDForURIRepresentation(areaURI);
    ASSERT_TRUE(id);
    // objectWithID gives the base type. The cast checks that the loaded object is really an area.
    auto area = std::dynamic_pointer_cast<QLNDragPoint>(context().objectWithID(*id));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->dragPointFrame(), "{{10, 20}, {300, 200.5}}");
    EXPECT_EQ(area->previewBorderWidth(), 2);
    // Compared exactly, so writing the number out as text must not lose any of its single
    // precision.
    EXPECT_EQ(area->animationDuration(), 0.3f);
    EXPECT_EQ(area->pictogramDistanceFromLeft(), 0.1f);
    EXPECT_EQ(area->showPictogram(), true);
    EXPECT_EQ(area->dashedBorder(), false);
    EXPECT_FALSE(area->invisible()); // never set
    EXPECT_EQ(area->needsCmd(), true);
    EXPECT_EQ(area->custom2(), "2001 trigger name");
    EXPECT_EQ(area->label(), label);
    ASSERT_TRUE(area->uniqueIdentifier());
    auto sits = area->sitsOnDisplay();
    ASSERT_TRUE(sits);
    EXPECT_EQ(sits->displayID(), 69733382);
    EXPECT_EQ(sits->serialNumber(), "4251086178");
    EXPECT_EQ(sits->builtIn(), true);
    EXPECT_EQ(sits->displayUUID(), "4C2E9A10-7B1D-4F3A-9E55-0A1B2C3D4E01");
    // The area's side was the one set before the save. The display lists the area through the
    // inverse relation, and as the very same object, since the pointers are compared.
    EXPECT_EQ(sits->displayedDragPoints(), (std::vector<std::shared_ptr<QLNDragPoint>>{area}));
    ASSERT_TRUE(area->snapsToDisplay());
    EXPECT_EQ(area->snapsToDisplay()->snappedDragPoints().size(), 1u);
    ASSERT_EQ(area->belongsToApps().size(), 1u);
    EXPECT_EQ(area->belongsToApps()[0]->bundleIdentifier(), "/Applications/Mail.app");
    // The inverse again: the area was given the app, and the app now knows the area.
    EXPECT_EQ(area->belongsToApps()[0]->dragPoints().size(), 1u);
    // The abstract base entity fetches all of them.
    cd::FetchRequest all = cd::FetchRequest::fetchRequestWithEntityName("MVLBaseEntity");
    // One area, one app and two displays.
    EXPECT_EQ(context().countForFetchRequest(all), 4u);

    // An identifier of another store, or of a deleted area, names nothing.
    const auto parts = id->parts();
    // The key is the real one and the store's UUID is a fresh one, so the store part must be what
    // rejects it.
    EXPECT_FALSE(coordinator->managedObjectIDForURIRepresentation("x-coredata://" + ns::UUID().uuidString() +
                                                                  "/QLNDragPoint/p" + parts->key));
    context().deleteObject(area);
    delegate->saveAction(nullptr);
    // Makes the lookup go to the file, so that an object still held in memory cannot answer it.
    relaunch();
    EXPECT_FALSE(context().objectWithID(cd::ManagedObjectID(areaURI)));
}

TEST_F(SnapAreaStoreTest, AnInsertedObjectGetsAUniqueIdentifierUnlessItHasOne) {
    auto area = addArea();
    const auto first = area->uniqueIdentifier();
    ASSERT_TRUE(first);
    EXPECT_TRUE(ns::UUID::fromString(*first));
    EXPECT_EQ(ns::UUID::fromString(*first)->uuidString(), *first); // upper case
    // A second call finds an identifier and must leave it alone, as other records may already
    // refer to it.
    area->awakeFromInsert();
    EXPECT_EQ(area->uniqueIdentifier(), first);
    // An empty string counts as having none, so the next call makes a new one.
    area->setUniqueIdentifier("");
    area->awakeFromInsert();
    EXPECT_NE(area->uniqueIdentifier(), first);
    EXPECT_FALSE(area->uniqueIdentifier()->empty());
    EXPECT_NE(addArea()->uniqueIdentifier(), area->uniqueIdentifier());
}

TEST_F(SnapAreaStoreTest, QuittingSavesOrAsks) {
    using Reply = ns::ApplicationTerminateReply;
    // Before the store was ever used: nothing is saved, nothing opened.
    EXPECT_EQ(delegate->applicationShouldTerminate(nullptr), Reply::TerminateNow);
    EXPECT_FALSE(delegate->hasManagedObjectContext());
    EXPECT_FALSE(fs::exists(folder()));

    // No changes: at once. Changes: saved, then at once.
    context();
    EXPECT_EQ(delegate->applicationShouldTerminate(nullptr), Reply::TerminateNow);
    EXPECT_FALSE(fs::exists(storeFile()));
    addArea("saved at quit");
    EXPECT_EQ(delegate->applicationShouldTerminate(nullptr), Reply::TerminateNow);
    EXPECT_THAT(test::readRawFile(storeFile()), HasSubstr("saved at quit"));

    // An editor that cannot finish: the quit is cancelled.
    const auto editor = context().registerEditor([] { return false; });
    addArea("typing");
    EXPECT_EQ(delegate->applicationShouldTerminate(nullptr), Reply::TerminateCancel);
    // Otherwise this editor would go on cancelling the quits that follow, before their save is
    // tried.
    context().unregisterEditor(editor);

    // A save that fails: the error is presented, then the user is asked.
    makeFolderUnwritable();
    struct Case {
        const char* answer;
        Reply reply;
    };
    for (const Case& c : {Case{"Cancel", Reply::TerminateCancel}, Case{"Quit anyway", Reply::TerminateNow}}) {
        // Clears the previous row's alerts, so that the indexes below start from this row's own.
        desk().user().forget();
        // The answers are used in order: "OK" closes the save error, and the row's own answer goes
        // to the question about quitting.
        desk().user().scriptAlertAnswer("OK");
        desk().user().scriptAlertAnswer(c.answer);
        EXPECT_EQ(delegate->applicationShouldTerminate(nullptr), c.reply) << c.answer;
        const auto alerts = desk().user().shownAlerts();
        ASSERT_EQ(alerts.size(), 2u);
        EXPECT_EQ(alerts[0].title, "The store file could not be saved.");
        EXPECT_EQ(alerts[1].title, "Could not save changes while quitting.  Quit anyway?");
        EXPECT_EQ(alerts[1].message, "Quitting now will lose any changes you have made since the last successful save");
        EXPECT_EQ(alerts[1].buttons, (std::vector<std::string>{"Quit anyway", "Cancel"}));
        // A failed save drops nothing, whichever answer is given. That also leaves the next row
        // changes to fail on.
        EXPECT_TRUE(context().hasChanges());
    }
    // The last good file is where it was.
    EXPECT_THAT(test::readRawFile(home->path() / "kept/storedata"), HasSubstr("saved at quit"));
}

TEST_F(SnapAreaStoreTest, AFailedSaveActionIsPresentedAndKeepsTheChanges) {
    addArea("first");
    // A good save first: it shows that success is silent, and it creates the folder that
    // makeFolderUnwritable renames.
    delegate->saveAction(nullptr);
    EXPECT_TRUE(desk().user().shownAlerts().empty());
    addArea("second");
    makeFolderUnwritable();
    delegate->saveAction(nullptr);
    const auto alerts = desk().user().shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "The store file could not be saved.");
    EXPECT_THAT(alerts[0].message, HasSubstr("storedata"));
    EXPECT_TRUE(context().hasChanges());
    // The saved area and the one whose save failed are both still in the context, so the user can
    // try again.
    EXPECT_EQ(context().countForFetchRequest(QLNDragPoint::fetchRequest()), 2u);
}

TEST_F(SnapAreaStoreTest, TheUndoManagerIsTheContexts) {
    // Undo in a window then works on the same history as the changes to the areas, not on one of
    // its own.
    EXPECT_EQ(delegate->windowWillReturnUndoManager(nullptr), context().undoManager());
}

} // namespace

namespace {

class SnapAreaShortcutTest : public test::SnapAreaStoreFixture {
protected:
    void TearDown() override {
        // The registrator's callback captures this fixture and calls into the delegate, so it has
        // to go before the base tear-down. The snap area controllers, which hold objects of the
        // store, follow for the same reason.
        delegate->hotkeyRegistrator.reset();
        delegate->dragPointWC.reset();
        test::SnapAreaStoreFixture::TearDown();
    }

    // Lists the areas that own a shortcut in the shared centre, in the centre's order. Shortcuts
    // without an object identifier belong to something else and are passed over.
    std::vector<std::string> registeredAreas() const {
        std::vector<std::string> uris;
        for (const auto& h : PTHotKeyCenter::sharedCenter().allHotKeys())
            if (const auto& id = h->keyCombo().managedObjectID()) uris.push_back(id->URIRepresentation());
        return uris;
    }
};

TEST_F(SnapAreaShortcutTest, AnAreaShortcutIsRegisteredWhileItsDisplayIsConnected) {
    const auto first = addDisplay({0, 0, 1440, 900}, true);
    sim::DisplaySpec spec;
    spec.frame = {1440, 0, 1920, 1080};
    spec.serial = 55555;
    const auto second = desk().addDisplay(spec);
    // Made after both displays are connected, so that it has a window controller for each of them.
    delegate->dragPointWC = std::make_shared<QLNDragPointCenter>();
    std::shared_ptr<QLNCDisplay> onFirst, onSecond;
    for (const auto& wc : delegate->dragPointWC->dragPointWCs)
        (wc->displayID() == first ? onFirst : onSecond) = wc->coreDataDisplay();
    auto make = [&](const std::shared_ptr<QLNCDisplay>& display) {
        auto area = context().insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
        area->setSitsOnDisplay(display);
        return area->objectID().URIRepresentation();
    };
    const std::string a = make(onFirst), b = make(onSecond), gone = make(onFirst);
    // Deleted before the save, so the shortcut stored for it below names an area that no longer
    // exists.
    context().deleteObject(context().objectWithID(cd::ManagedObjectID(gone)));
    delegate->saveAction(nullptr);
    ns::Dictionary store;
    for (const auto& uri : {a, b, gone, std::string("x-coredata://ELSEWHERE/QLNDragPoint/pNONE")})
        store[uri] = ns::Value(ns::Dictionary{{"keyCode", ns::Value(0)}, {"modifiers", ns::Value(256)}});
    // Distinct keys, so that each registration stands on its own.
    store[b] = ns::Value(ns::Dictionary{{"keyCode", ns::Value(1)}, {"modifiers", ns::Value(256)}});
    // Stored before the registrator is made, as its shortcuts are expected to be in place right
    // after construction.
    ns::UserDefaults::standard().setObject_forKey(ns::Value(store), "registeredHotkeys");

    delegate->hotkeyRegistrator = std::make_shared<QLNHotKeyRegistrator>(
        [this](const std::string& uri) { return delegate->lookUpSnapAreaShortcut(uri); });
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Sorted because the order of registration is not part of what is tested. The deleted area and
    // the one from another store are left out.
    EXPECT_EQ(sorted(registeredAreas()), sorted({a, b}));

    // The second display goes: its area's shortcut goes with the
    // re-registration that follows the display change.
    desk().removeDisplay(second);
    // The shortcuts are registered anew from the run loop some time after the display goes, not
    // within removeDisplay.
    ns::RunLoop::main().runFor(0.2);
    EXPECT_EQ(registeredAreas(), (std::vector<std::string>{a}));
}

TEST_F(SnapAreaShortcutTest, WithoutACoordinatorNoAreaShortcutOpensTheStore) {
    const auto lookup = delegate->lookUpSnapAreaShortcut("x-coredata://S/QLNDragPoint/pA");
    // The answer is to skip the shortcut. The check after it shows that the lookup did not open
    // the store to find out more.
    EXPECT_EQ(lookup.result, QLNHotKeyRegistrator::SnapAreaLookup::Result::Skip);
    EXPECT_FALSE(delegate->hasManagedObjectContext());
}

} // namespace
