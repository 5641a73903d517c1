/*
 * Checks a settings store from both sides: through its getters and setters, and through the raw
 * files it leaves under a temporary home folder. A typical test plants a file or calls a setter,
 * then compares what memory, disk and log say. Calling relaunch() in between drops the state in
 * memory, so that whatever is read afterwards must have come from disk. Much of the suite is about
 * damaged, blocked or oversized files, where the store must neither lose nor overwrite content it
 * could not read. Files planted by a test have to be in place before the first read of their
 * domain.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/support/RawFile.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace ns;
using ::testing::PrintToString;
namespace fs = std::filesystem;

namespace {

// Matches by the start of the name, so both a plain stamp and a stamp with a number after it are
// found. The folder is listed in no fixed order, so check the size before using an element.
std::vector<fs::path> asideCopies(const fs::path& domainFile) {
    std::vector<fs::path> out;
    // directory_iterator throws for a folder that does not exist, and a test may look before
    // anything was written.
    if (!fs::exists(domainFile.parent_path())) return out;
    for (const auto& e : fs::directory_iterator(domainFile.parent_path()))
        if (e.path().filename().string().rfind(domainFile.filename().string() + ".corrupt-", 0) == 0)
            out.push_back(e.path());
    return out;
}

// The clock starts afresh for each test: the stamp of a kept-aside file is
// the clock's.
class UserDefaultsTest : public test::SimDesktopFixture {
protected:
    // Forgets everything in memory, as a new process would, keeping the files.
    void relaunch() { restartProgram(); }

    // Spelled out instead of asking pathForDomain(), so that a change of the location fails here.
    // It names the file of the default application domain in the fixture's own home, so it does
    // not follow setApplicationDomain() or a second TemporaryHome.
    fs::path appFile() { return home.path() / ".config/Quillane/Preferences/com.quillane.Quillane.plist"; }

    test::TemporaryHome home;
    // Asks for the shared object at each call, so no test holds on to a reference across
    // relaunch().
    UserDefaults& defaults() { return UserDefaults::standard(); }
};

// Three layers are filled with overlapping keys and then read through each scalar getter. The
// application's own values come first, then the global domain, then the registered defaults.
TEST_F(UserDefaultsTest, TypedReadsCoerceAndFollowTheSearchOrder) {
    defaults().registerDefaults({
        {"snapBack", Value(true)},
        {"showMenubarIcon", Value(true)},
        {"cornerArea", Value(30.0f)},
        {"previewAnimationDuration", Value(0.26f)},
        {"QLNTitlebarDoubleclick", Value(-10)},
        {"fromRegistration", Value("registered")},
        {"minSizeDict", Value(Dictionary{{"com.apple.appstore", Value("{1000, 471}")}})},
    });
    // "fromRegistration" is now in two layers, and "shared" gets a second value from the
    // application below, so each step of the search order has a key that decides it.
    defaults().setPersistentDomain_forName({{"AppleActionOnDoubleClick", Value("Minimize")},
                                          {"fromRegistration", Value("global")},
                                          {"shared", Value("global")}},
                                         UserDefaults::kGlobalDomain);
    // A stored false has to count as a value. If it were taken for "not set", the registered true
    // would show through.
    defaults().setBool_forKey(false, "showMenubarIcon");
    defaults().setObject_forKey(Value("app"), "shared");
    defaults().setObject_forKey(Value("12"), "numberText");
    defaults().setObject_forKey(Value(Array{Value(1)}), "list");
    defaults().setObject_forKey(Value(Data{7, 8}), "blob");
    defaults().setObject_forKey(Value(Dictionary{{"com.other", Value("{1, 2}")}}), "minSizeDict");

    // One expected result per getter. The text is nullopt where the value has no text form, as for
    // a list, bytes or a dictionary; the numeric getters give 0 there.
    struct Case {
        const char* key;
        bool b;
        std::int64_t i;
        double d;
        float f;
        std::optional<std::string> s;
    };
    // The row for 0.26f shows the conversions best: it is true because it is not zero, 0 as an
    // integer because the fraction is cut off, 0.25999999046325684 as a double because the float
    // is widened exactly, and "0.26" as text. Text is parsed, so "12" gives 12 and true, while a
    // word such as "global" gives 0 and false.
    const Case cases[] = {
        {"missing", false, 0, 0, 0, std::nullopt},
        {"snapBack", true, 1, 1, 1, "1"},                 // registered only
        {"showMenubarIcon", false, 0, 0, 0, "0"},         // user NO beats registered YES
        {"cornerArea", true, 30, 30, 30, "30"},
        {"previewAnimationDuration", true, 0, 0.25999999046325684, 0.26f, "0.26"},
        {"QLNTitlebarDoubleclick", true, -10, -10, -10, "-10"},
        {"fromRegistration", false, 0, 0, 0, "global"},   // global beats the registration
        {"shared", false, 0, 0, 0, "app"},                // the application beats global
        {"AppleActionOnDoubleClick", false, 0, 0, 0, "Minimize"},
        {"numberText", true, 12, 12, 12, "12"},
        {"list", false, 0, 0, 0, std::nullopt},
        {"blob", false, 0, 0, 0, std::nullopt},
        {"minSizeDict", false, 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults().boolForKey(c.key), c.b);
        EXPECT_EQ(defaults().integerForKey(c.key), c.i);
        // Compared exactly on purpose: a tolerance would accept 0.26 where the widened float is
        // expected.
        EXPECT_EQ(defaults().doubleForKey(c.key), c.d);
        EXPECT_EQ(defaults().floatForKey(c.key), c.f);
        EXPECT_EQ(defaults().stringForKey(c.key), c.s);
    }

    EXPECT_FALSE(defaults().objectForKey("missing"));
    // objectForKey() hands back the value in its stored kind, here still a float.
    EXPECT_EQ(defaults().objectForKey("cornerArea"), Value(30.0f));
    EXPECT_EQ(defaults().arrayForKey("list"), (Array{Value(1)}));
    // The getters for lists, bytes and dictionaries do not convert: a value of another kind reads
    // as absent.
    EXPECT_FALSE(defaults().arrayForKey("blob"));
    EXPECT_EQ(defaults().dataForKey("blob"), (Data{7, 8}));
    EXPECT_FALSE(defaults().dataForKey("numberText"));
    EXPECT_FALSE(defaults().dictionaryForKey("list"));
    // A user dictionary replaces the registered one whole; nothing is merged.
    EXPECT_EQ(defaults().dictionaryForKey("minSizeDict"), (Dictionary{{"com.other", Value("{1, 2}")}}));

    // Removing the user value brings the registered one back.
    defaults().removeObjectForKey("showMenubarIcon");
    EXPECT_TRUE(defaults().boolForKey("showMenubarIcon"));
    defaults().removeObjectForKey("minSizeDict");
    EXPECT_EQ(defaults().dictionaryForKey("minSizeDict")->size(), 1u);
}

// The second registration replaces "b" and adds "c" but leaves "a" in place, so several parts of a
// program can register their own keys in turn.
TEST_F(UserDefaultsTest, RegistrationMergesAndIsNeverWritten) {
    defaults().registerDefaults({{"a", Value(1)}, {"b", Value(2)}});
    defaults().registerDefaults({{"b", Value(3)}, {"c", Value(4)}});
    EXPECT_EQ(defaults().registeredDefaults(), (Dictionary{{"a", Value(1)}, {"b", Value(3)}, {"c", Value(4)}}));
    // Registering alone is not what creates the file; this write gives the search for "a" below
    // something to look through.
    defaults().setInteger_forKey(5, "written");
    ASSERT_TRUE(fs::exists(appFile()));
    // Looks at the raw text, since objectForKey("a") would find the registered value whether or
    // not it had been written.
    EXPECT_EQ(test::readRawFile(appFile()).find("<key>a</key>"), std::string::npos);

    // The registrations go with the memory and are not made again here, so "a" could now come only
    // from the file.
    relaunch();
    EXPECT_EQ(defaults().integerForKey("written"), 5);
    EXPECT_FALSE(defaults().objectForKey("a"));
    EXPECT_FALSE(defaults().persistentDomainForName(UserDefaults::applicationDomain())->contains("a"));
}

TEST_F(UserDefaultsTest, ValuesSurviveARelaunchWithTheirPrecision) {
    // The same decimal number is stored once as a float and once as a double. They differ after
    // widening, so the file has to record which of the two it holds.
    defaults().setFloat_forKey(0.26f, "previewAnimationDuration");
    defaults().setDouble_forKey(0.26, "asDouble");
    defaults().setBool_forKey(true, "snapBack");
    // This is -(2^53 + 1), which a double cannot represent. An integer that went through a double
    // on its way would come back as -9007199254740992.
    defaults().setInteger_forKey(-9007199254740993, "big");
    defaults().setObject_forKey(Value(Dictionary{{"2001", Value("[{\"size\":\"{1, 2}\"}]")}}), "layouts");
    defaults().setObject_forKey(Value(Data{0, 1, 255}), "colour");
    defaults().setObject_forKey(Value(Date{819277200.5}), "stamp");
    // Taken before the relaunch as the reference. Comparing whole domains also covers the values
    // not read one by one below: the nested dictionary, the bytes and the date.
    const Dictionary written = *defaults().persistentDomainForName(UserDefaults::applicationDomain());

    relaunch();
    EXPECT_EQ(*defaults().persistentDomainForName(UserDefaults::applicationDomain()), written);
    auto f = defaults().objectForKey("previewAnimationDuration");
    ASSERT_TRUE(f);
    // The kind must survive as well as the number, or a float would turn into a double at the next
    // save.
    EXPECT_TRUE(f->isFloat());
    EXPECT_EQ(defaults().doubleForKey("previewAnimationDuration"), 0.25999999046325684);
    EXPECT_EQ(defaults().floatForKey("previewAnimationDuration"), 0.26f);
    EXPECT_EQ(defaults().doubleForKey("asDouble"), 0.26);
    EXPECT_EQ(defaults().integerForKey("big"), -9007199254740993);
    EXPECT_TRUE(defaults().boolForKey("snapBack"));
}

// No synchronize() is called here: the file is read straight after each setter.
TEST_F(UserDefaultsTest, EveryWriteIsOnDiskWhenTheSetterReturns) {
    defaults().setBool_forKey(true, "k");
    auto onDisk = valueFromXML(test::readRawFile(appFile()));
    ASSERT_TRUE(onDisk) << onDisk.error;
    EXPECT_EQ(*onDisk, Value(Dictionary{{"k", Value(true)}}));
    defaults().removeObjectForKey("k");
    // Removing the last key leaves a file with an empty dictionary; the file itself stays.
    EXPECT_EQ(*valueFromXML(test::readRawFile(appFile())), Value(Dictionary{}));
}

TEST_F(UserDefaultsTest, ACorruptFileIsLoggedKeptAsideAndReadAsEmpty) {
    // The control character is not allowed in XML and the elements are never closed, so the text
    // as a whole cannot be parsed. The intact snapBack at its start is not rescued.
    const std::string garbage = "<plist><dict><key>snapBack</key><true/>\x01 truncated";
    test::writeRawFile(appFile(), garbage);

    // By the time this read returns, the file has been moved to its new name.
    EXPECT_FALSE(defaults().objectForKey("snapBack"));
    EXPECT_TRUE(logContains("cannot read settings file " + appFile().string())) << ::testing::PrintToString(logLines());
    auto aside = asideCopies(appFile());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::readRawFile(aside[0]), garbage);
    EXPECT_TRUE(logContains(aside[0].string()));
    // Reading wrote nothing in its place.
    EXPECT_FALSE(fs::exists(appFile()));

    // The next write starts a new file under the normal name and must not touch the copy.
    defaults().setBool_forKey(false, "snapBack");
    EXPECT_TRUE(fs::exists(appFile()));
    EXPECT_EQ(test::readRawFile(aside[0]), garbage);
    relaunch();
    EXPECT_EQ(defaults().objectForKey("snapBack"), Value(false));
    // The second load finds a good file, so no further copy is made.
    EXPECT_EQ(asideCopies(appFile()).size(), 1u);
}

// A settings file as the platform writes it, with `bad` as the raw text of
// one more member.
std::string fileWith(const std::string& badKey, const std::string& badValue) {
    // The bad member stands between good ones, so a reader that stopped at it would miss
    // registeredHotkeys and padding. Key and value are inserted without escaping, which lets a
    // caller pass any markup.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>snapBack</key><false/>"
           "<key>" + badKey + "</key>" + badValue +
           "<key>registeredHotkeys</key><dict><key>2</key><dict><key>keyCode</key><integer>123</integer>"
           "<key>modifiers</key><integer>4096</integer></dict></dict>"
           "<key>padding</key><real precision=\"single\">4</real>"
           "</dict></plist>";
}

// Unlike the corrupt file above, the XML here is well formed and a single value in it makes no
// sense. The file therefore stays in use, and a copy is made only once a write would drop the
// skipped value.
TEST_F(UserDefaultsTest, OneUnreadableValueIsSkippedAndTheRestIsRead) {
    // Each row fails for its own kind: an integer beyond the 64-bit range, bytes that are not
    // base64, a date that is a word, and an array in which one number is malformed. The last loses
    // its good string "ok" too.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"QLNDidResetTCC", "<integer>99999999999999999999</integer>"},
        {"QLNAppSettings", "<data>@@not base64@@</data>"},
        {"QLNDidLaunchTime", "<date>yesterday</date>"},
        {"2001", "<array><string>ok</string><real>1.2.3</real></array>"}, // a value is read whole or not at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // These three steps separate the cases. An old log line could satisfy logContains(), a
        // domain still in memory would hide the new file, and a copy left by the previous case
        // would spoil the count.
        clearLog();
        relaunch();
        fs::remove_all(appFile().parent_path());
        const std::string text = fileWith(c.key, c.value);
        test::writeRawFile(appFile(), text);

        EXPECT_EQ(defaults().objectForKey("snapBack"), Value(false));
        EXPECT_EQ(defaults().floatForKey("padding"), 4.0f);
        ASSERT_TRUE(defaults().dictionaryForKey("registeredHotkeys"));
        EXPECT_FALSE(defaults().objectForKey(c.key));
        EXPECT_TRUE(logContains(std::string("skipped the value of \"") + c.key + "\"")) << PrintToString(logLines());
        // Reading moved nothing.
        EXPECT_EQ(test::readRawFile(appFile()), text);
        // As long as nothing is written the original still holds the skipped value, so there is no
        // need for a copy.
        EXPECT_TRUE(asideCopies(appFile()).empty());

        // The first write keeps the file with the skipped value aside.
        defaults().setBool_forKey(true, "snapBack");
        auto aside = asideCopies(appFile());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(test::readRawFile(aside[0]), text);
        defaults().setBool_forKey(false, "snapBack");
        // The file replaced by this second write no longer contains the unreadable value, so
        // nothing would be lost.
        EXPECT_EQ(asideCopies(appFile()).size(), 1u) << "kept aside once";
        // padding and registeredHotkeys were read but not set in this run. Finding them after the
        // relaunch shows that the first write saved everything that had been read, not just the
        // changed key.
        relaunch();
        EXPECT_EQ(defaults().floatForKey("padding"), 4.0f);
        EXPECT_TRUE(defaults().dictionaryForKey("registeredHotkeys"));
    }
}

TEST_F(UserDefaultsTest, AFileThatCannotBeReadForAnotherReasonIsLeftAloneForTheRun) {
    // A folder where the file should be: opening works, reading fails, as
    // with a failing disk. The content may well be good.
    fs::create_directories(appFile());
    // A file inside the folder would reveal it if the folder were removed and created again.
    test::writeRawFile(appFile() / "inside", "kept");
    EXPECT_FALSE(defaults().objectForKey("snapBack"));
    EXPECT_TRUE(logContains("nothing is written to it for this run")) << PrintToString(logLines());
    defaults().setBool_forKey(true, "snapBack");
    EXPECT_TRUE(defaults().boolForKey("snapBack")); // in memory
    // The false result tells the caller that memory holds changes the disk does not.
    EXPECT_FALSE(defaults().synchronize());
    // Removing a key is a change like setting one and must not write here either.
    defaults().removeObjectForKey("snapBack");
    EXPECT_TRUE(fs::is_directory(appFile()));
    EXPECT_EQ(test::readRawFile(appFile() / "inside"), "kept");
    EXPECT_TRUE(asideCopies(appFile()).empty());
}

// Moving a damaged file aside is reserved for the application's own domain. For other domains the
// store reads what it can, and leaves the file alone when some of it is unreadable.
TEST_F(UserDefaultsTest, DomainsOfOtherProgramsAreNeverMovedOrWritten) {
    const fs::path global = defaults().pathForDomain(UserDefaults::kGlobalDomain);
    test::writeRawFile(global, "garbage");
    // A key that is missing in the application domain sends the search on to the global one, which
    // is how the damaged file gets read.
    EXPECT_FALSE(defaults().objectForKey("AppleActionOnDoubleClick"));
    EXPECT_TRUE(logContains("is left as it is")) << PrintToString(logLines());
    EXPECT_EQ(test::readRawFile(global), "garbage");
    EXPECT_TRUE(asideCopies(global).empty());
    // Writing the own domain leaves the other alone.
    defaults().setBool_forKey(true, "snapBack");
    EXPECT_EQ(test::readRawFile(global), "garbage");

    // Partly readable: what can be read is read, and the file is not
    // written over, since its owner's skipped value would be lost.
    const std::string wm = "com.apple.WindowManager";
    const fs::path wmFile = defaults().pathForDomain(wm);
    // "1e" is not an integer, so this one member is skipped while the others can be read.
    const std::string text = fileWith("GloballyEnabled", "<integer>1e</integer>");
    test::writeRawFile(wmFile, text);
    auto read = defaults().persistentDomainForName(wm);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at("snapBack"), Value(false));
    EXPECT_FALSE(read->count("GloballyEnabled"));
    defaults().setPersistentDomain_forName({{"GloballyEnabled", Value(true)}}, wm);
    EXPECT_EQ(test::readRawFile(wmFile), text);
    EXPECT_TRUE(asideCopies(wmFile).empty());
}

TEST_F(UserDefaultsTest, AFileThatIsNotADictionaryCountsAsCorrupt) {
    // Well-formed XML with a list at the top. It parses, but has no keys to read, so it is treated
    // like text that does not parse.
    const std::string text = xmlFromValue(Value(Array{Value(1)}));
    test::writeRawFile(appFile(), text);
    // Nothing is registered and no global domain is written in this test, so an empty result means
    // that the file contributed nothing.
    EXPECT_EQ(defaults().dictionaryRepresentation(), Dictionary{});
    auto aside = asideCopies(appFile());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::readRawFile(aside[0]), text);
    EXPECT_TRUE(logContains("not a dictionary"));
}

TEST_F(UserDefaultsTest, AnUnreadableFileThatCannotBeMovedIsNeverOverwritten) {
    test::writeRawFile(appFile(), "garbage");
    // Every name the file could be moved to is taken (permissions would not
    // stop the superuser, so take the names instead).
    const std::string stamp = ".corrupt-20261218-090000";
    // A copy is named after the clock's time, and with -2, -3 and so on up to -999 when that name
    // is taken. The stamp has to match the time at which the fixture's clock starts, and the loop
    // has to cover each number the store tries; otherwise the move would succeed and the test
    // would fail.
    test::writeRawFile(appFile().string() + stamp, "earlier copy");
    for (int n = 2; n < 1000; ++n) test::writeRawFile(appFile().string() + stamp + "-" + std::to_string(n), "earlier copy");

    // The first use of the domain, so this one call both finds the file unreadable and has to
    // decide not to save over it.
    defaults().setBool_forKey(true, "k");
    EXPECT_TRUE(defaults().boolForKey("k")); // kept in memory
    EXPECT_EQ(test::readRawFile(appFile()), "garbage");
    EXPECT_EQ(test::readRawFile(appFile().string() + stamp), "earlier copy");
    EXPECT_TRUE(logContains("its changes are not saved"));
    // An explicit request to save must not get round the refusal.
    EXPECT_FALSE(defaults().synchronize());
    EXPECT_EQ(test::readRawFile(appFile()), "garbage");
}

TEST_F(UserDefaultsTest, AFailedWriteIsRetriedBySynchronize) {
    // A file where the preferences folder should be makes every write fail.
    const fs::path folder = appFile().parent_path();
    // With a plain file under the folder's name, the folder cannot be created and nothing can be
    // written below it.
    test::writeRawFile(folder, "in the way");
    defaults().setInteger_forKey(7, "k");
    EXPECT_TRUE(logContains("cannot save the domain com.quillane.Quillane"));
    EXPECT_EQ(defaults().integerForKey("k"), 7); // still there in memory
    EXPECT_FALSE(defaults().synchronize());

    // No setter is called after the obstacle is gone, so the value reaches the disk only if the
    // failed write was remembered as pending.
    fs::remove(folder);
    EXPECT_TRUE(defaults().synchronize());
    relaunch();
    EXPECT_EQ(defaults().integerForKey("k"), 7);
}

// The observer notes what "k" reads as at each notification, so the list shows both how many were
// posted and what was visible at that moment.
TEST_F(UserDefaultsTest, EveryWritePostsTheChangeNotification) {
    std::vector<std::string> seen;
    NotificationCenter::defaultCenter().addObserver(
        std::string(UserDefaults::kDidChangeNotification), nullptr, [&](const Notification& n) {
            // The sender is the defaults object itself.
            EXPECT_EQ(n.object, &defaults());
            // Observers re-read their settings while being told; that must see the change.
            auto v = defaults().objectForKey("k");
            seen.push_back(v ? *v->stringValue() : "nil");
        });
    defaults().setInteger_forKey(1, "k");
    defaults().setObject_forKey(Value("two"), "k");
    defaults().removeObjectForKey("k");
    // "k" is already gone here, yet setting it to nothing still posts. So does the write to
    // another domain on the next line, which leaves "k" absent and accounts for the third "nil".
    defaults().setObject_forKey(std::nullopt, "k");
    defaults().setPersistentDomain_forName({{"AutoHide", Value(true)}}, "com.apple.WindowManager");
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "two", "nil", "nil", "nil"}));
}

TEST_F(UserDefaultsTest, OtherDomainsAreReadAndWrittenByName) {
    const std::string wm = "com.apple.WindowManager";
    // A domain without a file is absent, which is not the same as an empty dictionary.
    EXPECT_FALSE(defaults().persistentDomainForName(wm));
    test::writeRawFile(defaults().pathForDomain("com.apple.dock"),
             xmlFromValue(Value(Dictionary{{"orientation", Value("left")}})));
    EXPECT_EQ(defaults().persistentDomainForName("com.apple.dock"), (Dictionary{{"orientation", Value("left")}}));

    defaults().setPersistentDomain_forName({{"GloballyEnabled", Value(true)}}, wm);
    relaunch();
    auto d = defaults().persistentDomainForName(wm);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->at("GloballyEnabled"), Value(true));
    // A named domain is reached by its name alone; only the application and global domains and the
    // registrations are searched by key.
    EXPECT_FALSE(defaults().objectForKey("GloballyEnabled")); // not in the search order

    defaults().removePersistentDomainForName(wm);
    EXPECT_FALSE(defaults().persistentDomainForName(wm));
    // Removing a whole domain deletes its file, whereas removing its last key would keep one with
    // an empty dictionary.
    EXPECT_FALSE(fs::exists(defaults().pathForDomain(wm)));
}

TEST_F(UserDefaultsTest, DomainNamesCannotLeaveThePreferencesFolder) {
    // The name becomes part of a path. Joined without a check, "../escape" would end up as
    // escape.plist one folder above Preferences, which is where the test looks afterwards.
    for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
        defaults().setPersistentDomain_forName({{"x", Value(1)}}, name);
        // The refused values are not kept in memory either, so a bad name cannot appear to work
        // until the next launch.
        EXPECT_FALSE(defaults().persistentDomainForName(name)) << name;
    }
    EXPECT_FALSE(fs::exists(home.path() / ".config/Quillane/escape.plist"));
    EXPECT_TRUE(logContains("is not a valid domain name"));
}

TEST_F(UserDefaultsTest, TheApplicationDomainNameChoosesTheFile) {
    UserDefaults::setApplicationDomain("com.example.Other");
    defaults().setBool_forKey(true, "k");
    EXPECT_TRUE(fs::exists(defaults().pathForDomain("com.example.Other")));
    EXPECT_FALSE(fs::exists(appFile()));
    relaunch(); // back to the default name
    EXPECT_EQ(UserDefaults::applicationDomain(), "com.quillane.Quillane");
    // The file of com.example.Other still holds "k", but the default domain does not read it.
    EXPECT_FALSE(defaults().objectForKey("k"));
}

TEST_F(UserDefaultsTest, TheHomeFolderIsLookedUpAgainAfterAReset) {
    defaults().setBool_forKey(true, "k");
    // The second home takes over from the fixture's one, whose files stay where they are. The
    // store notices at the relaunch, and the "k" saved in the first home is then out of reach.
    test::TemporaryHome other;
    relaunch();
    EXPECT_FALSE(defaults().objectForKey("k"));
    defaults().setBool_forKey(true, "there");
    // Written out because appFile() still points into the fixture's first home.
    EXPECT_TRUE(fs::exists(other.path() / ".config/Quillane/Preferences/com.quillane.Quillane.plist"));
}

// The limit is checked before writing. The test value is 32 MiB and one byte long, so it is too
// large even before the markup around it is counted.
TEST_F(UserDefaultsTest, AChangeThatWouldMakeTheFileTooLargeToReadIsRefusedAndTheFileKept) {
    defaults().setInteger_forKey(7, "k");
    defaults().setObject_forKey(Value(std::string("small")), "text");
    const std::string before = test::readRawFile(appFile());
    // Larger than the reader takes: every later launch would read nothing.
    const std::string huge((32u << 20) + 1, 'a');

    // The two keys need different ways back: "text" must return to its earlier value, while "new"
    // must disappear.
    for (const char* key : {"text", "new"}) {
        SCOPED_TRACE(key);
        clearLog();
        defaults().setObject_forKey(Value(huge), key);
        EXPECT_TRUE(logContains("a change to the domain com.quillane.Quillane is refused")) << PrintToString(logLines());
        EXPECT_EQ(test::readRawFile(appFile()), before);
        // Taken back in memory too, so that later writes are not refused.
        EXPECT_EQ(defaults().stringForKey("text"), "small");
        EXPECT_FALSE(defaults().objectForKey("new"));
    }
    clearLog();
    // Replacing a whole domain is refused as a unit: the small new value for "k" is not saved on
    // its own.
    defaults().setPersistentDomain_forName({{"k", Value(std::int64_t{1})}, {"text", Value(huge)}},
                                         "com.quillane.Quillane");
    EXPECT_TRUE(logContains("is refused")) << PrintToString(logLines());
    EXPECT_EQ(test::readRawFile(appFile()), before);

    // Saving writes the complete domain, so this small change goes through only if none of the
    // refused text stayed behind in memory.
    defaults().setInteger_forKey(8, "k");
    EXPECT_TRUE(defaults().synchronize());
    relaunch();
    EXPECT_EQ(defaults().integerForKey("k"), 8);
    EXPECT_EQ(defaults().stringForKey("text"), "small");
}

} // namespace
