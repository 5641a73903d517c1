#pragma once
// Rich text (RTF) of attributed strings: the text with its paragraphs; the
// attributes other than the font's size stay behind. The reader takes the
// plain RTF the writer makes and what other editors make of plain text,
// skipping groups and control words it does not know.

#include "platform/appkit/AttributedString.h"
#include "platform/foundation/PropertyList.h"

#include <optional>

namespace ns {

Data RTFDFromAttributedString(const AttributedString& text);
// None when the data is not RTF.
std::optional<AttributedString> attributedStringFromRTFD(const Data& data);

} // namespace ns
