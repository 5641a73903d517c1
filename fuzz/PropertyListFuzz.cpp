// The property-list reader (settings files): a value or an error; a value
// written back reads as itself, and the settings reader, which skips bad
// members, agrees with it on text that reads whole.

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    const std::string_view text = fuzz::text(data, size);
    const auto v = ns::valueFromXML(text);
    FUZZ_CHECK(v.value.has_value() == v.error.empty(), "a value or an error");
    const auto partial = ns::dictionaryFromXMLSkippingBadValues(text);
    FUZZ_CHECK(partial.value.has_value() == partial.error.empty(), "a dictionary or an error");
    if (v && v->isDictionary()) {
        FUZZ_CHECK(partial, partial.error);
        FUZZ_CHECK(partial->skipped.empty(), partial->skipped.front().key);
        FUZZ_CHECK(ns::xmlFromValue(ns::Value(partial->values)) == ns::xmlFromValue(*v), "the same dictionary");
    }
    if (partial) {
        for (const auto& s : partial->skipped) FUZZ_CHECK(!s.error.empty(), s.key);
        FUZZ_CHECK(!partial->skipped.empty() || (v && v->isDictionary()), "nothing skipped means it reads whole");
    }
    if (!v) return 0;
    // Compared as text: a NaN is not equal to itself as a value.
    const std::string once = ns::xmlFromValue(*v);
    const auto back = ns::valueFromXML(once);
    FUZZ_CHECK(back, back.error + "\n" + once);
    FUZZ_CHECK(ns::xmlFromValue(*back) == once, once);
    return 0;
}
