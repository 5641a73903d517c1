/*
 * Runs an XML-backed object store through whole launches: objects are inserted, related and saved
 * through one context, then looked up again through a second context on the same file. The
 * fixture's open() builds a new coordinator and context at each call, so what the second context
 * knows has to come from disk. Tests of refusal damage the file, cap its size or change the model,
 * then compare the file byte for byte to show that it was left alone. The last test needs no
 * context: it parses a store from a string and serializes it again.
 */
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/coredata/PersistentStoreCoordinator.h"

#include "platform/foundation/Log.h"
#include "tests/support/RawFile.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

using namespace cd;
namespace fs = std::filesystem;

namespace {

// A small library: notes on shelves with tags, under an abstract base.
std::shared_ptr<ManagedObjectModel> libraryModel(bool withRating = true, bool withTags = true) {
    // With both flags false this is the older model of the migration test: Note has neither rating
    // nor tags, and there is no Tag entity at all.
    auto m = std::make_shared<ManagedObjectModel>();
    // The third argument makes Base abstract: it cannot be inserted, but a fetch for it finds
    // objects of the entities below it. Its uid is inherited, which is why a Note can be given
    // one.
    m->addEntity(EntityDescription("Base", {}, true)).addAttribute("uid", AttributeType::String);
    // Each use of this reference comes before the next addEntity, so nothing here depends on it
    // staying valid once the model grows.
    auto& note = m->addEntity(EntityDescription("Note", "Base"));
    note.addAttribute("title", AttributeType::String)
        .addAttribute("count", AttributeType::Integer64)
        .addAttribute("ratio", AttributeType::Float)
        .addAttribute("weight", AttributeType::Double)
        .addAttribute("flag", AttributeType::Boolean)
        .addAttribute("when", AttributeType::Date)
        .addAttribute("blob", AttributeType::Binary)
        .addRelationship({"shelf", "Shelf", false, "notes"});
    if (withRating) note.addAttribute("rating", AttributeType::Integer64);
    // The third field says whether the relationship holds many objects, the last names its
    // inverse. So shelf and notes are one to many, while tags and notes are many on both sides.
    if (withTags) note.addRelationship({"tags", "Tag", true, "notes"});
    m->addEntity(EntityDescription("Shelf", "Base"))
        .addAttribute("name", AttributeType::String)
        .addRelationship({"notes", "Note", true, "shelf"});
    // Tag must come and go with Note's tags relationship, since each names the other as
    // destination and inverse.
    if (withTags)
        m->addEntity(EntityDescription("Tag", "Base"))
            .addAttribute("name", AttributeType::String)
            .addRelationship({"notes", "Note", true, "tags"});
    return m;
}

// Both options are on. With a default StoreOptions an older file is refused, as the migration test
// checks.
constexpr StoreOptions kMigrating{true, true};

class ObjectStoreTest : public ::testing::Test {
protected:
    // The log is shared by the whole process. Without clearing it, logContains could match a
    // message left by an earlier test.
    void SetUp() override { ns::clearLog(); }

    // The failed-save test looks for this file name in the error text, so the two change together.
    fs::path file() const { return home.path() / "storedata"; }

    // A context on the file as a launch opens it; null when it does not open.
    std::unique_ptr<ManagedObjectContext> open(std::shared_ptr<ManagedObjectModel> model = libraryModel(),
                                               StoreOptions options = kMigrating, ns::Error* error = nullptr) {
        // The default model argument is also built anew at each call, so two contexts opened this
        // way do not share a model either.
        auto coordinator = std::make_shared<PersistentStoreCoordinator>(model);
        // Collected locally because the caller may pass no error. The caller's error is written
        // only when opening fails; a successful open leaves its old contents in place.
        ns::Error e;
        if (!coordinator->addPersistentStoreWithType_configuration_URL_options_error(kXMLStoreType, "", file(),
                                                                                   options, &e)) {
            if (error) *error = e;
            return nullptr;
        }
        auto context = std::make_unique<ManagedObjectContext>();
        context->setPersistentStoreCoordinator(coordinator);
        return context;
    }

