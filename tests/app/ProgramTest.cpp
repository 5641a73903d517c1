/*
 * Runs the program in process with command-line arguments, script text or standard input, and
 * checks its exit status and the text it left in out_ and err_. Status 0 means the run went
 * through, 1 that an expectation or a command failed while the script ran, and 2 that the input
 * was refused. Input is checked as a whole before a desktop is installed, so tests of refused
 * input also look for the marker desktop that SetUp put in place. The program's own desktop stays
 * current after a run, which lets a test inspect it. The README tests feed the documentation's
 * examples and command table through the same route.
 */
#include "app/CommandRegistry.h"
#include "app/ScriptCommands.h"
#include "platform/foundation/Log.h"
#include "platform/sim/Desktop.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/RawFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A small desktop: one display, one application with two windows.
const char* kDesktop = R"({
  "displays": [{"id": 1, "frame": [0, 0, 1000, 800], "menuBar": 25}],
  "dock": {"size": 50},
  "apps": [{"name": "Editor", "windows": [
      {"title": "Front", "frame": [100, 100, 400, 300]},
      {"title": "Back", "frame": [300, 200, 400, 300]}]}]
})";

// Fixture for whole runs of the program. Each test starts with a marker desktop as the current
// one, and whether it is still there after a run tells whether that run installed its own.
class ProgramTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // A marker desktop: a run that must not install anything leaves it.
        auto marker = std::make_unique<sim::Desktop>();
        // The id is what identifies the marker: no desktop text written in these tests has a
        // display 77, so finding it later can only mean that nothing replaced the marker.
        sim::DisplaySpec d;
        d.id = 77;
        d.frame = {0, 0, 640, 480};
        marker->addDisplay(d);
        // Ownership passes to the simulator here, so from now on the marker is reached only
        // through Desktop::current().
        sim::Desktop::install(std::move(marker));
    }

    // Runs the script on kDesktop and returns the exit status. With withDesktop false the base
    // fixture is handed no desktop text at all.
    int runScript(const std::string& script, bool withDesktop = true) {
        return ProgramFixture::runScript(script, withDesktop ? std::optional<std::string>(kDesktop) : std::nullopt);
    }

    // Meaningful only after a run that was refused. A run that gets as far as installing its
    // desktop replaces the marker, and display 77 is gone.
    bool markerStillInstalled() const { return sim::Desktop::current().display(77) != nullptr; }
};

// The press at 300 110 is 10 below the top edge of "Front". The pointer travels 200 right and 50
// down, so the frame goes from 100 100 to 300 150 and keeps its size of 400 x 300.
TEST_F(ProgramTest, ADragByTheTitleBarMovesTheWindowAndTheExpectationHolds) {
    // The settings window opens on the first launch; closing it uncovers
    // the title bar.
    const int status = runScript("close \"Preferences\"\n"
                                 "move 300 110\n"
                                 "drag 300 110 500 160   # by the title bar of \"Front\"\n"
                                 "expect window \"Front\" 300 150 400 300\n"
                                 "focus \"Back\"\n"
                                 "print windows\n");
    EXPECT_EQ(status, 0) << out_ << err_;
    EXPECT_EQ(err_, "");
    // The summary line counts what the desktop file holds, with the singular for one and the
    // plural for two.
    EXPECT_NE(out_.find("desktop " + (files_.path() / "desk.json").string() + ": 1 display, 1 application, 2 windows\n"),
              std::string::npos)
        << out_;
    // The newline directly after 160 is the point of the check: the blanks and the comment that
    // follow the command in the script must be gone from its echo.
    EXPECT_NE(out_.find("> drag 300 110 500 160\n"), std::string::npos) << "comments are not echoed:\n" << out_;
    EXPECT_NE(out_.find("\"Editor\" \"Front\" 300 150 400 300\n"), std::string::npos) << out_;
    // Front to back after focusing "Back".
    const auto back = out_.find("window ", out_.find("> print windows"));
    // Later searches start at this position, so that earlier output naming the same windows cannot
    // satisfy them. Without a listing they would have nowhere to start, hence the assertion.
    ASSERT_NE(back, std::string::npos);
    EXPECT_NE(out_.find("\"Editor\" \"Back\" 300 200 400 300\n", back), std::string::npos) << out_;
    // Windows are listed from front to back, so an earlier position in the text means nearer to
    // the front.
    EXPECT_LT(out_.find("\"Back\" 300 200", back), out_.find("\"Front\" 300 150", back)) << out_;
    EXPECT_NE(out_.find("ok: 1 expectation met"), std::string::npos) << out_;
}

