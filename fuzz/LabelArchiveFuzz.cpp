// The label archive (a typed stream of an attributed string): it decodes or
// raises, nothing else; what decodes, archived again, decodes to itself.

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/Exception.h"
#include "platform/appkit/TypedStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    const ns::Data bytes(data, data + size);
    ns::AttributedString text;
    try {
        text = ns::Unarchiver::unarchiveObjectWithData(bytes);
    } catch (const ns::Exception&) {
        return 0;
    }
    const ns::Data once = ns::Archiver::archivedDataWithRootObject(text);
    ns::AttributedString back;
    try {
        back = ns::Unarchiver::unarchiveObjectWithData(once);
    } catch (const ns::Exception& e) {
        FUZZ_CHECK(false, "an archive written back decodes: " + e.description());
    }
    FUZZ_CHECK(back == text, "and decodes to the same text and runs");
    FUZZ_CHECK(ns::Archiver::archivedDataWithRootObject(back) == once, "and archives as itself");
    return 0;
}
