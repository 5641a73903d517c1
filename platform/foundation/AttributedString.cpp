/*
 * Keeps a text and a list of attribute runs that together cover it. A change to a range first cuts
 * the runs at both ends of the range, then alters the runs inside it, and finally merges equal
 * neighbours. The cuts may leave neighbouring runs alike for a moment, so each change has to end
 * in coalesce().
 */
#include "platform/foundation/AttributedString.h"

namespace ns {

AttributedString::AttributedString(std::string text, Dictionary attributes) : text_(std::move(text)) {
    // An empty text gets no run, so attributes given with it are not kept.
    if (!text_.empty()) runs_.push_back({0, text_.size(), std::move(attributes)});
}

Dictionary AttributedString::attributesAtIndex(std::size_t index) const {
    for (const Run& r : runs_)
        if (index >= r.location && index < r.location + r.length) return r.attributes;
    return {};
}

// UTF-8 continuation bytes have the form 10xxxxxx, and an offset at one lies inside a character.
// For é, offsets 0 and 2 are boundaries and 1 is not.
bool AttributedString::isCharacterBoundary(std::size_t offset) const {
    if (offset > text_.size()) return false;
    if (offset == text_.size()) return true;
    return (static_cast<unsigned char>(text_[offset]) & 0xC0) != 0x80;
}

// Cuts the run {0, 10} at 4 into {0, 4} and {4, 6}, both with the same attributes. An offset
// already at a run's edge changes nothing.
void AttributedString::splitAt(std::size_t offset) {
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        Run& r = runs_[i];
        if (offset > r.location && offset < r.location + r.length) {
            Run tail{offset, r.location + r.length - offset, r.attributes};
            r.length = offset - r.location;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            // The insertion may move the runs, so r must not be used after it.
            return;
        }
    }
}

// Relies on the runs being in order and without gaps: a merged run keeps its first location and
// only its length grows.
void AttributedString::coalesce() {
    std::vector<Run> merged;
    for (Run& r : runs_) {
        if (r.length == 0) continue;
        if (!merged.empty() && merged.back().attributes == r.attributes)
            merged.back().length += r.length;
        else
            merged.push_back(std::move(r));
    }
    runs_ = std::move(merged);
}

bool AttributedString::setAttributes_range(const Dictionary& attributes, std::size_t location, std::size_t length) {
    // Subtracting instead of adding location and length avoids overflow, and the first test keeps
    // the subtraction from going below zero.
    if (location > text_.size() || length > text_.size() - location) return false;
    if (!isCharacterBoundary(location) || !isCharacterBoundary(location + length)) return false;
    if (length == 0) return true;
    splitAt(location);
    splitAt(location + length);
    // After the two cuts each run lies wholly inside or wholly outside the range.
    for (Run& r : runs_)
        if (r.location >= location && r.location + r.length <= location + length) r.attributes = attributes;
    coalesce();
    return true;
}

bool AttributedString::addAttribute_value_range(const std::string& name, const Value& value, std::size_t location,
                                                std::size_t length) {
    if (location > text_.size() || length > text_.size() - location) return false;
    if (!isCharacterBoundary(location) || !isCharacterBoundary(location + length)) return false;
    if (length == 0) return true;
    splitAt(location);
    splitAt(location + length);
    // Only the named attribute is set; the others in each run stay, unlike in setAttributes_range.
    for (Run& r : runs_)
        if (r.location >= location && r.location + r.length <= location + length) r.attributes[name] = value;
    coalesce();
    return true;
}

void AttributedString::appendAttributedString(const AttributedString& other) {
    // Taken before the text grows, as the shift for the appended runs.
    const std::size_t offset = text_.size();
    text_ += other.text_;
    for (const Run& r : other.runs_) runs_.push_back({r.location + offset, r.length, r.attributes});
    coalesce();
}

} // namespace ns