TEST_F(ProgramTest, AFailedExpectationPrintsBothFramesRunsOnAndEndsWithStatusOne) {
    // Four outcomes in one script: a height off by 1 fails, an x off by 0.005 passes, a title that
    // does not exist fails, and a focus on an unknown title fails as a command. That makes 2 of 3
    // expectations not met and 1 failed command, with print windows still run at the end.
    const int status = runScript("expect window \"Front\" 100 100 400 301\n"
                                 "expect window \"Front\" 100.005 100 400 300\n"
                                 "expect window \"Missing\" 0 0 1 1\n"
                                 "focus \"Nowhere\"\n"
                                 "print windows\n");
    EXPECT_EQ(status, 1);
    // Failures are reported on standard output with the script's path and line, so they stand
    // among the echoed commands in the order in which they happened.
    EXPECT_NE(out_.find("FAIL " + (files_.path() / "t.qls").string() +
                        ":1: expected window \"Front\" at 100 100 400 301, but it is at 100 100 400 300"),
              std::string::npos)
        << out_;
    EXPECT_EQ(out_.find(":2:"), std::string::npos) << "within 0.01 is a match:\n" << out_;
    EXPECT_NE(out_.find(":3: expected window \"Missing\" at 0 0 1 1, but there is no window with that title"),
              std::string::npos)
        << out_;
    EXPECT_NE(out_.find(":4: no window titled \"Nowhere\""), std::string::npos) << out_;
    EXPECT_NE(out_.find("window "), std::string::npos) << "the run went on after the failures";
    // Failed commands are counted apart from expectations: the focus adds nothing to the 3.
    EXPECT_NE(out_.find("failed: 2 of 3 expectations not met, 1 command failed"), std::string::npos) << out_;
}

TEST_F(ProgramTest, ABadScriptRunsNothingAndInstallsNothing) {
    // The first line is valid and the other three are not. A single run must report all three
    // errors, so checking goes on after the first bad line.
    const int status = runScript("move 1 2\n"
                                 "snapshot out.txt\n"
                                 "wait -1\n"
                                 "wait 86400.5\n");
    EXPECT_EQ(status, 2);
    const std::string file = (files_.path() / "t.qls").string();
    EXPECT_NE(err_.find(file + ":2: snapshot: expected a file name ending in .png for FILE"), std::string::npos)
        << err_;
    EXPECT_NE(err_.find(file + ":3: wait: expected 0 or more for S"), std::string::npos) << err_;
    EXPECT_NE(err_.find(file + ":4: wait: expected at most 86400 (one day) for S"), std::string::npos) << err_;
    EXPECT_EQ(out_, "");
    EXPECT_TRUE(markerStillInstalled());
}

TEST_F(ProgramTest, ABadDesktopFileNamesItsJsonPathAndInstallsNothing) {
    // The frame of the second display has three numbers instead of four. The path in the message
    // counts from zero, so the second display is displays[1].
    const std::string desk = write("bad.json", R"({"displays": [{"id": 1, "frame": [0, 0, 800, 600]},
                                                          {"id": 2, "frame": [800, 0, 800]}]})");
    const int status = run({"--desktop", desk, "--script", write("t.qls", "print windows\n")});
    EXPECT_EQ(status, 2);
    // Compared in full, not searched: the message is the only thing on the error stream.
    EXPECT_EQ(err_, desk + ": displays[1].frame: expected [x, y, w, h]\n");
    EXPECT_EQ(out_, "");
    EXPECT_TRUE(markerStillInstalled());
}

