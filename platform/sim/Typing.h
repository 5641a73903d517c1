#pragma once
#include "SimulatorOnly.h"
// Typing text on the simulated keyboard as a person would: for each
// character the key that types it, with shift held for the shifted ones.
// "\n" and "\r" press return, "\t" tab.

#include <string>
#include <string_view>

namespace sim {

class Desktop;

// The characters the US layout cannot type (nothing is typed then); empty
// when all can be.
std::string untypableCharacters(std::string_view text);
// Presses the keys for the text; false (typing nothing) when a character
// cannot be typed.
bool typeText(Desktop& desktop, std::string_view text);

} // namespace sim
