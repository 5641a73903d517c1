// Which Snap Areas are offered to the dragged window: its title, the
// frontmost application and the modifier keys held.

#include "snapareas/SnapAreaFilters.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using snapareas::ModifierNeeds;

// The filter passes when the title contains it, not the other way round: "mail" is found in "Inbox
// - Mail", but the longer "Inbox - Mail and more" is not. An absent title passes even with a
// filter set, so a window whose title can't be read is still offered.
TEST(SnapAreaFiltersTest, TitleFilter) {
    struct Case {
        std::optional<std::string> filter;
        std::optional<std::string> title;
        bool offered;
    };
    // Composed and decomposed forms of a letter must match, yet accents still count: "über" must
    // not find "Uber", so a comparison that strips diacritics would break the last row.
    const Case cases[] = {
        {"mail", "Inbox - Mail", true},   // without regard to case
        {"MAIL", "inbox - mail", true},
        {"mail", "Notes", false},
        {"mail", std::nullopt, true},     // no title readable
        {"", "Notes", true},              // no filter
        {std::nullopt, "Notes", true},
        {"Inbox - Mail and more", "Inbox - Mail", false},
        {"über", "Über-Notizen.txt", true},   // case beyond ASCII
        {"ÜBER", "über-notizen.txt", true},
        {"STRASSE", "Straße 5", true},        // full folding: ß is ss
        {"σοφ", "ΣΟΦΙΑ", true}, // Greek
        {"u\u0308ber", "Über", true},          // decomposed and composed ü
        {"über", "Uber", false},
    };
    for (const Case& c : cases) {
        // The placeholders keep an absent filter distinct from an empty one in a failure message.
        SCOPED_TRACE(c.filter.value_or("(none)") + " / " + c.title.value_or("(no title)"));
        EXPECT_EQ(snapareas::titlePasses(c.filter, c.title), c.offered);
    }
}

TEST(SnapAreaFiltersTest, ApplicationFilterComparesWholePathsExactly) {
    const std::string mail = "/Applications/Mail.app";
    struct Case {
        // The entries are alternatives: one equal to the frontmost path is enough. An absent entry
        // is passed over and a duplicate changes nothing, while an empty list lets every
        // application through, even an unknown one.
        std::vector<std::optional<std::string>> paths;
        std::optional<std::string> front;
        bool offered;
    };
    const Case cases[] = {
        {{}, "/Applications/Notes.app", true},
        {{}, std::nullopt, true},
        {{mail}, mail, true},
        {{mail}, "/Applications/mail.app", false},
        {{mail}, "/Applications/Mail.app/", false},
        {{mail}, std::nullopt, false},
        {{std::nullopt, mail}, mail, true},
        {{mail, mail}, mail, true},
        {{"/Applications/Notes.app", mail}, "/Applications/Safari.app", false},
    };
    // These rows have no name, so the zero-based index identifies a failing one.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(snapareas::applicationPasses(cases[i].paths, cases[i].front), cases[i].offered);
    }
}

// Once a key is needed, a missing key and an extra one both refuse: control alone fails control
// and option, and command with shift fails command. With no needs, whatever is held passes.
TEST(SnapAreaFiltersTest, ModifierFilterWantsExactlyTheKeysNeeded) {
    const cg::EventFlags cmd = cg::kEventFlagMaskCommand, shift = cg::kEventFlagMaskShift,
                         alt = cg::kEventFlagMaskAlternate, ctrl = cg::kEventFlagMaskControl,
                         fn = cg::kEventFlagMaskSecondaryFn;
    // Only cmd is assigned; the other needs rely on the defaults of ModifierNeeds being false.
    ModifierNeeds needsCmd;
    needsCmd.cmd = true;
    ModifierNeeds needsCtrlAlt;
    needsCtrlAlt.ctrl = needsCtrlAlt.alt = true;
    ModifierNeeds needsFn;
    needsFn.fn = true;
    struct Case {
        const char* name;
        ModifierNeeds needs;
        cg::EventFlags held;
        bool offered;
    };
    // Caps lock sets a bit in the held flags too, so comparing the whole value with the needed
    // bits would fail its row.
    const Case cases[] = {
        {"command alone", needsCmd, cmd, true},
        {"command and shift", needsCmd, cmd | shift, false},
        {"nothing held", needsCmd, 0, false},
        {"caps lock does not count", needsCmd, cmd | cg::kEventFlagMaskAlphaShift, true},
        {"control and option", needsCtrlAlt, ctrl | alt, true},
        {"control only", needsCtrlAlt, ctrl, false},
        {"fn", needsFn, fn, true},
        {"nothing needed, all held", ModifierNeeds{}, cmd | shift | alt | ctrl | fn, true},
        {"nothing needed, nothing held", ModifierNeeds{}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(snapareas::modifiersPass(c.needs, c.held), c.offered);
    }
}

} // namespace