TEST_F(ProgramTest, ANumberBeyondADoubleIsBadInputNotACrash) {
    // A double ends near 1.8e308, so 1e400 overflows while the number itself is being parsed,
    // before the shape of the file matters. It must come back as a message and status 2 like other
    // bad input.
    const std::string desk = write("big.json", "1e400");
    EXPECT_EQ(run({"--desktop", desk, "--script", write("t.qls", "print windows\n")}), 2);
    EXPECT_EQ(err_, desk + ": number overflow parsing '1e400'\n");
    EXPECT_TRUE(markerStillInstalled());
}

TEST_F(ProgramTest, TextsFromOutsideCannotForgeLinesOrReachTheTerminal) {
    // A title that would print a second, made-up window line and clear the
    // screen; a bad key name that would do the same on the error stream.
    const std::string desk = write("evil.json", R"({"displays": [{"id": 1, "frame": [0, 0, 1000, 800]}],
        "apps": [{"name": "Ed\u001b]0;x\u0007itor", "windows": [
            {"title": "A\nwindow 99 \"Fake\" \"B\" 0 0 1 1\u001b[2J", "frame": [10, 40, 300, 200]}]}]})");
    // Odd names are no reason to refuse the file: the run succeeds, and the names are escaped when
    // they are printed.
    EXPECT_EQ(run({"--desktop", desk, "--script", write("t.qls", "print windows\n")}), 0) << err_;
    EXPECT_EQ(out_.find('\x1b'), std::string::npos) << out_;
    EXPECT_EQ(out_.find('\a'), std::string::npos) << out_;
    // The words "window 99" may appear inside the title, but not at the start of a line, where
    // they would read as a window of their own.
    EXPECT_EQ(out_.find("\nwindow 99"), std::string::npos) << out_;
    // Each control character comes out as visible text, such as \x1b or \n, and inner quotes get a
    // backslash. The whole title therefore stays on one line between its quotes, followed by the
    // real frame 10 40 300 200.
    EXPECT_NE(out_.find("\"Ed\\x1b]0;x\\x07itor\" \"A\\nwindow 99 \\\"Fake\\\" \\\"B\\\" 0 0 1 1\\x1b[2J\" 10 40 300 200\n"),
              std::string::npos)
        << out_;

    // The doubled backslash reaches the file as a JSON newline escape, so the decoded key has a
    // line break before FAIL. Printed as it is, it would start a line of the error stream with
    // that word.
    const std::string bad = write("bad.json", "{\"displays\": [], \"x\\nFAIL\": 1}");
    EXPECT_EQ(run({"--desktop", bad, "--script", write("t.qls", "print windows\n")}), 2);
    EXPECT_EQ(err_.find("\nFAIL"), std::string::npos) << err_;
}

TEST_F(ProgramTest, CommandLineErrorsAreBadInput) {
    // In turn: an option that does not exist, an option without its value, one given twice, an
    // argument that belongs to no option, and a value left empty after the equals sign.
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"}, {"--script"}, {"--home", "a", "--home", "b"}, {"extra"}, {"--desktop="},
    };
    for (const auto& args : cases) {
        // Used as the label of a failure. Each case needs at least one argument for args[0] to
        // exist.
        EXPECT_EQ(run(args), 2) << args[0];
        EXPECT_NE(err_.find("usage: quillane"), std::string::npos) << err_;
        EXPECT_TRUE(markerStillInstalled());
    }
    // Asking for help is not an error: the text goes to standard output and the status is 0.
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out_.find("--desktop FILE"), std::string::npos);
}

