/*
 * Keeps styled text as a list of runs and edits, measures and draws it. Edits clip a character
 * range, cut runs at both ends with splitAt, change the whole runs in between, then call normalize
 * to drop empty runs and join equal neighbours. Measuring and drawing both break the runs at
 * newlines through lines and take each line's extent from measureLine, so a size agrees with what
 * is drawn.
 */
#include "platform/appkit/AttributedString.h"

#include "platform/foundation/UTF8.h"

#include <algorithm>

namespace ns {

namespace {

const Font kDefaultFont = Font::systemFont(12);

// Byte offset of the character index (the end for an index past it).
std::size_t byteOffset(const std::string& s, std::size_t index) {
    // Counts lead bytes only, so a cut never lands inside a multi-byte character. In "aéb", index
    // 2 gives byte 3, because é takes bytes 1 and 2.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isContinuationByte(s[i])) continue;
        if (chars == index) return i;
        ++chars;
    }
    return s.size();
}

// The attributes pointer refers into the run the text came from, so the runs must outlive the
// pieces and stay unmodified meanwhile.
struct Piece {
    std::string text;
    const TextAttributes* attributes;
};

// The string cut into lines, each a list of runs' pieces.
std::vector<std::vector<Piece>> lines(const std::vector<AttributedString::Run>& runs) {
    // Starting with one line means no runs still give one empty line, and a trailing newline gives
    // an empty last line: "ab\n\nc" becomes "ab", an empty line and "c".
    std::vector<std::vector<Piece>> out(1);
    for (const auto& r : runs) {
        std::size_t start = 0;
        while (true) {
            const std::size_t nl = r.text.find('\n', start);
            const std::string part = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!part.empty()) out.back().push_back({part, &r.attributes});
            if (nl == std::string::npos) break;
            out.emplace_back();
            start = nl + 1;
        }
    }
    return out;
}

struct LineMetrics {
    double width = 0, ascent = 0, descent = 0;
};

LineMetrics measureLine(const std::vector<Piece>& line) {
    LineMetrics m;
    for (const auto& p : line) {
        const TextMetrics t = p.attributes->font.value_or(kDefaultFont).measure(p.text);
        m.width += t.width;
        m.ascent = std::max(m.ascent, t.ascent);
        m.descent = std::max(m.descent, t.descent);
    }
    // A blank line has no pieces to measure, so it takes the default font's height, whatever font
    // its newline carried.
    if (line.empty()) {
        const TextMetrics t = kDefaultFont.measure("X");
        m.ascent = t.ascent;
        m.descent = t.descent;
    }
    return m;
}

} // namespace

// An unset attribute in the argument leaves the current one alone, so merging can't clear
// anything; setAttributes can.
void TextAttributes::merge(const TextAttributes& o) {
    if (o.font) font = o.font;
    if (o.foregroundColor) foregroundColor = o.foregroundColor;
    if (o.backgroundColor) backgroundColor = o.backgroundColor;
    if (o.shadow) shadow = o.shadow;
    if (o.alignment) alignment = o.alignment;
}

AttributedString::AttributedString(std::string text, TextAttributes attributes) {
    if (!text.empty()) runs_.push_back({std::move(text), std::move(attributes)});
}

std::string AttributedString::string() const {
    std::string s;
    for (const auto& r : runs_) s += r.text;
    return s;
}

std::size_t AttributedString::length() const {
    std::size_t n = 0;
    for (const auto& r : runs_) n += characterCount(r.text);
    return n;
}

void AttributedString::append(const AttributedString& other) {
    runs_.insert(runs_.end(), other.runs_.begin(), other.runs_.end());
    normalize();
}

AttributedString AttributedString::attributedSubstringFromRange(TextRange range) const {
    const std::size_t len = length();
    const std::size_t from = std::min(range.location, len), to = std::min(range.location + range.length, len);
    AttributedString out;
    if (from >= to) return out;
    // Splitting changes the runs, so this const method works on a copy. The result needs no
    // normalize, since cutting only at the ends creates no equal neighbours.
    AttributedString copy = *this;
    const std::size_t first = copy.splitAt(from);
    const std::size_t last = copy.splitAt(to);
    out.runs_.assign(copy.runs_.begin() + static_cast<std::ptrdiff_t>(first),
                     copy.runs_.begin() + static_cast<std::ptrdiff_t>(last));
    return out;
}

void AttributedString::replaceCharactersInRange_withAttributedString(TextRange range, const AttributedString& other) {
    // Splitting and erasing would alter the replacement text while it is still needed, so
    // replacing with itself goes through a copy.
    if (&other == this) {
        const AttributedString copy = other;
        replaceCharactersInRange_withAttributedString(range, copy);
        return;
    }
    const std::size_t len = length();
    const std::size_t from = std::min(range.location, len), to = std::max(from, std::min(range.location + range.length, len));
    const std::size_t first = splitAt(from);
    // Splitting at the later position second leaves the first index valid. With an empty range
    // both indices are equal, nothing is erased and the other string is simply inserted.
    const std::size_t last = splitAt(to);
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), other.runs_.begin(), other.runs_.end());
    normalize();
}

