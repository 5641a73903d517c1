/*
 * Exercises how the observer reads the stored per-application records when it is made and writes
 * them back in saveState(). The tests put a value in the defaults, bring an application to the
 * front, make an observer and then look at its records, the log and the defaults. What cannot be
 * read whole is moved to a second key at saving, not at reading. Small coding classes that pass
 * themselves off as QLNApp supply odd archives. The value must be stored before makeObserver(),
 * and a round that starts anew drops the old observer first.
 */
#include "tests/shell/SwitchObserverFixture.h"

#include "platform/appkit/ColorObject.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ns::Value;

namespace {

using AppSettingsStorage = test::SwitchObserverFixture;

ns::Data bytes(const std::string& s) { return ns::Data(s.begin(), s.end()); }

ns::Data goodArchive() {
    QLNSwitchObserver::AppSettings records;
    auto editor = std::make_shared<QLNApp>(std::string("com.example.Editor"));
    // A new record has 0.5 here, so reading 0.25 later proves that the value came from the
    // archive.
    editor->leftSnapSize = 0.25;
    records["com.example.Editor"] = editor;
    return ns::KeyedArchiver::archivedDataWithRootObject(records);
}

struct Damaged {
    const char* what;
    Value stored;
    // A fragment is enough, as the log is searched for it and not compared line by line.
    const char* reason; // part of the log line that says what is wrong
};

std::vector<Damaged> damagedValues() {
    std::map<std::string, std::shared_ptr<ns::ColorObject>> colours{
        {"com.example.Editor", std::make_shared<ns::ColorObject>(ns::ColorObject::whiteColor())}};
    std::vector<std::shared_ptr<QLNApp>> list{std::make_shared<QLNApp>(std::string("com.example.Editor"))};
    ns::Data cut = goodArchive();
    // Two thirds of the bytes remain, for example 600 of 900, so the archive begins well and
    // breaks off before its end.
    cut.resize(cut.size() * 2 / 3);
    // The pointer and the length come from two separate archives, which works because both hold
    // the same records and so have the same size. The temporaries live until the end of this
    // declaration, by which time the string has copied the bytes.
    std::string newer(reinterpret_cast<const char*>(goodArchive().data()), goodArchive().size());
    // The archive is readable text, and 20 is the length of the element being replaced. Were the
    // element not found, replace() would throw, so a changed format cannot pass unnoticed.
    newer.replace(newer.find("<integer>1</integer>"), 20, "<integer>99</integer>");
    return {
        {"random bytes", Value(ns::Data{0x00, 0xff, 0x13, 0x37, 0x42}), "cannot decode archive"},
        {"a truncated archive", Value(cut), "cannot decode archive"},
        {"an archive of a later version", Value(bytes(newer)), "archive version 99 is newer"},
        {"colours in place of records", Value(ns::KeyedArchiver::archivedDataWithRootObject(colours)),
         "class NSColor is not among the allowed classes"},
        {"an array in place of the dictionary", Value(ns::KeyedArchiver::archivedDataWithRootObject(list)),
         "the root is an array"},
        {"one record in place of the dictionary",
         Value(ns::KeyedArchiver::archivedDataWithRootObject(QLNApp(std::string("com.example.Editor")))),
         "the root is an object"},
        {"a string", Value("com.example.Editor"), "not data (found: string)"},
        {"a number", Value(std::int64_t{7}), "not data (found: integer)"},
        {"a plain dictionary", Value(ns::Dictionary{{"com.example.Editor", Value(true)}}), "not data (found: dictionary)"},
    };
}

TEST_F(AppSettingsStorage, UnreadableSettingsStartEmptyAndAreKeptUntilQuit) {
    for (const auto& d : damagedValues()) {
        SCOPED_TRACE(d.what);
        observer.reset();
        restartProgram();
        // The copy kept in the round before is removed; otherwise this round's value would not be
        // found under the plain key.
        defaults().removeObjectForKey(QLNSwitchObserver::kUnreadableAppSettingsKey);
        defaults().setObject_forKey(d.stored, QLNSwitchObserver::kAppSettingsKey);
        // The log is emptied before the observer is made, so the reason found below was written in
        // this round.
        ns::clearLog();

        desk().activate(editor);
        auto& o = makeObserver();
        EXPECT_TRUE(ns::logContains("The per-application settings (QLNAppSettings) cannot be read"));
        EXPECT_TRUE(ns::logContains(d.reason));
        ASSERT_TRUE(o.currentQLNApplication);
        EXPECT_EQ(o.currentQLNApplication->leftSnapSize, 0.5);
        // One record, the editor's, made afresh with the standard 0.5, shows that nothing of the
        // damaged value was taken over.
        EXPECT_EQ(o.appSettings.size(), 1u);

        // Reading and switching leave the stored value alone.
        desk().activate(browser);
        EXPECT_EQ(defaults().objectForKey(QLNSwitchObserver::kAppSettingsKey), d.stored);

        // Quitting writes the records and keeps the unreadable value aside.
        o.saveState();
        EXPECT_EQ(defaults().objectForKey(QLNSwitchObserver::kUnreadableAppSettingsKey), d.stored);
        auto written = defaults().dataForKey(QLNSwitchObserver::kAppSettingsKey);
        ASSERT_TRUE(written);
        // The class is registered before unarchiving, so that the name QLNApp in the archive can
        // be turned back into an object.
        QLNApp::registerForArchiving();
        auto records = ns::KeyedUnarchiver::unarchivedDictionaryOfObjectsOfClasses({"QLNApp"}, *written);
        ASSERT_TRUE(records);
        // The editor and the browser have both been in front by now, and each has left a record.
        EXPECT_EQ(records->size(), 2u);
    }
}

TEST_F(AppSettingsStorage, ASecondCorruptionNeverOverwritesTheFirstRescuedCopy) {
    const Value first = Value("first damaged value"), second = Value(ns::Data{1, 2, 3});
    // The first round keeps its value under the plain key. The second finds that key taken by a
    // different value and uses "-2". The third brings a value equal to the one under "-2", so no
    // "-3" appears.
    for (const Value& damaged : {first, second, second}) {
        observer.reset();
        restartProgram();
        defaults().setObject_forKey(damaged, QLNSwitchObserver::kAppSettingsKey);
        desk().activate(editor);
        makeObserver().saveState();
    }
    const std::string key(QLNSwitchObserver::kUnreadableAppSettingsKey);
    EXPECT_EQ(defaults().objectForKey(key), first);
    EXPECT_EQ(defaults().objectForKey(key + "-2"), second);
    EXPECT_FALSE(defaults().objectForKey(key + "-3")) << "a value already kept is not kept twice";
}

TEST_F(AppSettingsStorage, ReadableSettingsAreNotCopiedAside) {
    defaults().setObject_forKey(Value(goodArchive()), QLNSwitchObserver::kAppSettingsKey);
    desk().activate(editor);
    auto& o = makeObserver();
    // 0.25 shows that the archive was really read, so the missing copy below is not owed to an
    // empty start.
    EXPECT_EQ(o.currentQLNApplication->leftSnapSize, 0.25);
    o.saveState();
    EXPECT_FALSE(defaults().objectForKey(QLNSwitchObserver::kUnreadableAppSettingsKey));
}

// A record written by hand, with fields of the wrong kinds.
class HandWritten : public ns::Coding {
public:
    // The archive records this name, so the reader takes the object for a real record and meets
    // its odd fields.
    std::string className() const override { return "QLNApp"; }
    void encodeWithCoder(ns::KeyedArchiver& c) const override {
        c.encodeString("com.example.Browser", "appIdentifier");
        c.encodeString("half", "leftSnapSize");
        c.encodeData({1, 2}, "windowSnappingDisabled");
        // The one good field. 0.75 is exact in a float, so the later comparison with a double
        // holds without tolerance.
        c.encodeFloat(0.75f, "rightSnapSize");
    }
};

TEST_F(AppSettingsStorage, ABadFieldSpoilsOnlyItself) {
    std::map<std::string, std::shared_ptr<ns::Coding>> records{
        {"com.example.Editor", std::make_shared<QLNApp>(std::string("com.example.Editor"))},
        {"com.example.Browser", std::make_shared<HandWritten>()},
    };
    defaults().setObject_forKey(Value(ns::KeyedArchiver::archivedDataWithRootObject(records)),
                                QLNSwitchObserver::kAppSettingsKey);
    ns::clearLog();
    desk().activate(browser);
    auto& o = makeObserver();
    EXPECT_EQ(o.appSettings.size(), 2u);
    // A number that cannot be read becomes 0 and not the 0.5 of a new record, and an unreadable
    // flag becomes false. The sound field beside them keeps its 0.75.
    EXPECT_EQ(o.currentQLNApplication->leftSnapSize, 0);
    EXPECT_EQ(o.currentQLNApplication->rightSnapSize, 0.75);
    EXPECT_FALSE(o.currentQLNApplication->windowSnappingDisabled);
    EXPECT_TRUE(ns::logContains("\"leftSnapSize\" of QLNApp is a string"));
    // The message for an unreadable archive must not appear, because a bad field does not condemn
    // the whole.
    EXPECT_FALSE(ns::logContains("cannot be read"));
}

// A record of a later version: a field this one does not know.
class FromALaterVersion : public ns::Coding {
public:
    std::string className() const override { return "QLNApp"; }
    void encodeWithCoder(ns::KeyedArchiver& c) const override {
        // A complete, ordinary record is written first and one field is added, so the unknown
        // field is the only thing to report.
        QLNApp(std::string("com.example.Browser")).encodeWithCoder(c);
        c.encodeString("top", "snapEdge");
    }
};

// A record with a value the record itself refuses.
class NegativeMinimum : public ns::Coding {
public:
    std::string className() const override { return "QLNApp"; }
    void encodeWithCoder(ns::KeyedArchiver& c) const override {
        QLNApp record(std::string("com.example.Browser"));
        // The size is set on the record directly and written by its own encoder, so the refusal
        // has to come when the archive is read.
        record.minSize = {-10, -10};
        record.encodeWithCoder(c);
    }
};

TEST_F(AppSettingsStorage, RecordsReadInPartAreUsedAndTheArchiveAsItWasIsKeptAtQuit) {
    struct Case {
        const char* what;
        std::shared_ptr<ns::Coding> browser;
        const char* lost; // what the log line names
    };
    for (const Case& c : {Case{"fields of the wrong kind", std::make_shared<HandWritten>(),
                               "QLNApp.leftSnapSize: a string, not a number"},
                          Case{"a field this version does not know", std::make_shared<FromALaterVersion>(),
                               "QLNApp.snapEdge: not read"},
                          Case{"a value the record refuses", std::make_shared<NegativeMinimum>(),
                               "QLNApp.minSize: a negative size"}}) {
        SCOPED_TRACE(c.what);
        observer.reset();
        restartProgram();
        defaults().removeObjectForKey(QLNSwitchObserver::kUnreadableAppSettingsKey);
        std::map<std::string, std::shared_ptr<ns::Coding>> records{
            {"com.example.Editor", std::make_shared<QLNApp>(std::string("com.example.Editor"))},
            {"com.example.Browser", c.browser},
        };
        // The exact value is held on to, so that after saving it can be compared with both the
        // kept copy and the newly written archive.
        const Value stored(ns::KeyedArchiver::archivedDataWithRootObject(records));
        defaults().setObject_forKey(stored, QLNSwitchObserver::kAppSettingsKey);
        ns::clearLog();
        desk().activate(browser);
        auto& o = makeObserver();
        EXPECT_EQ(o.appSettings.size(), 2u);
        EXPECT_TRUE(ns::logContains("are read in part")) << ::testing::PrintToString(ns::logLines());
        EXPECT_TRUE(ns::logContains(c.lost)) << ::testing::PrintToString(ns::logLines());

        o.saveState();
        // The records written back lack what the archive held; the archive
        // itself is kept, whole.
        EXPECT_EQ(defaults().objectForKey(QLNSwitchObserver::kUnreadableAppSettingsKey), stored);
        EXPECT_NE(defaults().objectForKey(QLNSwitchObserver::kAppSettingsKey), stored);
    }
}

TEST_F(AppSettingsStorage, AMinimumSizeTableOfTheWrongKindMeansNoMinimumSizes) {
    const sim::Pid store = addApp("App Store", "com.apple.appstore");
    // The text looks like a size, but the table has to be a dictionary, so it is ignored as a
    // whole and the minimum size stays zero.
    defaults().setObject_forKey(Value("{1000, 471}"), QLNSwitchObserver::kMinSizeDictKey);
    desk().activate(store);
    auto& o = makeObserver();
    EXPECT_TRUE(ns::logContains("minSizeDict is not a dictionary (found: string)"));
    EXPECT_TRUE(o.minSizeDict.empty());
    EXPECT_EQ(o.currentQLNApplication->minSize, ns::Size{});

    // Now the table is a dictionary but its entries are of the wrong kinds, a number and a word
    // that is no size. Both must give a zero size.
    observer.reset();
    defaults().setObject_forKey(Value(ns::Dictionary{{"com.apple.appstore", Value(1000)},
                                                     {"com.example.Editor", Value("wide")}}),
                                QLNSwitchObserver::kMinSizeDictKey);
    auto& again = makeObserver();
    EXPECT_EQ(again.currentQLNApplication->minSize, ns::Size{});
    // The second entry is reached by switching with the same observer in place, so a bad entry is
    // tested at the start and at a switch.
    desk().activate(editor);
    EXPECT_EQ(again.currentQLNApplication->minSize, ns::Size{});
}

} // namespace
