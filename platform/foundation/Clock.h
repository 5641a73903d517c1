#pragma once
// Time is absolute time as the platform counts it: seconds since 1 January
// 2001, 00:00 UTC, read from the system's event dispatcher.

namespace ns {

using TimeInterval = double;
using AbsoluteTime = double;

AbsoluteTime now();

// Unix time of an absolute time and back.
inline constexpr double kUnixOfReferenceDate = 978307200.0;
inline double unixTimeFromAbsolute(AbsoluteTime t) { return t + kUnixOfReferenceDate; }

} // namespace ns
