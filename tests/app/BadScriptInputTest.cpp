// Script input the program cannot take: refused with a message, at parse
// time where the text alone shows it, else by the command, and never a
// crash, a hang or an expectation reported as met.

#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// Runs short scripts against one fixed desktop and checks the exit status together with the text
// that was written. Status 2 goes with a message in err_ and an empty out_, because the script was
// refused before any command ran. Status 1 means the script was accepted but a command failed, and
// its message is in out_. Display 2 starts at x 1000, the right edge of display 1, so the window
// "Aside" at x 1100 lies 100 points into it; several expectations rest on these numbers.
const char* kTwoDisplays = R"({
  "displays": [{"id": 1, "frame": [0, 0, 1000, 800], "menuBar": 25},
               {"id": 2, "frame": [1000, 0, 800, 600], "name": "Side"}],
  "dock": {"size": 50},
  "apps": [{"name": "Editor", "windows": [{"title": "Front", "frame": [100, 100, 400, 300]},
                                           {"title": "Aside", "frame": [1100, 100, 300, 200]}]}]
})";

class BadScriptInputTest : public test::ProgramFixture {};

struct Refused {
    // A whole script line in the range test, but the JSON of one display in the connect test,
    // which has to quote it first.
    const char* line;
    const char* message; // part of what the parser says
};

