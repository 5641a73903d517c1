#pragma once
// Encoding and decoding of a Snap Area's label: the typed-stream archive of
// its attributed string, and, besides, rich text and the label's attributes
// through a keyed archiver.

#include "platform/appkit/AttributedString.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PropertyList.h"

#include <array>
#include <optional>
#include <string_view>

class AttributedStringCoderHelper {
public:
    // The typed-stream archive; nil gives nil.
    static std::optional<ns::Data> encodeAttributedString(const std::optional<ns::AttributedString>& text);
    // Nil for nil and for data that does not decode.
    static std::optional<ns::AttributedString> decodeAttributedStringFromData(const std::optional<ns::Data>& data);

    // Rich text of the whole string; nil for nil.
    static std::optional<ns::Data> rtfEncodeAttributedString(const std::optional<ns::AttributedString>& text);
    // Rich text, else the typed-stream archive; nil when neither decodes.
    static std::optional<ns::AttributedString> rtfDecodeAttributedStringFromData(const std::optional<ns::Data>& data);

    // The fifteen attribute keys a label keeps.
    static const std::array<std::string_view, 15>& attributeKeys();
    static void encodeAttributedStringAttributes_withKeyedArchiver(const ns::Dictionary& attributes,
                                                                   ns::KeyedArchiver& archiver);
    // Spelled so.
    static ns::Dictionary decodeAttributedStringAttriubtes(ns::KeyedUnarchiver& unarchiver);
};
