#pragma once
// What every platform family does when it is called before a system stands
// behind it: no call can be answered, so the process stops with a message
// that names the family.

namespace ns {

[[noreturn]] void missingBackend(const char* family);

} // namespace ns