TEST_F(BadScriptInputTest, NumbersOutOfTheirRangeAreRefusedBeforeAnythingRuns) {
    // Some values sit just past a limit, such as -1000001, and others far past it. 1e308 is still
    // a finite double, so a test for infinity alone would let it through.
    const std::vector<Refused> cases = {
        {"expect snapareas -1", "expected a whole number from 0 to 100000 for COUNT"},
        {"expect snapareas 0.5", "expected a whole number from 0 to 100000 for COUNT"},
        {"expect snapareas 1e300", "expected a whole number from 0 to 100000 for COUNT"},
        {"resolution 2 0 0", "expected a length more than 0 and at most 1000000 for W"},
        {"resolution 2 -100 -100", "expected a length more than 0 and at most 1000000 for W"},
        {"resolution 2 800 1e308", "expected a length more than 0 and at most 1000000 for H"},
        {"arrange 2 1e308 0", "expected a coordinate from -1000000 to 1000000 for X"},
        {"arrange 2 0 -1000001", "expected a coordinate from -1000000 to 1000000 for Y"},
        {"open \"Editor\" \"Far\" 1e308 1e308 100 100", "expected a coordinate from -1000000 to 1000000 for X"},
        {"open \"Editor\" \"Huge\" 0 0 2e6 100", "expected a length more than 0 and at most 1000000 for W"},
        {"snaparea add 1 0 0 0 100 -> 1 0 0 100 100", "expected a length more than 0 and at most 1000000 for W"},
        {"snaparea add 1 0 0 100 100 -> 1 0 1e9 100 100", "expected a coordinate from -1000000 to 1000000 for Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(runScript(std::string(c.line) + "\n", kTwoDisplays), 2);
        EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
        // The empty output shows that the refusal comes before the run; the message alone would
        // not prove that.
        EXPECT_EQ(out_, "");
    }
}

TEST_F(BadScriptInputTest, TheSnapAreaCountIsAWholeNumberFromZero) {
    // The same command is tried with 0 and 1 on an empty store. Both counts are in range, so the
    // second gives status 1 when the command runs, not the parser's 2.
    EXPECT_EQ(runScript("close \"Preferences\"\nexpect snapareas 0\n", kTwoDisplays), 0) << out_ << err_;
    EXPECT_EQ(runScript("close \"Preferences\"\nexpect snapareas 1\n", kTwoDisplays), 1);
    EXPECT_NE(out_.find("expected 1 Snap Areas in the store, found 0"), std::string::npos) << out_;
}

TEST_F(BadScriptInputTest, AConnectedDisplayIsReadAsTheDesktopFileReadsOne) {
    // 1e400 is beyond the largest double and fails while the JSON is read, whereas 2e6 reads well
    // and fails the range check after it. For the text cut off in the middle only the start of the
    // message is compared.
    const std::vector<Refused> cases = {
        {R"({"id": 5, "frame": [1800, 0, 1e400, 1080]})", "not a display: number overflow"},
        {R"({"id": 5, "frame": [1800, 0, 1920, 1080], "x": [[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]})",
         "not a display: arrays and objects nested deeper than 16"},
        {R"({"id": 5, "frame": [1800, 0, 0, 1080]})", "width and height must be positive"},
        {R"({"id": 5, "frame": [1800, 0, 2e6, 1080]})", "out of range"},
        {R"({"id": 5, "frame": [1800, 0, 1920)", "not a display: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string quoted;
        // The JSON travels inside a quoted script argument, so each quote in it gets a backslash:
        // {"id" becomes {\"id\". The cases hold no backslashes of their own, which this loop would
        // not escape.
        for (char ch : std::string(c.line)) quoted += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        EXPECT_EQ(runScript("connect \"" + quoted + "\"\nprint displays\n", kTwoDisplays), 1);
        EXPECT_NE(out_.find(c.message), std::string::npos) << out_;
        // The script ends with "print displays" so that this absence means something: a display
        // added in spite of the error would be listed here.
        EXPECT_EQ(out_.find("display 5"), std::string::npos) << out_;
    }
}

TEST_F(BadScriptInputTest, ADisplayIsNeverShorterThanItsMenuBar) {
    EXPECT_EQ(runScript("resolution 1 1000 25\nresolution 1 1000 10\nprint displays\n", kTwoDisplays), 1);
    EXPECT_NE(out_.find("FAIL"), std::string::npos);
    EXPECT_NE(out_.find("the display must be taller than its menu bar (25 points)"), std::string::npos) << out_;
    // The old height shows that both lines were refused. Had 25, exactly the menu bar's height,
    // been accepted, the frame would now read 1000 by 25.
    EXPECT_NE(out_.find("frame 0 0 1000 800"), std::string::npos) << out_;
}

TEST_F(BadScriptInputTest, AfterThePrimaryDisplayGoesTheNextOneIsAtTheOriginWithItsWindows) {
    ASSERT_EQ(runScript("disconnect 1\nprint displays\nprint windows\narrange 2 0 0\n", kTwoDisplays), 0)
        << out_ << err_;
    EXPECT_NE(out_.find("display 2: uuid"), std::string::npos) << out_;
    // The display moves from x 1000 to 0 and its window by the same distance: 1100 - 1000 = 100,
    // as checked below.
    EXPECT_NE(out_.find("frame 0 0 800 600"), std::string::npos) << out_;
    // The window on the remaining display keeps its place on it.
    EXPECT_NE(out_.find("\"Aside\" 100 100 300 200"), std::string::npos) << out_;
}

struct Unreadable {
    const char* what;
    std::string path;
    const char* message;
};

TEST_F(BadScriptInputTest, AServedFileIsAReadableRegularFileOfBoundedSize) {
    const std::string fifo = (files_.path() / "fifo").string();
    // Without the FIFO its case would meet a missing file and test the wrong message, so the test
    // stops here on failure.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The device and the FIFO must be turned down by their type, before any reading: /dev/zero
    // never reaches an end, and opening a FIFO to read normally waits until a writer comes.
    const std::vector<Unreadable> cases = {
        {"a folder", files_.path().string(), "a folder, not a file"},
        {"a device without end", "/dev/zero", "not a regular file"},
        {"a FIFO without a writer", fifo, "not a regular file"},
        {"a missing file", (files_.path() / "missing").string(), "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runScript("serve file https://x.example.com/a \"" + c.path + "\"\n", kTwoDisplays), 1);
        EXPECT_NE(out_.find("cannot read " + c.path + ": " + c.message), std::string::npos) << out_;
    }
}

} // namespace
