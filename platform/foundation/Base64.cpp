/*
 * Converts bytes to Base64 text and back by way of 24-bit groups: three bytes on one side, four
 * characters of six bits each on the other. Encoding fills a short last group with padding, and
 * decoding counts that padding to know how many bytes to leave out. Both directions use the same
 * alphabet, the decoder through a reverse table derived from it at compile time.
 */
#include "platform/foundation/Base64.h"

#include <array>

namespace ns {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character to its six-bit value, or to -1 if it is outside the alphabet; = is outside and
// is handled apart.
constexpr std::array<int, 256> makeReverse() {
    std::array<int, 256> r{};
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = i;
    return r;
}
constexpr std::array<int, 256> kReverse = makeReverse();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::string base64Encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Four characters for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    // One byte fills the first character and two bits of the second: 77 gives 19 and 16, which is
    // "TQ==".
    if (rest == 1) {
        std::uint32_t n = std::uint32_t{bytes[i]} << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    int quad[4];
    int have = 0;
    int padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (padding > 0 && c != '=') return std::nullopt; // data after the end
        if (c == '=') {
            // Padding may stand only in third or fourth place. This also refuses a further = after
            // a padded quad, when have is back at 0.
            if (have < 2) return std::nullopt;
            ++padding;
            quad[have++] = 0;
        } else {
            // The cast keeps bytes from 0x80 up from becoming negative indexes where char is
            // signed.
            int v = kReverse[static_cast<unsigned char>(c)];
            if (v < 0) return std::nullopt;
            quad[have++] = v;
        }
        if (have == 4) {
            std::uint32_t n = (std::uint32_t(quad[0]) << 18) | (std::uint32_t(quad[1]) << 12) |
                              (std::uint32_t(quad[2]) << 6) | std::uint32_t(quad[3]);
            out.push_back(static_cast<std::uint8_t>(n >> 16));
            // "TQ==" has two paddings and yields the single byte 77; one padding yields two bytes.
            if (padding < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
            if (padding < 1) out.push_back(static_cast<std::uint8_t>(n));
            have = 0;
            if (padding > 0) padding = 3; // nothing but padding may follow
        }
    }
    // An unfinished quad fails, as in "TQ=", while an empty text decodes to no bytes.
    if (have != 0) return std::nullopt;
    return out;
}

} // namespace ns