    static std::vector<std::string> titles(const std::vector<ManagedObjectPtr>& objects, const char* key = "title") {
        std::vector<std::string> out;
        for (const auto& o : objects) {
            const auto v = o->valueForKey(key);
            // A nil or non-string value becomes "<nil>" instead of being dropped, so the result
            // has one entry per object and its size can be used as a count.
            out.push_back(v && v->asString() ? *v->asString() : "<nil>");
        }
        return out;
    }

    static FetchRequest request(const char* entity, const char* format = nullptr, std::vector<ns::Value> args = {}) {
        FetchRequest r = FetchRequest::fetchRequestWithEntityName(entity);
        // Without a format the request carries no predicate and matches every object of the
        // entity.
        if (format) r.predicate = Predicate::predicateWithFormat(format, args);
        return r;
    }

    // GoogleTest constructs a new fixture for each test, so each has its own home. It is destroyed
    // after the locals of the test body, which means the contexts there are gone first.
    test::TemporaryHome home;
};

TEST_F(ObjectStoreTest, AMissingFileOpensEmptyAndAppearsAtTheFirstSave) {
    auto context = open();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->countForFetchRequest(request("Note")), 0u);
    // Opening and counting must not touch the disk; the file is made by save() alone.
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(context->hasChanges());
    context->insertNewObjectForEntityForName("Note");
    EXPECT_TRUE(context->hasChanges());
    ASSERT_TRUE(context->save());
    EXPECT_FALSE(context->hasChanges());
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(ObjectStoreTest, EveryAttributeTypeAndRelationSurvivesARelaunch) {
    std::string noteURI, shelfURI, storeID;
    const ns::Data blob{0, 1, 2, 0xFF};
    {
        auto c = open();
        auto note = c->insertNewObjectForEntityForName("Note");
        // These characters are hard for XML: parsers normalise carriage returns, markup characters
        // need escaping, and U+0001 is not allowed in XML 1.0 even as a character reference.
        // Ordinary escaping alone would not bring this string back.
        note->setValue_forKey(ns::Value("Tab\tline\nbreak\r <&> \"é\" \x01"), "title");
        // This is -(2^53 + 1), which a double cannot hold. A count that passed through a double
        // would come back as -9007199254740992.
        note->setValue_forKey(ns::Value(std::int64_t{-9007199254740993}), "count");
        // Neither 0.26f nor 0.1 is exact in binary, so the written text needs enough digits to
        // give back the very same float and double.
        note->setValue_forKey(ns::Value(0.26f), "ratio");
        note->setValue_forKey(ns::Value(0.1), "weight");
        note->setValue_forKey(ns::Value(true), "flag");
        note->setValue_forKey(ns::Value(ns::Date{123.5}), "when");
        note->setValue_forKey(ns::Value(blob), "blob");
        // An empty string is a value and must come back as one, unlike rating, which is left unset
        // and must come back nil.
        note->setValue_forKey(ns::Value(""), "uid");
        auto shelf = c->insertNewObjectForEntityForName("Shelf");
        shelf->setValue_forKey(ns::Value("top"), "name");
        note->setObject_forKey(shelf, "shelf");
        auto red = c->insertNewObjectForEntityForName("Tag");
        auto blue = c->insertNewObjectForEntityForName("Tag");
        red->setValue_forKey(ns::Value("red"), "name");
        blue->setValue_forKey(ns::Value("blue"), "name");
        // One tag is joined from the note's side and the other from the tag's side; both must land
        // in the same relation, in this order.
        note->addObject_forKey(red, "tags");
        blue->addObject_forKey(note, "notes");
        // The URIs are taken before the save and used after the relaunch, so an object's
        // identifier has to be final from insertion on.
        noteURI = note->objectID().URIRepresentation();
        shelfURI = shelf->objectID().URIRepresentation();
        storeID = c->storeIdentifier();
        ASSERT_TRUE(c->save());
    }
    auto c = open();
    ASSERT_TRUE(c);
    // The store identifier is part of each object URI. If it changed on reopening, the saved URIs
    // would no longer resolve.
    EXPECT_EQ(c->storeIdentifier(), storeID);
    auto note = c->objectWithID(ManagedObjectID(noteURI));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->valueForKey("title"), ns::Value("Tab\tline\nbreak\r <&> \"é\" \x01"));
    EXPECT_EQ(note->valueForKey("count"), ns::Value(std::int64_t{-9007199254740993}));
    EXPECT_EQ(note->valueForKey("ratio"), ns::Value(0.26f));
    EXPECT_EQ(note->valueForKey("weight"), ns::Value(0.1));
    EXPECT_EQ(note->valueForKey("flag"), ns::Value(true));
    EXPECT_EQ(note->valueForKey("when"), ns::Value(ns::Date{123.5}));
    EXPECT_EQ(note->valueForKey("blob"), ns::Value(blob));
    EXPECT_EQ(note->valueForKey("uid"), ns::Value(""));
    EXPECT_FALSE(note->valueForKey("rating")); // never set: nil, not 0
    auto shelf = note->objectForKey("shelf");
    ASSERT_TRUE(shelf);
    EXPECT_EQ(shelf->objectID().URIRepresentation(), shelfURI);
    EXPECT_EQ(titles(shelf->objectsForKey("notes")).size(), 1u);
    EXPECT_EQ(titles(note->objectsForKey("tags"), "name"), (std::vector<std::string>{"red", "blue"}));
    for (const auto& tag : note->objectsForKey("tags")) EXPECT_EQ(tag->objectsForKey("notes").size(), 1u);
    // Reading attributes and following relations must not mark the context as changed.
    EXPECT_FALSE(c->hasChanges());
}

