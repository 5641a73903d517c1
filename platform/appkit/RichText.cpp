/*
 * Converts between attributed strings and RTF bytes. The writer walks the text one code point at a
 * time and emits escapes, so its output is plain ASCII. The reader runs a single index over the
 * bytes, tracks group nesting to leave out groups without text, and collects UTF-8 in one buffer.
 * A last pass over that buffer repairs lone raw bytes. Both directions carry one font size for the
 * whole text, and both share the UTF-8 helpers.
 */
#include "platform/appkit/RichText.h"

#include <cctype>
#include <string>
#include <string_view>

namespace ns {

namespace {

// One mebibyte (1,048,576 bytes); the reader refuses a longer input before it copies anything.
constexpr std::size_t kMaxRTFBytes = 1u << 20;
constexpr int kMaxGroupDepth = 64;

// Picks one to four bytes by the size of the code point. U+00E9 takes the two-byte branch: 0xC0 |
// 3 gives C3 and 0x80 | 0x29 gives A9.
void appendUTF8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 character at i; U+FFFD for a broken one.
std::uint32_t nextCodePoint(const std::string& s, std::size_t& i) {
    // Reads without a bounds test, so callers must pass i below the size. At least one byte is
    // consumed each time, which keeps the callers' loops moving.
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // n is the number of continuation bytes the lead byte announces. A stray continuation byte
    // (0x80 to 0xBF) gives 0 and ends as U+FFFD.
    int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    std::uint32_t cp = c & (0x3F >> n);
    for (int k = 0; k < n; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts on it and a
        // valid character after a broken one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return n == 0 ? 0xFFFD : cp;
}

} // namespace

Data RTFDFromAttributedString(const AttributedString& text) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc0{\\fonttbl{\\f0 Helvetica;}}\\f0";
    double size = 12;
    // Only the first run's font counts. RTF sizes are in half points, so 12 becomes \fs24; the
    // space after it ends the control word and is not text.
    if (!text.runs().empty() && text.runs().front().attributes.font) size = text.runs().front().attributes.font->size;
    out += "\\fs" + std::to_string(static_cast<long>(size * 2)) + " ";
    const std::string s = text.string();
    for (std::size_t i = 0; i < s.size();) {
        const std::uint32_t cp = nextCodePoint(s, i);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\n') {
            out += "\\par\n";
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp < 0x80 && cp >= 0x20) {
            out += static_cast<char>(cp);
        } else if (cp >= 0x10000) {
            // Two UTF-16 halves, as RTF counts characters.
            const std::uint32_t v = cp - 0x10000;
            out += "\\u" + std::to_string(static_cast<std::int16_t>(0xD800 + (v >> 10))) + " ";
            out += "\\u" + std::to_string(static_cast<std::int16_t>(0xDC00 + (v & 0x3FF))) + " ";
        } else if (cp >= 0x20) {
            // Code points from 0x8000 up turn negative here too. Control characters below 0x20,
            // other than newline and tab, match no branch and are dropped.
            out += "\\u" + std::to_string(static_cast<std::int16_t>(cp)) + " ";
        }
    }
    out += "}";
    return Data(out.begin(), out.end());
}