// Since == compares run by run, joining equal neighbours lets the same styled text compare equal
// however it was built up.
void AttributedString::normalize() {
    std::vector<Run> out;
    for (auto& r : runs_) {
        if (r.text.empty()) continue;
        if (!out.empty() && out.back().attributes == r.attributes) out.back().text += r.text;
        else out.push_back(std::move(r));
    }
    runs_ = std::move(out);
}

// Returns the index of the run that starts at the character, or the run count at or past the end.
// With runs "abc" and "de", index 4 cuts the second into "d" and "e" and returns 2; index 3 is
// already a boundary and cuts nothing.
std::size_t AttributedString::splitAt(std::size_t index) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const std::size_t n = characterCount(runs_[i].text);
        if (index == at) return i;
        if (index < at + n) {
            const std::size_t cut = byteOffset(runs_[i].text, index - at);
            Run tail{runs_[i].text.substr(cut), runs_[i].attributes};
            runs_[i].text.resize(cut);
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
        at += n;
    }
    return runs_.size();
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
    const std::size_t len = length();
    const std::size_t from = std::min(range.location, len), to = std::min(range.location + range.length, len);
    if (from >= to) return;
    const std::size_t first = splitAt(from);
    const std::size_t last = splitAt(to);
    for (std::size_t i = first; i < last; ++i) runs_[i].attributes.merge(attributes);
    normalize();
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
    const std::size_t len = length();
    const std::size_t from = std::min(range.location, len), to = std::min(range.location + range.length, len);
    if (from >= to) return;
    const std::size_t first = splitAt(from);
    const std::size_t last = splitAt(to);
    for (std::size_t i = first; i < last; ++i) runs_[i].attributes = attributes;
    normalize();
}

TextAttributes AttributedString::attributesAtIndex(std::size_t index, TextRange* effective) const {
    std::size_t at = 0;
    for (const auto& r : runs_) {
        const std::size_t n = characterCount(r.text);
        if (index < at + n) {
            if (effective) *effective = {at, n};
            return r.attributes;
        }
        at += n;
    }
    // At or past the end there is no run, so the range is empty and sits at the end, and no
    // attribute is set.
    if (effective) *effective = {length(), 0};
    return {};
}

Size AttributedString::size() const {
    Size s;
    for (const auto& line : lines(runs_)) {
        const LineMetrics m = measureLine(line);
        s.width = std::max(s.width, m.width);
        s.height += m.ascent + m.descent;
    }
    // Without this check an empty string would report the height of one blank line.
    return runs_.empty() ? Size{} : s;
}

void AttributedString::drawAtPoint(GraphicsContext& ctx, Point p) const {
    // The box starts at the point whichever way y runs: its bottom left
    // going up, its top left going down. A point of slack keeps the last
    // glyph inside the clip.
    const Size s = size();
    drawInRect(ctx, Rect(p, Size{s.width + 1, s.height}));
}

void AttributedString::drawInRect(GraphicsContext& ctx, const Rect& rect) const {
    if (runs_.empty() || rect.isEmpty()) return;
    // User space runs up the picture when the transform flips device y.
    const bool yUp = ctx.transform().d < 0;
    // The first run's alignment governs every line; alignments on later runs have no effect here.
    const TextAlignment alignment = runs_.front().attributes.alignment.value_or(TextAlignment::Natural);
    ctx.saveState();
    ctx.clipToRect(rect);
    double down = 0; // distance from the rectangle's top to the line's top
    for (const auto& line : lines(runs_)) {
        const LineMetrics m = measureLine(line);
        double x = rect.minX();
        if (alignment == TextAlignment::Center) x = rect.midX() - m.width / 2;
        else if (alignment == TextAlignment::Right) x = rect.maxX() - m.width;
        // With a rectangle from y 0 to 100 and lines of ascent 10 and descent 3, baselines fall at
        // 90 and 77 going up, or 10 and 23 going down.
        const double baseline = yUp ? rect.maxY() - down - m.ascent : rect.minY() + down + m.ascent;
        for (const auto& piece : line) {
            // The same font fallback as in measureLine, so the advances add up to the width used
            // for alignment.
            const Font font = piece.attributes->font.value_or(kDefaultFont);
            const TextMetrics t = font.measure(piece.text);
            if (piece.attributes->backgroundColor) {
                // This is the rectangle's lowest y, which is its bottom edge on screen when y runs
                // up.
                const double top = yUp ? baseline - t.descent : baseline - t.ascent;
                ctx.fillRect({x, top, t.width, t.height()}, *piece.attributes->backgroundColor);
            }
            // The state is saved for each piece so that one run's shadow doesn't carry over to the
            // next piece or its background.
            ctx.saveState();
            if (piece.attributes->shadow) ctx.setShadow(piece.attributes->shadow);
            ctx.drawText(piece.text, {x, baseline}, font, piece.attributes->foregroundColor.value_or(Color::black()));
            ctx.restoreState();
            x += t.width;
        }
        down += m.ascent + m.descent;
    }
    ctx.restoreState();
}

} // namespace ns
