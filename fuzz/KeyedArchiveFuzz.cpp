// Keyed archives: a decoded tree or nil; what decodes, archived again,
// decodes to the same archive. Colours (the registered classes of the
// settings) are decoded as objects too.

#include "fuzz/FuzzCheck.h"
#include "platform/appkit/ColorObject.h"
#include "platform/foundation/KeyedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    const ns::Data bytes(data, data + size);
    if (const auto v = ns::KeyedUnarchiver::unarchivedValue(bytes)) {
        const ns::Data once = ns::KeyedArchiver::archivedDataWithRootValue(*v);
        const auto back = ns::KeyedUnarchiver::unarchivedValue(once);
        FUZZ_CHECK(back, "a tree written back reads");
        FUZZ_CHECK(ns::KeyedArchiver::archivedDataWithRootValue(*back) == once, "and reads as itself");
    }
    if (const auto colour = ns::ColorObject::unarchivedColor(bytes)) {
        const ns::Data once = ns::KeyedArchiver::archivedDataWithRootObject(*colour);
        const auto back = ns::ColorObject::unarchivedColor(once);
        FUZZ_CHECK(back, "a colour written back reads");
        FUZZ_CHECK(ns::KeyedArchiver::archivedDataWithRootObject(*back) == once, "and reads as itself");
    }
    return 0;
}