TEST_F(ProgramTest, WithoutAScriptStandardInputIsReadOnTheBuiltInDesktop) {
    const int status = run({"--home", (files_.path() / "h").string()},
                           "expect window \"Notes.txt\" 100 100 800 600\nbogus\n");
    EXPECT_EQ(status, 2);
    // Without a script file there is no path to name, so messages carry <stdin> in its place.
    EXPECT_EQ(err_, "<stdin>:2: unknown command \"bogus\"\n");
    EXPECT_EQ(run({"--home", (files_.path() / "h").string()}, "expect window \"Notes.txt\" 100 100 800 600\n"), 0)
        << out_;
    EXPECT_NE(out_.find("desktop built-in: 1 display, 2 applications, 3 windows"), std::string::npos) << out_;
    // Read after the run has returned, from the desktop it left installed. The size is asserted
    // first because the next line takes the first element.
    ASSERT_EQ(sim::Desktop::current().displays().size(), 1u);
    EXPECT_EQ(sim::Desktop::current().displays()[0]->frame, (ns::Rect{0, 0, 1440, 900}));
    EXPECT_EQ(sim::Desktop::current().menuBarHeight(1), 25);
}

// Reads the size from a PNG's header chunk.
bool pngSize(const std::string& path, std::uint32_t* w, std::uint32_t* h) {
    // The first 24 bytes reach exactly to the end of the height: signature in 0 to 7, chunk length
    // in 8 to 11, chunk type in 12 to 15, width in 16 to 19, height in 20 to 23. Both sizes have
    // their highest byte first, so 0, 0, 13, 32 is 13 x 256 + 32 = 3360.
    std::ifstream in(path, std::ios::binary);
    // Unsigned bytes, widened to 32 bits before they are shifted, keep values above 127 from
    // turning negative.
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    // The length of 8 is given on both sides because neither the buffer nor its pieces end in a
    // null character.
    if (std::string(reinterpret_cast<char*>(b), 8) != std::string("\x89PNG\r\n\x1a\n", 8)) return false;
    // Past this check the header is accepted and the results are written. On each failure before
    // it, w and h keep the values the caller gave them.
    if (std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") return false;
    *w = (std::uint32_t{b[16]} << 24) | (std::uint32_t{b[17]} << 16) | (std::uint32_t{b[18]} << 8) | b[19];
    *h = (std::uint32_t{b[20]} << 24) | (std::uint32_t{b[21]} << 16) | (std::uint32_t{b[22]} << 8) | b[23];
    return true;
}

TEST_F(ProgramTest, ASnapshotIsAPngCoveringEveryDisplay) {
    // The second display lies left of the first and starts above it. Together they span x from
    // -1920 to 1440 and y from -180 to 900, which gives the 3360 x 1080 expected below.
    const std::string desk = write("two.json", R"({
      "displays": [{"id": 1, "frame": [0, 0, 1440, 900]}, {"id": 2, "frame": [-1920, -180, 1920, 1080]}],
      "apps": [{"name": "Editor", "windows": [{"title": "Notes", "frame": [-1700, 40, 900, 700]}]}]})");
    const std::string home = (files_.path() / "h").string();
    // The test never creates the folder pictures, so the first snapshot cannot be written. The
    // second must still be made, and the tilde must stand for the folder given with --home.
    const int status = run({"--desktop", desk, "--home", home, "--script",
                            write("s.qls", "snapshot ~/pictures/missing-folder.png\nsnapshot ~/desk.png\n")});
    EXPECT_EQ(status, 1) << "a picture that cannot be written fails the run";
    EXPECT_NE(out_.find("cannot write the picture " + home + "/pictures/missing-folder.png"), std::string::npos) << out_;
    EXPECT_NE(out_.find("snapshot " + home + "/desk.png 3360 x 1080\n"), std::string::npos) << out_;
    std::uint32_t w = 0, h = 0;
    // Asserted because w and h stay 0 when the header cannot be read, and comparing them would
    // then say nothing about the picture.
    ASSERT_TRUE(pngSize(home + "/desk.png", &w, &h));
    EXPECT_EQ(w, 3360u);
    EXPECT_EQ(h, 1080u);
}