std::optional<AttributedString> attributedStringFromRTFD(const Data& data) {
    if (data.size() > kMaxRTFBytes) return std::nullopt;
    const std::string s(data.begin(), data.end());
    if (s.rfind("{\\rtf", 0) != 0) return std::nullopt;
    std::string text;
    double fontSize = 0;
    int depth = 0;
    // Holds the depth of the outermost skipped group, or 0 when text is being kept.
    int skipDepth = 0; // inside a group that holds no text (font table and the like)
    std::uint32_t pendingHigh = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '{') {
            if (++depth > kMaxGroupDepth) return std::nullopt;
            ++i;
            const std::string_view rest = std::string_view(s).substr(i);
            // Set only when no skip is running, so a nested group cannot replace the outer depth
            // and end the skip early.
            for (std::string_view group : {"\\*", "\\fonttbl", "\\colortbl", "\\stylesheet", "\\info"})
                if (rest.starts_with(group) && skipDepth == 0) skipDepth = depth;
            continue;
        }
        if (c == '}') {
            // Compared before the depth drops. In {\rtf1{\fonttbl{\f0 Helvetica;}} the skip starts
            // at depth 2, the inner brace closes depth 3 and changes nothing, and the next one
            // closes depth 2 and ends it.
            if (skipDepth == depth) skipDepth = 0;
            if (--depth < 0) return std::nullopt;
            ++i;
            // The outermost group has closed; whatever follows it is ignored.
            if (depth == 0) break;
            continue;
        }
        if (c == '\\') {
            ++i;
            if (i >= s.size()) break;
            const char e = s[i];
            if (e == '\\' || e == '{' || e == '}') {
                if (!skipDepth) text += e;
                ++i;
                continue;
            }
            if (e == '\'') {
                // i stands on the apostrophe, so the two hex digits are at i + 1 and i + 2.
                // Checking both first means stoul has digits to parse.
                if (i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                    std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
                    if (!skipDepth) appendUTF8(text, static_cast<std::uint32_t>(std::stoul(s.substr(i + 1, 2), nullptr, 16)));
                    i += 3;
                } else {
                    ++i;
                }
                continue;
            }
            std::string word;
            while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) word += s[i++];
            std::string number;
            if (i < s.size() && (s[i] == '-' || std::isdigit(static_cast<unsigned char>(s[i])))) {
                number += s[i++];
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && number.size() < 12) number += s[i++];
            }
            // One space after a control word is its delimiter. Without this step "\fs24 Hello"
            // would gain a leading space.
            if (i < s.size() && s[i] == ' ') ++i;
            if (word.empty()) {
                ++i; // a control symbol such as \~
                continue;
            }
            if (skipDepth) continue;
            long n = 0;
            // A lone minus sign has no digits and would make stol throw, so n stays 0.
            if (!number.empty() && number != "-") n = std::stol(number);
            if (word == "par" || word == "line") {
                text += '\n';
            } else if (word == "tab") {
                text += '\t';
            } else if (word == "fs" && n > 0) {
                // Half points back to points. A later \fs replaces an earlier one, and the last
                // value applies to the whole text.
                fontSize = static_cast<double>(n) / 2;
            } else if (word == "u") {
                // Undoes the signed form: -10179 becomes 0xD83D again.
                std::uint32_t unit = static_cast<std::uint16_t>(static_cast<std::int16_t>(n));
                if (unit >= 0xD800 && unit < 0xDC00) {
                    pendingHigh = unit;
                } else if (unit >= 0xDC00 && unit < 0xE000 && pendingHigh) {
                    appendUTF8(text, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                    pendingHigh = 0;
                } else {
                    appendUTF8(text, unit);
                }
            }
            continue;
        }
        // Line breaks in the source are layout only. The newline the writer puts after \par
        // therefore does not count twice.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (!skipDepth) text += c;
        ++i;
    }
    TextAttributes attributes;
    if (fontSize > 0) attributes.font = Font{"Helvetica", fontSize, false};
    // Raw bytes outside ASCII were meant as Latin-1 by the writer of plain RTF.
    std::string clean;
    for (std::size_t k = 0; k < text.size();) {
        const std::size_t start = k;
        const std::uint32_t cp = nextCodePoint(text, k);
        // A real U+FFFD in the text takes three bytes, so a step of one byte marks a broken byte.
        // A raw E9 before a space is rewritten as C3 A9.
        if (cp == 0xFFFD && k - start == 1)
            appendUTF8(clean, static_cast<unsigned char>(text[start]));
        else
            clean.append(text, start, k - start);
    }
    return AttributedString(std::move(clean), attributes);
}

} // namespace ns
