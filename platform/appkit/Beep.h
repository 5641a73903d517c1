#pragma once
// The system beep. Nobody hears this desktop, so each beep is logged and
// counted for whoever checks that a rejected entry beeped.

#include <cstddef>

namespace ns {

void beep();
std::size_t beepCount();
void resetBeepsForTesting();

} // namespace ns
