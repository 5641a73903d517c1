// The news document: any bytes give a notice or a reason, never both or
// neither; a notice's fields joined again are the document, and it never
// carries a seen-key that is no plain settings name.

#include "fuzz/FuzzCheck.h"
#include "shell/QLNNewsNotice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    const ns::Data bytes(data, data + size);
    std::string problem;
    const auto notice = QLNNewsNotice::noticeWithData(bytes, &problem);
    FUZZ_CHECK(notice.has_value() != !problem.empty(), "a notice or a reason: " + problem);
    if (!notice) return 0;
    FUZZ_CHECK(notice->fields().size() >= 2, "at least two fields");
    std::string joined(QLNNewsNotice::kPrefix);
    for (std::size_t i = 0; i < notice->fields().size(); ++i)
        joined += (i ? std::string(QLNNewsNotice::kSeparator) : std::string()) + notice->fields()[i];
    FUZZ_CHECK(joined == std::string(fuzz::text(data, size)), "the fields are the document");
    if (const auto key = notice->seenKey()) FUZZ_CHECK(QLNNewsNotice::isUsableSeenKey(*key), *key);
    return 0;
}
