#pragma once
// The two look-ups that turn a stored shortcut into a menu item's key
// equivalent, shared by the overview menu and the status menu: the store
// dictionary is the value of "registeredHotkeys", keyed by the action id's
// decimal text, each entry {"keyCode", "modifiers"} in the Carbon encoding.

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>

namespace menu_shortcuts {

// The Carbon encoding's function-key bit, which the recorder carries over
// to the Cocoa Function flag along with the four modifier keys.
inline constexpr std::uint64_t kCarbonFunctionKey = 0x20000;

// The entry's modifiers in the Cocoa encoding, without the Function flag for
// the four arrow keys (key codes 123 to 126); 0 without an entry.
std::uint64_t modifierForID(std::int64_t actionID, const ns::Dictionary& store);
// The character of the entry's key on the current keyboard layout, lower
// case; none without an entry or for a key the layout does not type.
std::optional<std::string> characterForID(std::int64_t actionID, const ns::Dictionary& store);

// The store as the user defaults hold it now; empty when it is missing or
// not a dictionary.
ns::Dictionary currentStore();

} // namespace menu_shortcuts
