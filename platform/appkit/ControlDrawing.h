#pragma once
// The look the controls share: one light appearance, drawn the same in
// tests (recording context) and pictures (cairo).

#include "platform/appkit/Color.h"
#include "platform/appkit/GraphicsContext.h"

namespace ns::controlcolors {

inline constexpr Color kText = Color::rgb(0, 0, 0, 0.85);
inline constexpr Color kDisabledText = Color::rgb(0, 0, 0, 0.25);
inline constexpr Color kBezel = Color::white(1);
inline constexpr Color kBezelPressed = Color::white(0.82);
inline constexpr Color kBorder = Color::white(0.62);
inline constexpr Color kAccent = Color::rgb(0.0, 0.48, 1.0);
inline constexpr Color kAccentPressed = Color::rgb(0.0, 0.38, 0.85);
inline constexpr Color kTrack = Color::white(0.80);
inline constexpr Color kFieldBackground = Color::white(1);
inline constexpr Color kFocusRing = Color::rgb(0.0, 0.48, 1.0, 0.5);
inline constexpr Color kPlaceholder = Color::rgb(0, 0, 0, 0.3);
inline constexpr Color kSeparator = Color::rgb(0, 0, 0, 0.1);

inline StrokeStyle line(double width) {
    StrokeStyle s;
    s.lineWidth = width;
    return s;
}

} // namespace ns::controlcolors
