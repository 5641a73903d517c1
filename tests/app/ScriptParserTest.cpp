/*
 * Tests the text side of scripts without running any command: splitting lines into commands,
 * checking their arguments, wording the errors, and reading key chords. parseScript takes the
 * text, a name for messages and a CommandRegistry, and returns the commands together with the
 * errors; loadScript does the same for a file. Most parser tests use a small registry built here,
 * so a change to the program's real commands does not disturb them. Key chords are also tested
 * directly through parseKeyChord and modifiersText.
 */
#include "app/KeyChord.h"
#include "app/Script.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// A table with one command of each argument kind, so the parser is tested
// apart from what the commands do.
CommandRegistry testRegistry() {
    // The last field of each entry is left empty, since nothing here runs a command.
    CommandRegistry r;
    r.add({"move", {{"X", ArgKind::Number}, {"Y", ArgKind::Number}}, "", {}});
    // The extra true makes STEPS optional; the four coordinates before it are required.
    r.add({"drag",
           {{"X1", ArgKind::Number}, {"Y1", ArgKind::Number}, {"X2", ArgKind::Number},
            {"Y2", ArgKind::Number}, {"STEPS", ArgKind::Count, true}},
           "", {}});
    // The unnamed argument accepts just the listed words, and these words are also what the error
    // message shows.
    r.add({"down", {{"", ArgKind::Choice, true, {"left", "right", "other"}}}, "", {}});
    r.add({"key", {{"CHORD", ArgKind::Chord}}, "", {}});
    r.add({"hold", {{"MODS", ArgKind::Modifiers}}, "", {}});
    r.add({"focus", {{"TITLE", ArgKind::Text}}, "", {}});
    r.add({"print windows", {}, "", {}});
    r.add({"print", {{"WHAT", ArgKind::Text}}, "", {}}); // shorter name sharing a first word
    r.add({"snapshot", {{"FILE", ArgKind::Path}}, "", {}});
    return r;
}

TEST(ScriptParser, ReadsCommandsCommentsAndStringsKeepingLineNumbers) {
    const auto reg = testRegistry();
    const auto parsed = parseScript("# a comment\n"
                                    "\n"
                                    "move 10 -20.5   # trailing comment\r\n"
                                    "focus \"Notes \\\"draft\\\" # not a comment\"\n"
                                    "  print windows\n"
                                    "print menus\n"
                                    "drag 1 2 3 4\n"
                                    "down right\n"
                                    "key ctrl+opt+left\n"
                                    "hold cmd+shift",
                                    "t.qls", reg);
    ASSERT_TRUE(parsed.ok()) << parsed.errors[0].text();
    const auto& c = parsed.script.commands;
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].line, 3);
    // The source keeps neither the trailing comment nor the carriage return, so an echo of it is
    // one clean line.
    EXPECT_EQ(c[0].source, "move 10 -20.5");
    EXPECT_EQ(c[0].args.number(1), -20.5);
    // Inside quotes, # is ordinary text and a backslash keeps a quote from ending the string.
    EXPECT_EQ(c[1].args.text(0), "Notes \"draft\" # not a comment");
    EXPECT_EQ(c[2].spec->name, "print windows") << "the longest name wins";
    EXPECT_EQ(c[3].spec->name, "print");
    EXPECT_EQ(c[3].args.text(0), "menus");
    // STEPS was left out, so has is false and count returns the fallback 7 passed to it.
    EXPECT_FALSE(c[4].args.has(4));
    EXPECT_EQ(c[4].args.count(4, 7), 7);
    EXPECT_EQ(c[5].args.text(0), "right");
    EXPECT_EQ(c[6].args.chord(0), (KeyChord{kControl | kOption, 123, "left"}));
    EXPECT_EQ(c[7].args.modifiers(0), Modifiers{kCommand | kShift});
    // The last line has no newline and is read all the same.
    EXPECT_EQ(c[7].line, 10);
}

