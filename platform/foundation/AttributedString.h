#pragma once
// Text with attributes over ranges of it: a label's font, colour, paragraph
// style and the like. Attribute values are property-list values under the
// platform's attribute names ("NSFont", "NSColor", "NSParagraphStyle", ...);
// a font, for one, is a dictionary {"name": text, "size": number}, a colour
// its colour text.
//
// Ranges count bytes of the UTF-8 text and never split a character. The
// runs cover the whole text, in order, and neighbouring runs differ.

#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class AttributedString {
public:
    struct Run {
        std::size_t location = 0;
        std::size_t length = 0;
        Dictionary attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, Dictionary attributes = {});

    const std::string& string() const { return text_; }
    std::size_t length() const { return text_.size(); }
    const std::vector<Run>& runs() const { return runs_; }

    // The attributes of the character at the index; empty past the end.
    Dictionary attributesAtIndex(std::size_t index) const;
    // False, changing nothing, for a range past the end or one that splits
    // a character.
    bool setAttributes_range(const Dictionary& attributes, std::size_t location, std::size_t length);
    bool addAttribute_value_range(const std::string& name, const Value& value, std::size_t location,
                                  std::size_t length);
    void appendAttributedString(const AttributedString& other);

    // Whether the offset falls between two characters of the text.
    bool isCharacterBoundary(std::size_t offset) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    void splitAt(std::size_t offset);
    void coalesce();

    std::string text_;
    std::vector<Run> runs_;
};

} // namespace ns
