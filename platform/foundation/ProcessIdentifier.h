#pragma once
// A process identifier, as the system numbers running processes.

#include <cstdint>

namespace ns {

using ProcessIdentifier = std::int32_t;

} // namespace ns
