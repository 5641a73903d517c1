#pragma once
// The drag snap positions: the zone of a screen a dragged window's preview
// stands for, and the window action each one runs at the drop.

#include "engine/QLNWindowActionID.h"

#include <optional>

using QLNHighlightPosition = int;

namespace HighlightPosition {

inline constexpr QLNHighlightPosition None = 0;
inline constexpr QLNHighlightPosition LeftEdge = 1;
inline constexpr QLNHighlightPosition RightEdge = 2;
inline constexpr QLNHighlightPosition TopEdge = 3;
inline constexpr QLNHighlightPosition BottomLeft = 4;
inline constexpr QLNHighlightPosition BottomRight = 5;
inline constexpr QLNHighlightPosition TopLeft = 6;
inline constexpr QLNHighlightPosition TopRight = 7;

} // namespace HighlightPosition

// QLNHighlightPositionActions, indexed by position; 0 has no action.
inline constexpr QLNWindowActionID QLNHighlightPositionActions[8] = {
    QLNNoAction,
    WindowAction::LeftHalf,
    WindowAction::RightHalf,
    WindowAction::Maximize,
    WindowAction::BottomLeftQuarter,
    WindowAction::BottomRightQuarter,
    WindowAction::TopLeftQuarter,
    WindowAction::TopRightQuarter,
};

inline std::optional<QLNWindowActionID> actionForHighlightPosition(QLNHighlightPosition position) {
    if (position < HighlightPosition::LeftEdge || position > HighlightPosition::TopRight) return std::nullopt;
    return QLNHighlightPositionActions[position];
}
