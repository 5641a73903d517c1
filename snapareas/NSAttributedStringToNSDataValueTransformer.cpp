/*
 * Passes both directions of the label conversion straight to AttributedStringCoderHelper, so the
 * archive format and the treatment of nil or undecodable input are settled there and not here.
 */
#include "snapareas/NSAttributedStringToNSDataValueTransformer.h"

#include "snapareas/AttributedStringCoderHelper.h"

std::optional<ns::AttributedString> NSAttributedStringToNSDataValueTransformer::transformedValue(
    const std::optional<ns::Data>& value) const {
    return AttributedStringCoderHelper::decodeAttributedStringFromData(value);
}

std::optional<ns::Data> NSAttributedStringToNSDataValueTransformer::reverseTransformedValue(
    const std::optional<ns::AttributedString>& value) const {
    return AttributedStringCoderHelper::encodeAttributedString(value);
}