TEST_F(ObjectStoreTest, InversesFollowEverySideAndDeletionNullifies) {
    auto c = open();
    auto note = c->insertNewObjectForEntityForName("Note");
    auto left = c->insertNewObjectForEntityForName("Shelf");
    auto right = c->insertNewObjectForEntityForName("Shelf");
    note->setObject_forKey(left, "shelf");
    EXPECT_EQ(left->objectsForKey("notes").size(), 1u);
    // Joining the other shelf's set leaves the first.
    right->addObject_forKey(note, "notes");
    // A note has one shelf, so joining the right one replaces the left one on the note and also
    // drops the note from the left shelf's set.
    EXPECT_EQ(note->objectForKey("shelf"), right);
    EXPECT_TRUE(left->objectsForKey("notes").empty());
    right->removeObject_forKey(note, "notes");
    EXPECT_FALSE(note->objectForKey("shelf"));

    // Put back on a shelf so that deleting the shelf has a reference to clear.
    note->setObject_forKey(left, "shelf");
    auto tag = c->insertNewObjectForEntityForName("Tag");
    tag->addObject_forKey(note, "notes");
    c->deleteObject(left);
    // The test still holds the pointer, so a deleted object can be asked about its state after it
    // has left the context.
    EXPECT_TRUE(left->isDeleted());
    EXPECT_FALSE(note->objectForKey("shelf"));
    c->deleteObject(note);
    EXPECT_TRUE(tag->objectsForKey("notes").empty());
    // A deleted object answers nil and takes no part in relations.
    EXPECT_FALSE(note->valueForKey("title"));
    tag->addObject_forKey(note, "notes");
    EXPECT_TRUE(tag->objectsForKey("notes").empty());
    // Nor does an object of the wrong entity.
    auto other = c->insertNewObjectForEntityForName("Note");
    // The destination entity is checked when the relation is set: a Tag offered as a shelf is
    // ignored and the relation stays nil.
    other->setObject_forKey(tag, "shelf");
    EXPECT_FALSE(other->objectForKey("shelf"));
}

