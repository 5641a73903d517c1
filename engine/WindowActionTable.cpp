/*
 * Holds one constant table of what each action does and answers questions about ids from it.
 * Lookups go through windowActionFacts, a binary search that relies on the rows being in id order,
 * which is checked while compiling. The three yes-or-no functions build on that lookup and each
 * choose their own answer for an id without a row.
 */
#include "engine/WindowActionTable.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

namespace wa = WindowAction;
using H = HorizontalRule;

// Named so that the flags can be read in the rows; !kRecords marks an action whose new size is not
// recorded.
constexpr bool kRecords = true;
constexpr bool kNext = true;

// One frame action.
constexpr WindowActionFacts frame(QLNWindowActionID id, H h, Row row, Side side = Side::None,
                                  bool records = kRecords, bool next = false) {
    // Values are matched to the struct's fields by position. records and next are neighbouring
    // bools, so swapping them, or reordering the fields, would still compile and change the
    // meaning.
    return {id, h, row, side, records, next, Handling::Frame};
}
// An id the engine does not give a frame.
constexpr WindowActionFacts other(QLNWindowActionID id, Handling handling) {
    // The row and side are only fillers here, as horizontalFor gives up on any handling but Frame
    // before it reads them.
    return {id, H::None, Row::Full, Side::None, kRecords, false, handling};
}

// A new row goes at the place its id has in the order, not at the end or beside related actions.
constexpr std::array kTable = {
    other(QLNNoAction, Handling::Elsewhere),
    frame(wa::Maximize, H::Maximize, Row::Full),
    frame(wa::MaximizeOnNextMonitor, H::FullWidth, Row::Full, Side::None, kRecords, kNext),
    frame(wa::LeftHalf, H::LeftFraction, Row::Full, Side::Left),
    // The read-back keeps only a left half on the window's own screen out of
    // the right half.
    frame(wa::LeftHalfOnNextMonitor, H::LeftFraction, Row::Full, Side::None, !kRecords, kNext),
    frame(wa::RightHalf, H::RightFraction, Row::Full, Side::Right),
    frame(wa::RightHalfUnrecorded, H::RightFraction, Row::Full, Side::Right, !kRecords),
    frame(wa::FullHeight, H::KeepX, Row::Full),
    frame(wa::FullHeightAlternate, H::KeepX, Row::Full),
    frame(wa::MoveToNextMonitor, H::MoveToNextMonitor, Row::KeptOffset, Side::None, kRecords, kNext),
    // A 9 is an ordinary action while the first screen is tested and an 8
    // from the second screen on.
    frame(wa::MoveToNextMonitorFromSecond, H::MoveToNextMonitor, Row::KeptOffset),
    other(wa::RestoreOldSize, Handling::SnapBack),
    frame(wa::TopLeftQuarter, H::LeftCornerFraction, Row::Upper, Side::Left),
    frame(wa::TopRightQuarter, H::RightCornerFraction, Row::Upper, Side::Right),
    frame(wa::BottomLeftQuarter, H::LeftCornerFraction, Row::Lower, Side::Left),
    frame(wa::BottomRightQuarter, H::RightCornerFraction, Row::Lower, Side::Right),
    frame(wa::TopHalf, H::FullWidth, Row::Upper),
    frame(wa::BottomHalf, H::FullWidth, Row::Lower),
    frame(wa::Center, H::Centred, Row::Centred),
    frame(wa::CenterOnNextMonitor, H::Centred, Row::Centred, Side::None, kRecords, kNext),
    frame(wa::LeftThird, H::LeftThird, Row::Full),
    frame(wa::MiddleThird, H::MiddleThird, Row::Full),
    frame(wa::RightThird, H::RightThird, Row::Full, Side::Right),
    other(wa::OverviewMenu, Handling::Elsewhere),
    frame(wa::TopLeftWithoutResizing, H::LeftKeepingSize, Row::Top, Side::Left),
    frame(wa::TopRightWithoutResizing, H::RightKeepingSize, Row::Top, Side::Right),
    frame(wa::LeftTwoThirds, H::LeftTwoThirds, Row::Full),
    frame(wa::RightTwoThirds, H::RightTwoThirds, Row::Full, Side::Right),
    other(wa::Cycle, Handling::Command),
    other(wa::QuitApplication, Handling::Command),
    other(wa::HideApplication, Handling::Command),
    other(wa::CloseWindow, Handling::Command),
    other(wa::MinimizeWindow, Handling::Command),
    other(wa::SaveLayout1, Handling::Elsewhere),
    other(wa::RestoreLayout1, Handling::Elsewhere),
    other(wa::SaveLayout2, Handling::Elsewhere),
    other(wa::RestoreLayout2, Handling::Elsewhere),
    other(wa::SaveLayout3, Handling::Elsewhere),
    other(wa::RestoreLayout3, Handling::Elsewhere),
    other(wa::SaveLayout4, Handling::Elsewhere),
    other(wa::RestoreLayout4, Handling::Elsewhere),
    other(wa::MarkPointerScreenOnly, Handling::Elsewhere),
    other(wa::MarkPointerScreenOnlyAlternate, Handling::Elsewhere),
    other(wa::FloatOnTop, Handling::Elsewhere),
};

// Stops the build when a row is out of order, since the binary search below could then miss ids
// that are present.
static_assert(std::is_sorted(kTable.begin(), kTable.end(),
                             [](const WindowActionFacts& a, const WindowActionFacts& b) { return a.id < b.id; }),
              "the table is kept in id order, one row per id");

} // namespace

// The span views a constant that lives as long as the program, so it can be kept.
std::span<const WindowActionFacts> windowActionTable() { return kTable; }

const WindowActionFacts* windowActionFacts(QLNWindowActionID id) {
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), id,
                                     [](const WindowActionFacts& f, QLNWindowActionID v) { return f.id < v; });
    // lower_bound stops at the first id not below the one asked for, so an id falling between two
    // rows lands on the next one. The equality test turns that into null.
    return it != kTable.end() && it->id == id ? &*it : nullptr;
}

bool isNextMonitorAction(QLNWindowActionID id) {
    const auto* f = windowActionFacts(id);
    // False for a 9, whose row lacks the flag; chooseSourceScreen turns it into an 8 for the later
    // steps.
    return f && f->nextMonitor;
}

bool recordsNewSize(QLNWindowActionID id) {
    const auto* f = windowActionFacts(id);
    // Unlike its neighbours this answers true for an id without a row. It is false only for the
    // left half on the next monitor and the unrecorded right half.
    return !f || f->recordsNewSize;
}

bool engineHandles(QLNWindowActionID id) {
    const auto* f = windowActionFacts(id);
    // True covers more than frames: commands and the restore count as well, so it does not promise
    // that frameForAction has a result.
    return f && f->handling != Handling::Elsewhere;
}

} // namespace engine
