// JSON text (saved window layouts): a value or an error; a value written
// back reads as itself.

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    const auto v = ns::JSONSerialization::JSONObjectWithData(fuzz::text(data, size));
    FUZZ_CHECK(v.value.has_value() == v.error.empty(), "a value or an error");
    if (!v) return 0;
    const auto once = ns::JSONSerialization::dataWithJSONObject(*v);
    // Text that is not UTF-8 reads, but cannot be written as JSON.
    if (!once) return 0;
    const auto back = ns::JSONSerialization::JSONObjectWithData(*once);
    FUZZ_CHECK(back, back.error + "\n" + *once);
    const auto twice = ns::JSONSerialization::dataWithJSONObject(*back);
    FUZZ_CHECK(twice && *twice == *once, *once);
    return 0;
}