TEST_F(ObjectStoreTest, FetchesKeepStoreOrderAndTheBaseEntityIncludesItsKinds) {
    {
        auto c = open();
        // Neither ascending nor descending, so a fetch that sorted its results would be noticed.
        for (const char* t : {"b", "a", "c"})
            c->insertNewObjectForEntityForName("Note")->setValue_forKey(ns::Value(t), "title");
        c->insertNewObjectForEntityForName("Shelf");
        ASSERT_TRUE(c->save());
    }
    auto c = open();
    EXPECT_EQ(titles(*c->executeFetchRequest(request("Note"))), (std::vector<std::string>{"b", "a", "c"}));
    // Three notes and one shelf make 4. Without subentities the count is 0, because an abstract
    // entity has no objects of its own.
    EXPECT_EQ(c->countForFetchRequest(request("Base")), 4u);
    FetchRequest own = request("Base");
    own.includesSubentities = false;
    EXPECT_EQ(c->countForFetchRequest(own), 0u);
    ns::Error error;
    // An unknown entity gives no result at all, plus an error naming it, which differs from an
    // empty list for an entity without objects.
    EXPECT_FALSE(c->executeFetchRequest(request("Nothing"), &error));
    EXPECT_NE(error.localizedFailureReason.find("Nothing"), std::string::npos);
    EXPECT_FALSE(c->insertNewObjectForEntityForName("Base")); // abstract
}

TEST_F(ObjectStoreTest, PredicatesMatchPatternsNumbersAndLiteralText) {
    auto c = open();
    struct Row {
        const char* title;
        int count;
    };
    // The titles differ in case, hold a literal star, or mix a two-byte letter with a literal
    // question mark, so that each pattern below can tell them apart.
    for (Row r : {Row{"Display 1", 1}, Row{"display 2", 2}, Row{"Disp*lay", 3}, Row{"Dé?", 4}})
    {
        auto n = c->insertNewObjectForEntityForName("Note");
        n->setValue_forKey(ns::Value(r.title), "title");
        n->setValue_forKey(ns::Value(r.count), "count");
    }
    c->insertNewObjectForEntityForName("Note"); // nil title matches nothing
    struct Case {
        const char* format;
        std::vector<ns::Value> args;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"title LIKE %@", {"Display*"}, {"Display 1"}},
        {"title like %@", {"?isplay ?"}, {"Display 1", "display 2"}},
        {"title LIKE %@", {"D??"}, {"Dé?"}},
        {"title LIKE %@", {"*"}, {"Display 1", "display 2", "Disp*lay", "Dé?"}},
        {"title LIKE %@", {Predicate::escapedForLike("Disp*lay")}, {"Disp*lay"}},
        {"title LIKE %@", {Predicate::escapedForLike("Dé?")}, {"Dé?"}},
        {"title LIKE %@", {Predicate::escapedForLike("D*")}, {}},
        {"count = %ld", {2}, {"display 2"}},
        {"count == %d AND title LIKE %@", {3, "Disp*"}, {"Disp*lay"}},
        {"count != 1 AND title LIKE \"D*\"", {}, {"Disp*lay", "Dé?"}},
    };
    for (const auto& k : cases) {
        auto p = Predicate::predicateWithFormat(k.format, k.args);
        ASSERT_TRUE(p) << k.format;
        FetchRequest r = request("Note");
        r.predicate = p;
        EXPECT_EQ(titles(*c->executeFetchRequest(r)), k.expected) << k.format;
    }
    for (const char* bad : {"", "title", "title LIKE", "title ~ %@", "title LIKE %@ OR count = 1", "count = %ld"}) {
        std::string error;
        // The format with OR is given its argument, so it fails because of the OR and not for want
        // of a value. "count = %ld" is well formed but has nothing to fill its placeholder. Every
        // rejection must also explain itself in the error string.
        EXPECT_FALSE(Predicate::predicateWithFormat(bad, bad == std::string("title LIKE %@ OR count = 1")
                                                             ? std::vector<ns::Value>{"x"}
                                                             : std::vector<ns::Value>{},
                                                   &error))
            << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST_F(ObjectStoreTest, IdentifiersNameOnlyTheirOwnLiveObject) {
    std::string uri;
    {
        auto c = open();
        auto n = c->insertNewObjectForEntityForName("Note");
        uri = n->objectID().URIRepresentation();
        ASSERT_TRUE(c->save());
    }
    auto c = open();
    auto coordinator = c->persistentStoreCoordinator();
    ASSERT_TRUE(coordinator->managedObjectIDForURIRepresentation(uri));
    // The parts of a URI are store, entity and key, the key being what follows the "p". The bad
    // URIs below each spoil one part and keep the others valid.
    const auto parts = ManagedObjectID(uri).parts();
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->entityName, "Note");
    EXPECT_EQ(parts->storeIdentifier, c->storeIdentifier());
    const std::vector<std::string> nothing = {
        "x-coredata://OTHER-STORE/Note/p" + parts->key,          // another store
        "x-coredata://" + parts->storeIdentifier + "/Shelf/p" + parts->key, // another entity
        "x-coredata://" + parts->storeIdentifier + "/Note/pNOPE",           // no such object
        "x-coredata://" + parts->storeIdentifier + "/Note/p../" + parts->key,
        "x-coredata://" + parts->storeIdentifier + "/Note/" + parts->key,
        "garbage", "",
    };
    for (const auto& u : nothing) EXPECT_FALSE(c->objectWithID(ManagedObjectID(u))) << u;
    EXPECT_FALSE(coordinator->managedObjectIDForURIRepresentation(nothing[0]));
    EXPECT_FALSE(coordinator->managedObjectIDForURIRepresentation("garbage"));
    // The key is real and a Note is a kind of Base, yet the URI must name the object's own entity,
    // not its parent.
    EXPECT_FALSE(coordinator->managedObjectIDForURIRepresentation("x-coredata://" + parts->storeIdentifier +
                                                                  "/Base/p" + parts->key));

    auto n = c->objectWithID(ManagedObjectID(uri));
    ASSERT_TRUE(n);
    c->deleteObject(n);
    // A deleted object stops resolving at once, before the save; the check after the save shows
    // that it is gone from the file too.
    EXPECT_FALSE(c->objectWithID(ManagedObjectID(uri)));
    ASSERT_TRUE(c->save());
    EXPECT_FALSE(open()->objectWithID(ManagedObjectID(uri)));
}

