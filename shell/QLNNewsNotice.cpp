/*
 * Turns raw bytes into a notice by a row of checks that stops at the first failure, the size
 * before the text is copied and the seen-key after the split. Once split, the fields are known by
 * position alone, and the accessors go by their number to tell which optional ones are there. The
 * check and the callers get the seen-key from the same accessor, so the name that was checked is
 * the one used.
 */
#include "shell/QLNNewsNotice.h"

#include <algorithm>
#include <map>

namespace {

bool isAllowedCharacter(std::uint8_t c) { return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F); }

// Empty fields are kept, at the ends too: ";;Hello" gives "" and "Hello", and a text without the
// separator gives itself as the one field.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        fields.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    fields.emplace_back(text.substr(start));
    return fields;
}

} // namespace

std::optional<QLNNewsNotice> QLNNewsNotice::noticeWithData(const ns::Data& data, std::string* problem) {
    auto refuse = [&](std::string why) -> std::optional<QLNNewsNotice> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    if (data.size() > kMaximumLength)
        return refuse("it is " + std::to_string(data.size()) + " bytes long, more than a notice holds");
    // The character test below would refuse these bytes too; testing them first gives the more
    // exact reason.
    if (std::any_of(data.begin(), data.end(), [](std::uint8_t c) { return c >= 0x80; }))
        return refuse("it is not ASCII text");
    if (!std::all_of(data.begin(), data.end(), isAllowedCharacter)) return refuse("it holds control characters");
    const std::string text(data.begin(), data.end());
    if (!text.starts_with(kPrefix)) return refuse("it does not begin with \"1235\"");
    std::vector<std::string> fields = split(std::string_view(text).substr(kPrefix.size()), kSeparator);
    if (fields.size() < 2) return refuse("it has fewer than two fields");
    QLNNewsNotice notice(std::move(fields));
    if (const auto key = notice.seenKey(); key && !isUsableSeenKey(*key))
        return refuse("its seen-key is not a plain settings name");
    return notice;
}

std::optional<std::string> QLNNewsNotice::informativeText() const {
    return fields_.size() >= 3 ? std::optional<std::string>(fields_[2]) : std::nullopt;
}

std::optional<std::string> QLNNewsNotice::link() const {
    return fields_.size() >= 5 ? std::optional<std::string>(fields_[3]) : std::nullopt;
}

std::optional<std::string> QLNNewsNotice::seenKey() const {
    // With four fields the fourth is the seen-key and there is no link; with five the fourth is
    // the link and the fifth the seen-key.
    return fields_.size() >= 4 ? std::optional<std::string>(fields_.back()) : std::nullopt;
}

bool QLNNewsNotice::osTagMatches(std::string_view tag, const QLNOSVersionFlags& f) {
    static const std::map<std::string_view, bool QLNOSVersionFlags::*> single = {
        {"futury", &QLNOSVersionFlags::runningOn_13_0},
        {"monti", &QLNOSVersionFlags::runningOn_12_0},
        {"bigs", &QLNOSVersionFlags::runningOn_11_0},
        {"moj", &QLNOSVersionFlags::runningOnMojave},
        {"hisi", &QLNOSVersionFlags::runningOnHighSierra},
        {"si", &QLNOSVersionFlags::runningOnSierra},
        {"el", &QLNOSVersionFlags::runningOnElCapitan},
        {"yo", &QLNOSVersionFlags::runningOnYosemite},
        {"li", &QLNOSVersionFlags::runningOnLion},
        {"moli", &QLNOSVersionFlags::runningOnMountainLion},
        {"mav", &QLNOSVersionFlags::runningOnMavericks},
    };
    // A tag is as wide as its flag: "moj" also holds on macOS 13, while "monti" holds on 12 alone.
    if (const auto it = single.find(tag); it != single.end()) return f.*(it->second);
    if (tag == "snoli")
        return f.runningOnMavericks || f.runningOnLion || f.runningOnMountainLion || f.runningOnYosemite ||
               f.runningOnElCapitan || f.runningOnMojave;
    // An empty tag ends up here as well.
    return true;
}

bool QLNNewsNotice::isUsableSeenKey(std::string_view key) {
    if (key.empty() || key.size() > kMaximumSeenKeyLength) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}
