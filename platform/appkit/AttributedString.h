#pragma once
// Text with attributes: runs of text that share a font, a colour, a
// shadow and (for the paragraph) an alignment. Drawn line by line at its
// baselines, upright whichever way the context's y runs. Positions and
// lengths count characters (code points), not bytes.

#include "platform/appkit/Color.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/TextAlignment.h"
#include "platform/appkit/GraphicsContext.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ns {

struct TextAttributes {
    std::optional<Font> font;              // none: the system font at 12 points
    std::optional<Color> foregroundColor;  // none: black
    std::optional<Color> backgroundColor;
    std::optional<Shadow> shadow;
    std::optional<TextAlignment> alignment; // the paragraph's; none: natural (left)
    // Each set attribute of `other` replaces this one's.
    void merge(const TextAttributes& other);
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

class AttributedString {
public:
    struct Run {
        std::string text;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    std::string string() const;
    std::size_t length() const; // characters
    bool empty() const { return length() == 0; }
    const std::vector<Run>& runs() const { return runs_; }

    void append(const AttributedString& other);
    // The characters of the range (clipped to the string) with their attributes.
    AttributedString attributedSubstringFromRange(TextRange range) const;
    // The range (clipped to the string) gives way to the other string.
    void replaceCharactersInRange_withAttributedString(TextRange range, const AttributedString& other);
    // Outside the string: clipped to it.
    void addAttributes(const TextAttributes& attributes, TextRange range);
    void setAttributes(const TextAttributes& attributes, TextRange range);
    // The attributes at a character; `effective` gets the run's range.
    TextAttributes attributesAtIndex(std::size_t index, TextRange* effective = nullptr) const;

    // The box the text needs: the widest line, the lines' heights.
    Size size() const;
    // The first line's top-left corner at `point` (in a flipped context; the
    // bottom-left of the last line in an unflipped one).
    void drawAtPoint(GraphicsContext& ctx, Point point) const;
    // Lines from the rectangle's top, aligned in it, clipped to it.
    void drawInRect(GraphicsContext& ctx, const Rect& rect) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    void normalize();
    // Splits runs so that a run boundary falls at the character index.
    std::size_t splitAt(std::size_t index);
    std::vector<Run> runs_;
};

} // namespace ns