// What a person typing a script is told when a command cannot go on: what
// was wrong and what would have been right.
TEST_F(ProgramTest, RefusedCommandsSayWhyAndWhatWouldDo) {
    // Each line is refused while the script is read, hence status 2 and a message on the error
    // stream, unlike a command that fails while running.
    const struct {
        std::string line;
        std::string said;
    } refused[] = {
        {"action 99", "no window action has id 99 (the ids are "},
        {"handler nothing", "expected OPERATION (one of "},
        {"key \"ctrl+foo+left\"", "unknown modifier \"foo\" in \"ctrl+foo+left\""},
        {"key \"ctrl+opt+\"", "key chord \"ctrl+opt+\" has no key"},
    };
    for (const auto& c : refused) {
        // Names the script line in the output of a failed check, which otherwise would not tell
        // which round of the loop it came from.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(runScript(c.line + "\n"), 2);
        EXPECT_NE(err_.find(c.said), std::string::npos) << err_;
    }
    // The table only checks how this message starts. Here the list of choices is checked to hold a
    // real operation name.
    EXPECT_EQ(runScript("handler nothing\n"), 2);
    EXPECT_NE(err_.find("moveAllWindowsToMouseMonitor"), std::string::npos) << err_;
    // 2.5 is a valid number, so it gets a message of its own, different from the one for a whole
    // id that does not exist.
    EXPECT_EQ(runScript("action 2.5\n"), 2);
    EXPECT_NE(err_.find("expected a whole window action id"), std::string::npos) << err_;
    // A quoted chord is a chord.
    EXPECT_EQ(runScript("key \"ctrl+opt+left\"\n"), 0) << out_ << err_;
}

TEST_F(ProgramTest, FocusOnASharedTitleListsTheWindowsAndTakesANumber) {
    // The open command adds a second window titled "Front" to the same application. A title alone
    // is then ambiguous, and 99 is the number of neither window, so both focus commands fail while
    // the script runs.
    const int status = runScript("open \"Editor\" \"Front\" 500 400 300 200\n"
                                 "focus \"Front\"\n"
                                 "focus \"Front\" 99\n");
    EXPECT_EQ(status, 1);
    EXPECT_NE(out_.find(":2: 2 windows are titled \"Front\", give the number of one: focus \"Front\" NUMBER; window "),
              std::string::npos)
        << out_;
    // The text after the semicolon starts the next entry, so the newly opened window must be
    // listed before the older one.
    EXPECT_NE(out_.find("\"Editor\" 500 400 300 200; window "), std::string::npos) << out_;
    EXPECT_NE(out_.find("\"Editor\" 100 100 400 300"), std::string::npos) << out_;
    EXPECT_NE(out_.find(":3: no window titled \"Front\" has number 99"), std::string::npos) << out_;
    EXPECT_NE(out_.find("failed: 0 of 0 expectations not met, 2 commands failed"), std::string::npos) << out_;

    // The number print windows shows picks the one meant: the back one comes to the front.
    const size_t back = out_.find("\"Editor\" 100 100 400 300");
    // Searches backwards from the frame of the older window to the nearest "window " and steps
    // over its 7 characters, which lands on the first character of the number in that same entry.
    const size_t number = out_.rfind("window ", back) + 7;
    // The number ends at the next blank. It is copied out so that it can go into the script of the
    // next run.
    const std::string n = out_.substr(number, out_.find(' ', number) - number);
    // The number comes from one run and is used in another. This holds only as long as the same
    // desktop and the same commands give the windows the same numbers each time.
    EXPECT_EQ(runScript("open \"Editor\" \"Front\" 500 400 300 200\nfocus \"Front\" " + n + "\nprint windows\n"), 0)
        << out_;
    // The line directly after the echo is the frontmost window, so finding the number there proves
    // that the older window was raised.
    EXPECT_NE(out_.find("> print windows\nwindow " + n + " "), std::string::npos) << out_;
}

TEST_F(ProgramTest, AMissingMenuItemNamesTheItemsThere) {
    // Choosing a missing item is a failed command, not bad input: which items exist is known only
    // once the menu is open.
    const int status = runScript("menu status\nchoose \"No Such Item\"\n");
    EXPECT_EQ(status, 1);
    EXPECT_NE(out_.find("has no item \"No Such Item\"; the menu closed ("), std::string::npos) << out_;
    // The closing quote is left out, so the check holds for an item whose title merely begins with
    // Quit.
    EXPECT_NE(out_.find("\"Quit"), std::string::npos) << out_;
}

