#pragma once
// The two encodings of a shortcut's modifier keys and the conversions
// between them: the Cocoa encoding that events and the shortcut recorders
// use (command 0x100000, shift 0x20000, option 0x80000, control 0x40000)
// and the Carbon encoding that hot keys and the shortcut store use
// (command 0x100, shift 0x200, option 0x800, control 0x1000).
//
// Only those four keys carry over. A hot key cannot hold caps lock or the
// function key, so they and every other bit are dropped.

#include "platform/carbon/HotKeys.h"
#include "platform/quartz/Event.h"

#include <cstdint>

namespace shortcut_flags {

// The platform's own constants: event flags for Cocoa, hot-key modifiers
// for Carbon.
inline constexpr std::uint64_t kCocoaCommand = cg::kEventFlagMaskCommand;
inline constexpr std::uint64_t kCocoaShift = cg::kEventFlagMaskShift;
inline constexpr std::uint64_t kCocoaOption = cg::kEventFlagMaskAlternate;
inline constexpr std::uint64_t kCocoaControl = cg::kEventFlagMaskControl;

inline constexpr std::uint64_t kCarbonCommand = carbon::cmdKey;
inline constexpr std::uint64_t kCarbonShift = carbon::shiftKey;
inline constexpr std::uint64_t kCarbonOption = carbon::optionKey;
inline constexpr std::uint64_t kCarbonControl = carbon::controlKey;

struct FlagPair {
    std::uint64_t cocoa;
    std::uint64_t carbon;
};

inline constexpr FlagPair kFlagPairs[] = {
    {kCocoaCommand, kCarbonCommand},
    {kCocoaShift, kCarbonShift},
    {kCocoaOption, kCarbonOption},
    {kCocoaControl, kCarbonControl},
};

constexpr std::uint64_t carbonFromCocoa(std::uint64_t cocoa) {
    std::uint64_t out = 0;
    for (const FlagPair& p : kFlagPairs)
        if (cocoa & p.cocoa) out |= p.carbon;
    return out;
}

constexpr std::uint64_t cocoaFromCarbon(std::uint64_t carbon) {
    std::uint64_t out = 0;
    for (const FlagPair& p : kFlagPairs)
        if (carbon & p.carbon) out |= p.cocoa;
    return out;
}

} // namespace shortcut_flags
