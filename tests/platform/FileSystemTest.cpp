#include "platform/foundation/FileSystem.h"

#include "platform/appkit/Application.h"
#include "platform/foundation/Clock.h"
#include "platform/sim/Desktop.h"
#include "tests/support/RawFile.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace ns;
namespace fs = std::filesystem;

namespace {

// Sorted because directory_iterator promises no order, and the tests compare the whole list.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileSystemTest : public ::testing::Test {
protected:
    // Names of kept-aside copies read the time, which comes from the system
    // a program runs on: a fresh desktop, so its clock starts at its default.
    void SetUp() override {
        sim::Desktop::install(nullptr);
        program_.emplace(sim::Desktop::current().backends());
    }
    void TearDown() override { program_.reset(); }
    test::TemporaryHome home;
    std::optional<ns::Application> program_;
};

TEST_F(FileSystemTest, FoldersHangOffTheHomeFolder) {
    EXPECT_EQ(homeDirectory(), home.path());
    EXPECT_EQ(preferencesDirectory(), home.path() / ".config/Quillane/Preferences");
    EXPECT_EQ(applicationDataDirectory(), home.path() / ".local/share/Quillane");
    // An empty path drops the override, so the answer falls back to HOME; the check is left out
    // when HOME is unset or empty. The override is put back afterwards so that teardown runs with
    // the home the test began with.
    setHomeDirectory({});
    if (const char* env = std::getenv("HOME"); env && *env) {
        EXPECT_EQ(homeDirectory(), fs::path(env));
    }
    setHomeDirectory(home.path());
}

TEST_F(FileSystemTest, AtomicWriteMakesFoldersAndReplacesWholeFiles) {
    fs::path target = home.path() / "a/b/file.plist";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, "first", &error)) << error;
    ASSERT_TRUE(writeFileAtomically(target, std::string("sec\0ond", 7), &error)) << error;
    EXPECT_EQ(test::readRawFile(target), std::string("sec\0ond", 7));
    // No temporary file is left beside it.
    EXPECT_EQ(namesIn(target.parent_path()), (std::vector<std::string>{"file.plist"}));
    // New files are the owner's alone; a replaced file keeps its permissions.
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileAtomically(target, "third"));
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileSystemTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    fs::path dir = home.path() / "d";
    fs::path target = dir / "file";
    ASSERT_TRUE(writeFileAtomically(target, "old"));
    // A file-size limit makes the write of the new bytes fail half-way, as a
    // full disk would, and binds the superuser too.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    std::string error;
    bool ok = writeFileAtomically(target, "new, longer bytes", &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_EQ(test::readRawFile(target), "old");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"file"}));
}

TEST_F(FileSystemTest, WritingOverAFolderFailsAndKeepsTheFolder) {
    fs::path target = home.path() / "folder";
    fs::create_directories(target / "inside");
    EXPECT_FALSE(writeFileAtomically(target, "bytes"));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // The listing also shows that no temporary file was left next to the folder.
    EXPECT_EQ(namesIn(home.path()), (std::vector<std::string>{"folder"}));
}

TEST_F(FileSystemTest, ReadFileTellsMissingFromTooLarge) {
    fs::path p = home.path() / "f";
    EXPECT_EQ(readFile(p, 100).status, ReadStatus::Missing);
    ASSERT_TRUE(writeFileAtomically(p, "0123456789"));
    auto ok = readFile(p, 10);
    EXPECT_EQ(ok.status, ReadStatus::Ok);
    EXPECT_EQ(ok.bytes, "0123456789");
    // The limit is inclusive: ten bytes pass a limit of 10 and fail one of 9, and then no partial
    // bytes are handed back.
    auto big = readFile(p, 9);
    EXPECT_EQ(big.status, ReadStatus::TooLarge);
    EXPECT_TRUE(big.bytes.empty());
    EXPECT_EQ(readFile(home.path(), 100).status, ReadStatus::Failed); // a folder
}

