#pragma once
// The virtual clock. Time is absolute time as the platform counts it: seconds
// since 1 January 2001, 00:00 UTC. It moves only when the run loop runs or a
// blocking request (a slow application) spends time.

namespace ns {

using TimeInterval = double;
using AbsoluteTime = double;

// 18 December 2026, 09:00 UTC: far from zero, so code that compares stamps
// at single precision meets the same rounding it meets on a real system.
inline constexpr AbsoluteTime kDefaultClockStart = 819277200.0;

AbsoluteTime now();
// Moves time forward without running anything; used by blocking calls.
void advanceClock(TimeInterval seconds);
// Sets the clock; only the run loop (to a due time) and test fixtures call it.
void setClock(AbsoluteTime t);
void resetClock(AbsoluteTime start = kDefaultClockStart);

// Unix time of an absolute time and back.
inline constexpr double kUnixOfReferenceDate = 978307200.0;
inline double unixTimeFromAbsolute(AbsoluteTime t) { return t + kUnixOfReferenceDate; }

} // namespace ns
