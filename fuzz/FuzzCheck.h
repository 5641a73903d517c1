#pragma once
// Shared by the fuzz targets. A target checks a property of what a reader
// answers (a result or an error, never both or neither; a value written
// back reads as itself), and a broken property ends the run the way a crash
// does, so libFuzzer keeps the input and the replay test fails.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] void fail(const char* file, int line, const std::string& message);

// The reader's log grows with every input; targets clear it per input.
void beginInput();

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz

#define FUZZ_CHECK(condition, message)                                                                                 \
    do {                                                                                                               \
        if (!(condition)) ::fuzz::fail(__FILE__, __LINE__, std::string("check failed: " #condition ": ") + (message)); \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
