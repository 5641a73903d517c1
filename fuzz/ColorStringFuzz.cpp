// Colour strings: any text gives a colour, and writing and reading again
// settles at once. The first round may move a number: the reader takes
// single-precision numbers and the writer six decimals (and a part that is
// no number, such as "inf", reads as 0), but a string the writer made reads
// back to itself from then on, so a colour saved again and again never
// drifts.

#include "fuzz/FuzzCheck.h"
#include "snapareas/RGBStringAdditions.h"

namespace {

std::string rewritten(const std::string& text) {
    const auto colour = RGBStringAdditions::colorWithRGBAString(ns::Value(text));
    FUZZ_CHECK(colour, "every string reads as some colour: " + text);
    return RGBStringAdditions::stringFromColor(*colour);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    const std::string text(fuzz::text(data, size));
    (void)RGBStringAdditions::colorWithRGBString(ns::Value(text));
    const std::string once = rewritten(text);
    const std::string twice = rewritten(once);
    FUZZ_CHECK(rewritten(twice) == twice, once + " | " + twice);
    return 0;
}
