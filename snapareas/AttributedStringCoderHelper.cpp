/*
 * Turns label text into bytes and back by two routes, a typed-stream archive and RTFD rich text,
 * and stores single text attributes under their own names in a keyed archive. Absent text or data
 * comes back as nil before an archiver is touched. The rich-text decoder hands over to the
 * typed-stream decoder when it gets no text, so it accepts the output of either encoder.
 */
#include "snapareas/AttributedStringCoderHelper.h"

#include "platform/appkit/RichText.h"
#include "platform/foundation/Exception.h"
#include "platform/appkit/TypedStream.h"

std::optional<ns::Data> AttributedStringCoderHelper::encodeAttributedString(
    const std::optional<ns::AttributedString>& text) {
    if (!text) return std::nullopt;
    return ns::Archiver::archivedDataWithRootObject(*text);
}

std::optional<ns::AttributedString> AttributedStringCoderHelper::decodeAttributedStringFromData(
    const std::optional<ns::Data>& data) {
    if (!data) return std::nullopt;
    // Data that does not unarchive raises an exception, which becomes nil here, so callers test
    // one result for both absent and damaged data.
    try {
        return ns::Unarchiver::unarchiveObjectWithData(*data);
    } catch (const ns::Exception&) {
        return std::nullopt;
    }
}

std::optional<ns::Data> AttributedStringCoderHelper::rtfEncodeAttributedString(
    const std::optional<ns::AttributedString>& text) {
    if (!text) return std::nullopt;
    return ns::RTFDFromAttributedString(*text);
}

std::optional<ns::AttributedString> AttributedStringCoderHelper::rtfDecodeAttributedStringFromData(
    const std::optional<ns::Data>& data) {
    if (!data) return std::nullopt;
    try {
        // An empty result is not final: it falls through to the typed-stream attempt at the end.
        if (auto text = ns::attributedStringFromRTFD(*data)) return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return decodeAttributedStringFromData(data);
}

const std::array<std::string_view, 15>& AttributedStringCoderHelper::attributeKeys() {
    // Each name serves both as the attribute's key and as its key in the archive, so a renamed
    // entry would no longer find values archived earlier.
    static const std::array<std::string_view, 15> keys = {
        "NSParagraphStyle", "NSFont",          "NSColor",           "NSBackgroundColor", "NSKern",
        "NSStrokeColor",    "NSStrokeWidth",   "NSLigature",        "NSSuperScript",     "NSUnderline",
        "NSUnderlineColor", "NSStrikethrough", "NSStrikethroughColor", "NSCharacterShape", "NSShadow",
    };
    return keys;
}

void AttributedStringCoderHelper::encodeAttributedStringAttributes_withKeyedArchiver(const ns::Dictionary& attributes,
                                                                                     ns::KeyedArchiver& archiver) {
    // Attributes outside the list are dropped, and listed ones that the text lacks leave no entry.
    for (std::string_view key : attributeKeys())
        if (const auto it = attributes.find(key); it != attributes.end()) archiver.encodeValue(it->second, key);
}

ns::Dictionary AttributedStringCoderHelper::decodeAttributedStringAttriubtes(ns::KeyedUnarchiver& unarchiver) {
    ns::Dictionary attributes;
    for (std::string_view key : attributeKeys())
        if (auto v = unarchiver.decodeValueForKey(key)) attributes.emplace(std::string(key), std::move(*v));
    return attributes;
}