TEST_F(ProgramTest, DisconnectSaysWhichDisplayWent) {
    // The display is given as JSON inside a quoted script argument, so its quotes are escaped once
    // for the script and once more for C++. Its x of 1000 places it against the right edge of the
    // existing display.
    EXPECT_EQ(runScript("connect \"{\\\"id\\\": 5, \\\"frame\\\": [1000, 0, 800, 600]}\"\ndisconnect 5\n"), 0)
        << out_ << err_;
    EXPECT_NE(out_.find("display 5 connected"), std::string::npos) << out_;
    EXPECT_NE(out_.find("display 5 disconnected"), std::string::npos) << out_;
}

// The README is how a newcomer meets the program: its first example runs on
// the desktop file it shows, and its table lists every command there is.
class ReadmeTest : public ProgramTest {
protected:
    // Gives an empty text when the environment does not say where the sources are. The tests take
    // that as the sign to skip instead of failing.
    std::string readme() {
        const char* src = std::getenv("QUILLANE_SOURCE_DIR");
        if (!src) return {};
        return test::readRawFile(std::filesystem::path(src) / "README.md");
    }
    // The code block after the first line that starts with `opening`.
    static std::string block(const std::string& text, const std::string& opening) {
        // The leading newline ties the match to the start of a line, so the same characters in the
        // middle of a sentence are passed over. An opening on the very first line of the text is
        // not found either.
        const size_t start = text.find("\n" + opening);
        if (start == std::string::npos) return {};
        const size_t body = text.find('\n', start + 1) + 1;
        const size_t end = text.find("\n```", body);
        // The extra character keeps the block's last newline. In "a\n```json\n{}\n```" the body
        // starts at 10 and the closing newline is at 12, so 3 characters are taken: "{}\n". A
        // block that is never closed gives an empty text.
        return end == std::string::npos ? std::string() : text.substr(body, end + 1 - body);
    }
};

TEST_F(ReadmeTest, TheFirstScriptRunsOnTheDesktopFileShown) {
    const std::string text = readme();
    if (text.empty()) GTEST_SKIP() << "QUILLANE_SOURCE_DIR not set";
    const std::string desktop = block(text, "```json");
    const size_t scriptIntro = text.find("A script has one command a line");
    ASSERT_NE(scriptIntro, std::string::npos);
    // A bare fence would match the JSON block first, so the search starts at the sentence that
    // introduces the script.
    const std::string script = block(text.substr(scriptIntro), "```");
    ASSERT_FALSE(desktop.empty());
    // Makes sure the block found is the script meant here. The check for one met expectation below
    // depends on this line being in it.
    ASSERT_NE(script.find("expect window"), std::string::npos) << script;
    const int status = run({"--desktop", write("readme.json", desktop), "--home", (files_.path() / "home").string(),
                            "--script", write("readme.qls", script)});
    EXPECT_EQ(status, 0) << out_ << err_;
    EXPECT_NE(out_.find("ok: 1 expectation met"), std::string::npos) << out_;
}

TEST_F(ReadmeTest, EveryCommandIsInTheTable) {
    const std::string text = readme();
    if (text.empty()) GTEST_SKIP() << "QUILLANE_SOURCE_DIR not set";
    // Walks the registry the program itself uses, so a newly registered command fails this test
    // until the table has an entry for it.
    for (const auto* command : quillane::scriptCommands().commands()) {
        // Only the opening backtick is added, because the name may be followed by its arguments or
        // directly by the closing backtick.
        const std::string name = "`" + command->name;
        // A name counts at the start of a table cell or after a slash, where several commands
        // share a cell. The blank or backtick required after it keeps a longer name with the same
        // beginning from passing for it.
        const bool listed = text.find("| " + name + " ") != std::string::npos ||
                            text.find("| " + name + "`") != std::string::npos ||
                            text.find("/ " + name + " ") != std::string::npos ||
                            text.find("/ " + name + "`") != std::string::npos;
        EXPECT_TRUE(listed) << command->usage() << " is not in the README's table of commands";
    }
}

} // namespace