TEST_F(FileSystemTest, KeepAsideNeverReplacesAnEarlierCopy) {
    sim::Desktop::current().clock().set(819277200.75); // 18 December 2026, 09:00:00.75 UTC
    fs::path p = home.path() / "x.plist";
    ASSERT_TRUE(writeFileAtomically(p, "first bad"));
    auto a = keepAside(p);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->filename(), "x.plist.corrupt-20261218-090000");
    EXPECT_FALSE(fs::exists(p));

    // Same second, same name: the second copy takes the next free name.
    ASSERT_TRUE(writeFileAtomically(p, "second bad"));
    auto b = keepAside(p);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->filename(), "x.plist.corrupt-20261218-090000-2");
    EXPECT_EQ(test::readRawFile(*a), "first bad");
    EXPECT_EQ(test::readRawFile(*b), "second bad");

    std::string error;
    EXPECT_FALSE(keepAside(home.path() / "missing", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FileSystemTest, StoredDataIsReadFromRegularFilesOnly) {
    const fs::path fifo = home.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path path;
        const char* error;
    };
    // A FIFO without a writer would block the read, a device never ends.
    for (const Case& c : {Case{fifo, "not a regular file"}, Case{"/dev/zero", "not a regular file"},
                          Case{home.path(), "a folder, not a file"}}) {
        const auto read = readFile(c.path, 1 << 20);
        EXPECT_EQ(read.status, ReadStatus::Failed) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
        EXPECT_TRUE(read.bytes.empty());
    }
    // Input named by the user may come through a pipe or a device.
    const auto device = readFile("/dev/null", 100, FileKinds::PipesToo);
    EXPECT_EQ(device.status, ReadStatus::Ok);
    EXPECT_EQ(readFile(home.path(), 100, FileKinds::PipesToo).status, ReadStatus::Failed);
}

TEST_F(FileSystemTest, AWriteGoesThroughSymbolicLinksToTheirTarget) {
    const fs::path elsewhere = home.path() / "dotfiles";
    fs::create_directories(elsewhere);
    const fs::path target = elsewhere / "settings.plist";
    ASSERT_TRUE(writeFileAtomically(target, "old"));
    const fs::path prefs = home.path() / "prefs";
    fs::create_directories(prefs);
    // A relative link, and a link to that link.
    fs::create_symlink("../dotfiles/settings.plist", prefs / "first.plist");
    fs::create_symlink(prefs / "first.plist", prefs / "second.plist");

    ASSERT_TRUE(writeFileAtomically(prefs / "second.plist", "new"));
    EXPECT_TRUE(fs::is_symlink(prefs / "second.plist"));
    EXPECT_TRUE(fs::is_symlink(prefs / "first.plist"));
    EXPECT_EQ(test::readRawFile(target), "new");
    // The temporary file was made beside the target and renamed there.
    EXPECT_EQ(namesIn(elsewhere), std::vector<std::string>{"settings.plist"});
    EXPECT_EQ(namesIn(prefs), (std::vector<std::string>{"first.plist", "second.plist"}));

    // A link to a file not made yet makes it.
    fs::create_symlink(elsewhere / "later.plist", prefs / "later.plist");
    ASSERT_TRUE(writeFileAtomically(prefs / "later.plist", "first"));
    EXPECT_TRUE(fs::is_symlink(prefs / "later.plist"));
    EXPECT_EQ(test::readRawFile(elsewhere / "later.plist"), "first");

    // A loop of links fails and leaves no temporary file.
    fs::create_symlink(prefs / "loop-b", prefs / "loop-a");
    fs::create_symlink(prefs / "loop-a", prefs / "loop-b");
    EXPECT_FALSE(writeFileAtomically(prefs / "loop-a", "x"));
    EXPECT_TRUE(fs::is_symlink(prefs / "loop-a"));
}

TEST_F(FileSystemTest, OnlyStaleTemporaryFilesOfAtomicWritesAreRemoved) {
    const fs::path dir = home.path() / "prefs";
    fs::create_directories(dir);
    auto make = [&](const std::string& name, std::chrono::minutes age) {
        std::ofstream(dir / name) << "x";
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - age);
    };
    const auto hour = std::chrono::minutes(60);
    make(".a.plist.tmp-Ab3xYz", hour);              // a write killed an hour ago
    make(".a.plist.tmp-Qw8rTy", std::chrono::minutes(0)); // a write going on
    make("a.plist.tmp-Ab3xYz", hour);               // not hidden: the user's
    make(".a.plist.tmp-Ab3", hour);                 // not the temporary's form
    make(".tmp-Ab3xYz", hour);                      // no file it stood for
    make("a.plist", hour);
    fs::create_directories(dir / ".b.plist.tmp-Zz9zZz");

    EXPECT_EQ(removeStaleTemporaryFiles(dir, std::chrono::seconds(60)), 1u);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{".a.plist.tmp-Ab3", ".a.plist.tmp-Qw8rTy",
                                                      ".b.plist.tmp-Zz9zZz", ".tmp-Ab3xYz", "a.plist",
                                                      "a.plist.tmp-Ab3xYz"}));
    EXPECT_EQ(removeStaleTemporaryFiles(home.path() / "missing", std::chrono::seconds(60)), 0u);

    // Another writer's form: only its own names go.
    make(".a.plist.copy-1234", hour);
    EXPECT_EQ(removeStaleTemporaryFiles(dir, std::chrono::seconds(60), TemporaryName{".copy-", 4}), 1u);
    EXPECT_FALSE(fs::exists(dir / ".a.plist.copy-1234"));
    EXPECT_TRUE(fs::exists(dir / ".a.plist.tmp-Ab3"));
}

} // namespace
