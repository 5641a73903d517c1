#pragma once
#include "SimulatorOnly.h"
// The simulated desktop's input is the platform's: its names for the event
// types, flags and buttons, and the key codes of the modifier keys that its
// flags-changed events carry.

#include "platform/quartz/Event.h"

namespace sim {

using EventType = cg::EventType;
using cg::eventMaskBit;
using cg::eventTypeName;
using EventFlags = cg::EventFlags;
using MouseButton = cg::MouseButton;
using InputEvent = cg::Event;

inline constexpr EventFlags kFlagCapsLock = cg::kEventFlagMaskAlphaShift;
inline constexpr EventFlags kFlagShift = cg::kEventFlagMaskShift;
inline constexpr EventFlags kFlagControl = cg::kEventFlagMaskControl;
inline constexpr EventFlags kFlagOption = cg::kEventFlagMaskAlternate;
inline constexpr EventFlags kFlagCommand = cg::kEventFlagMaskCommand;
inline constexpr EventFlags kFlagNumericPad = cg::kEventFlagMaskNumericPad;
inline constexpr EventFlags kFlagHelp = cg::kEventFlagMaskHelp;
inline constexpr EventFlags kFlagFunction = cg::kEventFlagMaskSecondaryFn;
inline constexpr EventFlags kDeviceIndependentFlagsMask = cg::kEventFlagMaskDeviceIndependent;

// Key codes of the modifier keys, carried by their flags-changed events.
inline constexpr int kKeyCodeCommand = 55;
inline constexpr int kKeyCodeShift = 56;
inline constexpr int kKeyCodeOption = 58;
inline constexpr int kKeyCodeControl = 59;
inline constexpr int kKeyCodeFunction = 63;

} // namespace sim