TEST_F(ObjectStoreTest, AFailedSaveKeepsTheFileAndTheChanges) {
    auto c = open();
    c->insertNewObjectForEntityForName("Note")->setValue_forKey(ns::Value("kept"), "title");
    ASSERT_TRUE(c->save());
    const std::string before = test::readRawFile(file());
    // The 4096 characters make sure that the new file cannot fit under the 64-byte limit set
    // below.
    c->insertNewObjectForEntityForName("Note")->setValue_forKey(ns::Value(std::string(4096, 'x')), "title");

    // A full disk: the file-size limit stands in for it.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that save() can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may raise
    // the soft one again.
    tight.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    ns::Error error;
    // The result is kept and checked later, once the limit and the handler are restored, so that
    // no test output is written under the limit.
    const bool ok = c->save(&error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(error.domain, ns::kCocoaErrorDomain);
    EXPECT_NE(error.localizedFailureReason.find("storedata"), std::string::npos) << error.localizedFailureReason;
    EXPECT_EQ(test::readRawFile(file()), before);
    EXPECT_TRUE(c->hasChanges());
    // The retry needs no new edits: the changes of the failed save are still pending, and writing
    // them gives two notes.
    ASSERT_TRUE(c->save());
    EXPECT_EQ(open()->countForFetchRequest(request("Note")), 2u);
}

TEST_F(ObjectStoreTest, ASaveTheStoreCouldNotOpenAgainIsRefusedAndTheFileKept) {
    auto c = open();
    c->insertNewObjectForEntityForName("Note")->setValue_forKey(ns::Value("kept"), "title");
    ASSERT_TRUE(c->save());
    const std::string before = test::readRawFile(file());
    // The title alone has as many bytes as the limit, so any markup around it takes the file over.
    c->insertNewObjectForEntityForName("Note")->setValue_forKey(
        ns::Value(std::string(PersistentStore::kMaxFileBytes, 'x')), "title");
    ns::Error error;
    EXPECT_FALSE(c->save(&error));
    // The limit is spelled out here, 64 * 1024 * 1024 = 67108864, and does not follow
    // kMaxFileBytes by itself.
    EXPECT_NE(error.localizedFailureReason.find("more than the 67108864 the store reads"), std::string::npos)
        << error.localizedFailureReason;
    EXPECT_EQ(test::readRawFile(file()), before);
    EXPECT_EQ(open()->countForFetchRequest(request("Note")), 1u);
}

TEST_F(ObjectStoreTest, DamagedFilesDoNotOpenAndStayAsTheyWere) {
    std::string good;
    std::string noteKey, shelfKey;
    {
        auto c = open();
        auto n = c->insertNewObjectForEntityForName("Note");
        auto s = c->insertNewObjectForEntityForName("Shelf");
        n->setObject_forKey(s, "shelf");
        n->setValue_forKey(ns::Value(3), "count");
        // The keys are kept so that the cases below can find these two objects in the saved text.
        noteKey = n->storeKey();
        shelfKey = s->storeKey();
        ASSERT_TRUE(c->save());
        good = test::readRawFile(file());
    }
    // Changes the first match only, in a copy of the good text. If the text to replace is missing,
    // the expectation names it; the unchanged copy is then returned.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    // An empty file is damage, unlike a missing one, which opens as a new store. The identifier
    // case keeps the attribute but puts a path in front of its value. The last two cases alter
    // relation members: one names an object that does not exist, the other puts a shelf among a
    // shelf's notes.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not xml", "\x89PNG\r\n\x1a\n garbage"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"another format", replaced("QuillaneObjectStore", "Other")},
        {"no identifier", replaced("identifier=\"", "identifier=\"/../")},
        {"unreadable number", replaced(">3<", ">three<")},
        {"unknown entity", replaced("entity=\"Note\"", "entity=\"Gadget\"")},
        {"abstract entity", replaced("entity=\"Note\"", "entity=\"Base\"")},
        {"same id twice", replaced("id=\"" + noteKey + "\"", "id=\"" + shelfKey + "\"")},
        {"dangling member", replaced(">" + shelfKey + "<", ">MISSING<")},
        {"wrong kind of member", replaced(">" + noteKey + "<", ">" + shelfKey + "<")},
    };
    for (const auto& [name, text] : cases) {
        test::writeRawFile(file(), text);
        ns::Error error;
        EXPECT_FALSE(open(libraryModel(), kMigrating, &error)) << name;
        EXPECT_FALSE(error.localizedFailureReason.empty()) << name;
        // A refused open must neither repair nor replace the file.
        EXPECT_EQ(test::readRawFile(file()), text) << name;
    }
}

