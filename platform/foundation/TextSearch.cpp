#include "platform/foundation/TextSearch.h"

#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace ns {

namespace {

// Full case folding may decompose (ß becomes ss, Ǆ becomes dž); composing
// afterwards gives both sides one form.
icu::UnicodeString folded(std::string_view text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    s.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc) return s;
    icu::UnicodeString composed = nfc->normalize(s, status);
    return U_SUCCESS(status) ? composed : s;
}

} // namespace

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    return folded(text).indexOf(folded(part)) >= 0;
}

} // namespace ns
