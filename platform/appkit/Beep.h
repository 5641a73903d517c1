#pragma once
// The system beep, for an entry that is refused.

namespace ns {

void beep();

} // namespace ns