TEST_F(ObjectStoreTest, OlderModelsMigrateAndNewerOnesDoNotOpen) {
    {
        auto c = open(libraryModel(false, false)); // an older model: no rating, no tags
        c->insertNewObjectForEntityForName("Note")->setValue_forKey(ns::Value("old"), "title");
        ASSERT_TRUE(c->save());
    }
    ns::Error error;
    // The file lacks rating and tags, so opening it with the full model counts as a migration,
    // which the default options do not permit.
    EXPECT_FALSE(open(libraryModel(), StoreOptions{}, &error));
    EXPECT_EQ(error.code, 134140);
    auto c = open(libraryModel(), kMigrating);
    ASSERT_TRUE(c);
    auto note = c->executeFetchRequest(request("Note"))->front();
    EXPECT_EQ(note->valueForKey("title"), ns::Value("old"));
    EXPECT_FALSE(note->valueForKey("rating"));
    // Setting a value gives the newer file something that the older model would lose.
    note->setValue_forKey(ns::Value(5), "rating");
    ASSERT_TRUE(c->save());
    c.reset();

    // The file now holds a rating that the older model has no place for.
    const std::string newer = test::readRawFile(file());
    EXPECT_FALSE(open(libraryModel(false, false), kMigrating, &error));
    // Migration is allowed here and still refused, with a code different from the one for a
    // migration that was not asked for.
    EXPECT_EQ(error.code, 134100);
    EXPECT_EQ(test::readRawFile(file()), newer);
}

