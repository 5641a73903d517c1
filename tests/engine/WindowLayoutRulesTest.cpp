/*
 * Pins down the rules that decide which windows enter a saved layout, which saved entry may claim
 * an open window, and where a restored frame lands. The rules are called as plain functions on
 * hand-built values, so no desktop or running application is needed. Tests are mostly tables: one
 * helper builds window facts for the save filter, another builds the key-to-text descriptions that
 * the matching rules compare. Matching is tried at accuracies 1 to 4, each with its own test, and
 * the last group covers frames: comparing them, reading them back and fitting them onto displays.
 */
#include "engine/WindowLayoutRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::LayoutDescription;
using engine::LayoutWindowFacts;
using engine::SameAppDescriptions;

namespace {

// Builds facts that pass the save filter as long as the size is large enough, so a test can change
// one fact and know that this change caused the result. The title defaults to one longer than a
// single character, which keeps the title rule out of the size cases.
LayoutWindowFacts standardWindow(ns::Size size, std::string title = "Notes") {
    LayoutWindowFacts f;
    f.positionSettable = true;
    f.standardWindow = true;
    f.title = std::move(title);
    f.position = ns::Point{10, 40};
    f.size = size;
    f.parentTitle = "Editor";
    f.role = "AXWindow";
    return f;
}

TEST(LayoutSaveFilter, Table) {
    struct Case {
        const char* what;
        LayoutWindowFacts facts;
        bool saved;
    };
    // Takes the facts by value and returns the edited copy, so each table row starts from its own
    // fresh window and no edit leaks into another row.
    auto with = [](LayoutWindowFacts f, auto edit) {
        edit(f);
        return f;
    };
    // The smallest size saved is 65 x 24: 64 wide or 23 high is refused. The title matters just
    // for windows that are not standard, which need at least two characters. "\xC3\xA9" is two
    // bytes in UTF-8 but one character, so counting bytes would wrongly save that row. A missing
    // size does not fail the size rule.
    const Case cases[] = {
        {"a plain window", standardWindow({300, 200}), true},
        {"64 wide", standardWindow({64, 300}), false},
        {"23 high", standardWindow({300, 23}), false},
        {"exactly 65 x 24", standardWindow({65, 24}), true},
        {"position not settable", with(standardWindow({300, 200}), [](auto& f) { f.positionSettable = false; }), false},
        {"title-less, not standard", with(standardWindow({300, 200}, ""), [](auto& f) { f.standardWindow = false; }),
         false},
        {"one character, not standard",
         with(standardWindow({300, 200}, "\xC3\xA9"), [](auto& f) { f.standardWindow = false; }), false},
        {"two characters, not standard",
         with(standardWindow({300, 200}, "ab"), [](auto& f) { f.standardWindow = false; }), true},
        {"title-less standard window", standardWindow({300, 200}, ""), true},
        {"no title at all, standard", with(standardWindow({300, 200}), [](auto& f) { f.title.reset(); }), true},
        {"without a size", with(standardWindow({300, 200}), [](auto& f) { f.size.reset(); }), true},
        {"of the excluded application",
         with(standardWindow({300, 200}), [](auto& f) { f.parentTitle = "Marvoline"; }), false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::layoutDescriptionFor(c.facts).has_value(), c.saved) << c.what;
}

TEST(LayoutSaveFilter, KeysArePresentOnlyForValuesThatExist) {
    LayoutWindowFacts f = standardWindow({640.5, 480});
    f.document = "file:///Users/me/Notes.txt";
    f.desc = "editor window";
    const auto d = engine::layoutDescriptionFor(f);
    ASSERT_TRUE(d);
    // The whole map is compared, so an extra key fails the test as surely as a missing one.
    // Numbers are written in their short form: 640.5 keeps its fraction, while 480 gets no ".0".
    const LayoutDescription want{{"size", "{640.5, 480}"},   {"position", "{10, 40}"},
                                 {"document", "file:///Users/me/Notes.txt"}, {"windowName", "Notes"},
                                 {"desc", "editor window"},  {"role", "AXWindow"},
                                 {"parentTitle", "Editor"}};
    EXPECT_EQ(*d, want);

    // A window without a size or position is still described, but the keys must be absent rather
    // than hold empty or zero text.
    f.size.reset();
    f.position.reset();
    const auto bare = engine::layoutDescriptionFor(f);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->contains("size"));
    EXPECT_FALSE(bare->contains("position"));
}

TEST(LayoutDocumentFolder, Table) {
    struct Case {
        std::string document;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"file:///Users/me/Notes.txt", "file:///Users/me/"},
        {"/Users/me/Notes.txt", "file:///Users/me/"},
        {"file:///Users/me/Project/", "file:///Users/me/"},
        {"file:///Notes.txt", "file:///"},
        {"Notes.txt", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::documentFolder(c.document), c.folder) << c.document;
}

// An empty document leaves the key out, which is how the tables express a window without a
// document. An empty title is different: its key stays, with empty text.
LayoutDescription window(std::string app, std::string title, std::string document = {}) {
    LayoutDescription d{{"parentTitle", std::move(app)}, {"windowName", std::move(title)}};
    if (!document.empty()) d["document"] = std::move(document);
    return d;
}

// sameApps stands for the open windows of the application that the rule may weigh against the
// current one. Many rows leave it empty because their outcome does not depend on other windows.
struct RuleCase {
    const char* what;
    LayoutDescription saved;
    LayoutDescription current;
    std::vector<LayoutDescription> sameApps;
    bool want;
};

void check(int accuracy, const std::vector<RuleCase>& cases) {
    for (const RuleCase& c : cases) {
        SameAppDescriptions same;
        // The list holds pointers into the case itself, so the loop variable must be a reference.
        // A copy would leave every pointer aimed at an object that is gone after its iteration.
        for (const auto& d : c.sameApps) same.push_back(&d);
        EXPECT_EQ(engine::shouldRestore(accuracy, c.saved, c.current, same), c.want)
            << "accuracy " << accuracy << ": " << c.what;
    }
}

// The application is compared first, then document, folder and title in turn. In the row where
// another window has the document, Plan.txt shares both the folder and the title "A" with the
// saved entry, yet it is refused because the window showing Notes.txt has the better claim. When
// the current window has no document, the title decides, and an empty current title accepts any
// entry.
TEST(LayoutMatchingRules, Accuracy1DocumentFolderOrTitle) {
    const std::string notes = "file:///Users/me/Notes.txt";
    const std::string plan = "file:///Users/me/Plan.txt";
    check(1, {
                 {"same document", window("Editor", "A", notes), window("Editor", "B", notes), {}, true},
                 {"other application", window("Editor", "A", notes), window("Viewer", "A", notes), {}, false},
                 {"current application title shorter than 2 passes", window("Editor", "A", notes),
                  window("X", "A", notes), {}, true},
                 {"another window has the document", window("Editor", "A", notes), window("Editor", "A", plan),
                  {window("Editor", "Z", notes)}, false},
                 {"same folder", window("Editor", "A", notes), window("Editor", "B", plan), {}, true},
                 {"other folder, same title", window("Editor", "A", notes),
                  window("Editor", "A", "file:///Volumes/Other/x.txt"), {}, true},
                 {"other folder, other title", window("Editor", "A", notes),
                  window("Editor", "B", "file:///Volumes/Other/x.txt"), {}, false},
                 {"current without document: title test", window("Editor", "Notes", notes),
                  window("Editor", "Notes"), {}, true},
                 {"no documents, titles equal", window("Editor", "Notes"), window("Editor", "Notes"), {}, true},
                 {"no documents, titles differ", window("Editor", "Notes"), window("Editor", "Plan"), {}, false},
                 {"current title-less takes any", window("Editor", "Notes"), window("Editor", ""), {}, true},
             });
}

// Equality is not enough here: title and application name must each have at least two characters,
// so "N" against "N" and "E" against "E" both fail.
TEST(LayoutMatchingRules, Accuracy2TitleAndApplication) {
    check(2, {
                 {"both equal", window("Editor", "Notes"), window("Editor", "Notes"), {}, true},
                 {"title differs", window("Editor", "Notes"), window("Editor", "Plan"), {}, false},
                 {"one-character title", window("Editor", "N"), window("Editor", "N"), {}, false},
                 {"one-character application", window("E", "Notes"), window("E", "Notes"), {}, false},
                 {"other application", window("Editor", "Notes"), window("Viewer", "Notes"), {}, false},
             });
}

// The saved document differs from "close" by one character, v2 against v3, and from "far" by most
// of its file name, so "close" wins while both are listed. With no listed windows, or none with a
// document, there is nothing better to prefer and the window passes. An identical document in
// another application is still refused.
TEST(LayoutMatchingRules, Accuracy3ClosestDocument) {
    const auto saved = window("Editor", "Report", "file:///Users/me/Report%20v2.pages");
    const auto close = window("Editor", "x", "file:///Users/me/Report%20v3.pages");
    const auto far = window("Editor", "y", "file:///Users/me/Invoice.pdf");
    check(3, {
                 {"the best of its application", saved, close, {close, far}, true},
                 {"not the best", saved, far, {close, far}, false},
                 {"no window of its application", saved, far, {}, true},
                 {"other application", saved, window("Viewer", "x", "file:///Users/me/Report%20v2.pages"), {close},
                  false},
                 {"application not running matches a nameless one", saved, window("", "x"), {}, true},
                 {"documents of the application all empty", saved, window("Editor", "x"), {window("Editor", "x")},
                  true},
             });
}

TEST(LayoutMatchingRules, Accuracy4ApplicationOnlyAndOthersNo) {
    check(4, {
                 {"same application", window("Editor", "Notes"), window("Editor", "Else"), {}, true},
                 {"other application", window("Editor", "Notes"), window("Viewer", "Notes"), {}, false},
                 {"short application title", window("E", "Notes"), window("E", "Notes"), {}, false},
             });
    // An unknown accuracy matches nothing, even when both descriptions are identical.
    check(5, {{"no such accuracy", window("Editor", "Notes"), window("Editor", "Notes"), {}, false}});
}

TEST(LayoutFrames, TwoPointTolerance) {
    struct Case {
        const char* size;
        const char* position;
        bool match;
    };
    // Each of the four numbers may differ by up to 2 points, the limit included: 602, 398, 102 and
    // 48 are all exactly 2 away and match. A single number 2.5 away, such as 602.5 or 47.5, is
    // enough to fail.
    const LayoutDescription saved{{"size", "{600, 400}"}, {"position", "{100, 50}"}};
    const Case cases[] = {
        {"{600, 400}", "{100, 50}", true},   {"{602, 398}", "{102, 48}", true},
        {"{602.5, 400}", "{100, 50}", false}, {"{600, 400}", "{100, 47.5}", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::layoutFramesMatch(saved, {{"size", c.size}, {"position", c.position}}), c.match)
            << c.size << " " << c.position;
    // A missing text reads as zero on both sides.
    EXPECT_TRUE(engine::layoutFramesMatch({}, {{"size", "{1, 2}"}}));
}

TEST(LayoutFrames, SavedFrameNeedsSizeAndPosition) {
    // The rectangle takes its origin from the position text and its extent from the size text.
    // Unlike the comparison above, a missing text is not read as zero here, since that would send
    // a window to the corner or give it no size.
    EXPECT_EQ(engine::savedLayoutFrame({{"size", "{600, 400}"}, {"position", "{100, 50}"}}),
              (ns::Rect{100, 50, 600, 400}));
    EXPECT_FALSE(engine::savedLayoutFrame({{"size", "{600, 400}"}}));
    EXPECT_FALSE(engine::savedLayoutFrame({{"position", "{100, 50}"}}));
}

// Two displays side by side, the right one taller and starting higher; the
// usable frames leave out a menu bar on the left one only.
TEST(LayoutFrames, AFrameLandsOnTheDisplayHoldingMostOfItOrTheNearest) {
    // The two lists describe the same displays in the same order. On the left one the usable frame
    // starts at y 25 and ends at 25 + 875 = 900, the display's own bottom edge.
    const std::vector<ns::Rect> displays{{0, 0, 1440, 900}, {1440, -180, 1920, 1080}};
    const std::vector<ns::Rect> usable{{0, 25, 1440, 875}, {1440, -180, 1920, 1080}};
    // A frame wholly inside one display is kept as it is, even over the menu bar. Others are moved
    // into the usable frame of the chosen display. The frame at x 1340 has 100 points on the left
    // and 500 on the right, so it moves to x 1440; the one at x 1000 has 440 on the left and ends
    // up at 1440 - 600 = 840. An oversized frame shrinks to the usable frame.
    const struct {
        const char* name;
        ns::Rect saved;
        ns::Rect expected;
    } cases[] = {
        {"within the left display, over its menu bar", {100, 0, 600, 400}, {100, 0, 600, 400}},
        {"within the right one", {2000, -100, 800, 600}, {2000, -100, 800, 600}},
        {"straddling, mostly on the right", {1340, 100, 600, 400}, {1440, 100, 600, 400}},
        {"straddling, mostly on the left", {1000, 100, 600, 400}, {840, 100, 600, 400}},
        {"below the left one, nearest to it", {200, 1000, 600, 400}, {200, 500, 600, 400}},
        {"beyond the right one", {4000, 0, 600, 400}, {2760, 0, 600, 400}},
        {"bigger than any display", {-50, -300, 4000, 2000}, {1440, -180, 1920, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::frameOnConnectedDisplay(c.saved, displays, usable), c.expected);
    }
    // With no display connected there is nowhere to place a frame, so the result is empty instead
    // of the saved frame.
    EXPECT_FALSE(engine::frameOnConnectedDisplay({0, 0, 100, 100}, {}, {}));
}

} // namespace