TEST(ScriptParser, EveryBadLineIsReportedWithFileAndLineAndNothingIsKept) {
    const auto reg = testRegistry();
    const char* text = "move 1 2\n"
                       "frobnicate 3\n"
                       "move 1\n"
                       "move 1 2 3\n"
                       "move x 2\n"
                       "move \"1\" 2\n"
                       "focus \"unterminated\n"
                       "drag 1 2 3 4 0\n"
                       "drag 1 2 3 4 2.5\n"
                       "down middle\n"
                       "key ctrl+hyper+a\n"
                       "key ctrl+\n"
                       "key ctrl+opt\n"
                       "hold cmd+a\n"
                       "\"move\" 1 2\n"
                       "focus ab\"cd\"\n"
                       "move nan 1\n"
                       "snapshot \"\"\n";
    const auto parsed = parseScript(text, "bad.qls", reg);
    // Quoted "1" is refused as a number because quotes make it text, and nan is refused although
    // common number parsers accept it.
    const std::vector<std::pair<int, std::string>> want = {
        {2, "unknown command \"frobnicate\""},
        {3, "move: missing Y (usage: move X Y)"},
        {4, "move: too many arguments"},
        {5, "move: expected a number for X, got \"x\""},
        {6, "move: expected a number for X, got \"1\""},
        {7, "string not closed: \"unterminated"},
        {8, "drag: expected a whole number from 1"},
        {9, "drag: expected a whole number from 1"},
        {10, "down: expected left|right|other, got \"middle\""},
        {11, "key: unknown modifier \"hyper\" in \"ctrl+hyper+a\""},
        {12, "key: key chord \"ctrl+\" has no key"},
        {13, "key: key chord \"ctrl+opt\" has no key"},
        {14, "hold: unknown modifier \"a\""},
        {15, "expected a command, got the string \"move\""},
        {16, "quote inside a word"},
        {17, "move: expected a number for X, got \"nan\""},
        {18, "snapshot: empty path"},
    };
    ASSERT_EQ(parsed.errors.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(parsed.errors[i].line, want[i].first);
        // The expected text may be just the start of the message, so the end of a message can
        // change without breaking this test.
        EXPECT_NE(parsed.errors[i].text().find("bad.qls:" + std::to_string(want[i].first) + ": " + want[i].second),
                  std::string::npos)
            << parsed.errors[i].text();
    }
    EXPECT_FALSE(parsed.ok());
}

TEST(ScriptParser, UnknownSubcommandNamesTheKnownOnes) {
    CommandRegistry reg;
    reg.add({"print windows", {}, "", {}});
    reg.add({"print displays", {}, "", {}});
    const auto parsed = parseScript("print menus\n", "t.qls", reg);
    ASSERT_EQ(parsed.errors.size(), 1u);
    // The first word is known, so the message lists the commands that share it, sorted by name and
    // not in the order they were added.
    EXPECT_EQ(parsed.errors[0].text(), "t.qls:1: unknown command \"print menus\" (known: print displays, print windows)");
}

TEST(ScriptParser, AFileThatCannotBeReadIsOneErrorWithoutALine) {
    const auto parsed = loadScript("/nonexistent/script.qls", testRegistry());
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_EQ(parsed.errors[0].line, 0);
    // Searching backwards from position 0 can match just at the start, so this tests a prefix and
    // allows a reason to follow.
    EXPECT_EQ(parsed.errors[0].text().rfind("/nonexistent/script.qls: cannot read the script", 0), 0u);
}

TEST(KeyChord, NamesMapToUsKeyCodesAndModifiersInAnyOrderAndCase) {
    struct Case {
        const char* text;
        Modifiers mods;
        int code;
    };
    // Codes follow key positions on a US keyboard, not the alphabet: "a" is 0 and "0" is 29. As 0
    // is a real key, failure has to show as an empty result and not as a code. "alt", "opt" and
    // "option" are the same modifier.
    const Case cases[] = {
        {"a", 0, 0},           {"cmd+w", kCommand, 13},        {"Ctrl+Opt+Left", kControl | kOption, 123},
        {"alt+ctrl+right", kControl | kOption, 124}, {"shift+cmd+4", kShift | kCommand, 21},
        {"return", 0, 36},     {"space", 0, 49},               {"escape", 0, 53},
        {"fn+f1", kFunction, 122}, {"f12", 0, 111},            {"up", 0, 126},
        {"down", 0, 125},      {"0", 0, 29},                   {"control+option+command+shift+z", kControl | kOption | kCommand | kShift, 6},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto chord = parseKeyChord(c.text, &error);
        // The chord is read through the optional below, so an empty one has to stop the test here.
        ASSERT_TRUE(chord) << c.text << ": " << error;
        EXPECT_EQ(chord->modifiers, c.mods) << c.text;
        EXPECT_EQ(chord->keyCode, c.code) << c.text;
    }
    EXPECT_FALSE(parseKeyChord("f13"));
    EXPECT_FALSE(parseKeyChord(""));
    // The text uses a fixed order, whatever the order in which the flags were combined.
    EXPECT_EQ(modifiersText(kCommand | kControl | kOption), "ctrl+opt+cmd");
}

} // namespace