TEST_F(ObjectStoreTest, ValuesOfTheWrongKindAreRefusedAndNumbersConverted) {
    auto c = open();
    auto n = c->insertNewObjectForEntityForName("Note");
    // A number is not turned into text: the title stays nil and the log names the entity and
    // attribute.
    n->setValue_forKey(ns::Value(12), "title");
    EXPECT_FALSE(n->valueForKey("title"));
    EXPECT_TRUE(ns::logContains("Note.title"));
    // Conversion to an integer drops the fraction: 2.75 becomes 2, not 3.
    n->setValue_forKey(ns::Value(2.75), "count");
    EXPECT_EQ(n->valueForKey("count"), ns::Value(std::int64_t{2}));
    n->setValue_forKey(ns::Value(1), "ratio");
    EXPECT_EQ(n->valueForKey("ratio"), ns::Value(1.0f));
    n->setValue_forKey(ns::Value("x"), "nothing");
    EXPECT_TRUE(ns::logContains("no attribute \"nothing\""));
}

TEST_F(ObjectStoreTest, TheUndoManagerTakesBackChangesAndInsertions) {
    auto c = open();
    auto n = c->insertNewObjectForEntityForName("Note");
    n->setValue_forKey(ns::Value("first"), "title");
    n->setValue_forKey(ns::Value("second"), "title");
    // The insertion and the two titles are three separate undo steps. This undo returns to "first"
    // and the redo to "second"; the next two undos go back through "first" to nil, and the last
    // one takes back the insertion.
    c->undoManager()->undo();
    EXPECT_EQ(n->valueForKey("title"), ns::Value("first"));
    c->undoManager()->redo();
    EXPECT_EQ(n->valueForKey("title"), ns::Value("second"));
    c->undoManager()->undo();
    c->undoManager()->undo();
    EXPECT_FALSE(n->valueForKey("title"));
    c->undoManager()->undo();
    EXPECT_TRUE(n->isDeleted());
}

TEST_F(ObjectStoreTest, CommitEditingAsksEveryEditor) {
    auto c = open();
    EXPECT_TRUE(c->commitEditing());
    bool canCommit = false;
    // The editor reads canCommit by reference, so changing the variable changes its answer without
    // registering it again.
    const auto token = c->registerEditor([&] { return canCommit; });
    EXPECT_FALSE(c->commitEditing());
    canCommit = true;
    EXPECT_TRUE(c->commitEditing());
    // Set back to false first, so that the success below can only mean that the editor is no
    // longer asked.
    canCommit = false;
    c->unregisterEditor(token);
    EXPECT_TRUE(c->commitEditing());
}

} // namespace

namespace {

TEST(ObjectStoreFileTest, ARelationListedFromOneSideOnlyIsMadeWhole) {
    auto model = libraryModel();
    // An older model knew the shelf of a note, not the notes of a shelf.
    const std::string text = R"(<?xml version="1.0"?>
<store format="QuillaneObjectStore" version="1" identifier="S1">
  <entity name="Note"><attribute name="title" type="string"/><relationship name="shelf"/></entity>
  <entity name="Shelf"><attribute name="name" type="string"/></entity>
  <object entity="Shelf" id="SHELF"><attribute name="name">top</attribute></object>
  <object entity="Note" id="N1"><relationship name="shelf">SHELF</relationship></object>
  <object entity="Note" id="N2"><relationship name="shelf">SHELF</relationship></object>
</store>)";
    ns::Error error;
    // The text declares fewer entities and properties than the model, so it is opened with the
    // migrating options.
    auto store = PersistentStore::fromBytes(*model, text, "storedata", kMigrating, &error);
    ASSERT_TRUE(store) << error.localizedFailureReason;
    // The shelf is the first object in the text, and loading keeps that order.
    const StoredObject& shelf = store->loadedObjects()[0];
    // The shelf's element lists no notes; they are filled in from the two notes that point to it,
    // in file order.
    EXPECT_EQ(shelf.relations.at("notes"), (std::vector<std::string>{"N1", "N2"}));
    // Written back, it reads as itself.
    const std::string once = store->serialize(*model, store->loadedObjects());
    // The comparison is with the first serialized form, not the handwritten text, which lacks the
    // declarations of the full model. What must hold is that reading and writing again changes
    // nothing.
    auto again = PersistentStore::fromBytes(*model, once, "storedata", kMigrating, &error);
    ASSERT_TRUE(again) << error.localizedFailureReason;
    EXPECT_EQ(again->serialize(*model, again->loadedObjects()), once);
}

} // namespace
