#pragma once
// An application event of the system-defined type, as the event loop hands
// it over: a subtype and two data words whose meaning the subtype gives.

#include <cstdint>

namespace ns {

struct SystemDefinedEvent {
    static constexpr int kSystemDefinedType = 14;

    int type = kSystemDefinedType;
    std::int16_t subtype = 0;
    std::intptr_t data1 = 0;
    std::intptr_t data2 = 0;
};

} // namespace ns
