/*
 * Makes, reads and prints 16-byte identifiers, kept in the order of their text. The constructor
 * fills the bytes from two 64-bit random draws and then stamps version and variant over six of the
 * bits, which leaves 122 random ones.
 */
#include "platform/foundation/UUID.h"

#include <random>

namespace ns {

namespace {

// One generator per thread, seeded from the system's entropy, so that
// identifiers made on a worker thread need no lock.
std::mt19937_64& generator() {
    thread_local std::mt19937_64 gen([] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }());
    return gen;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr bool isDashPosition(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

} // namespace

UUID::UUID() {
    auto& gen = generator();
    std::uint64_t hi = gen();
    std::uint64_t lo = gen();
    for (int i = 0; i < 8; ++i) {
        // The highest byte of each draw goes first: i = 0 shifts by 56, i = 7 by 0.
        bytes_[static_cast<size_t>(i)] = static_cast<std::uint8_t>(hi >> (56 - 8 * i));
        bytes_[static_cast<size_t>(8 + i)] = static_cast<std::uint8_t>(lo >> (56 - 8 * i));
    }
    // The low four bits stay random: 0xAB becomes 0x4B.
    bytes_[6] = static_cast<std::uint8_t>((bytes_[6] & 0x0F) | 0x40); // version 4
    bytes_[8] = static_cast<std::uint8_t>((bytes_[8] & 0x3F) | 0x80); // RFC 4122 variant
}

std::optional<UUID> UUID::fromString(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    Bytes b{};
    size_t out = 0;
    for (size_t i = 0; i < text.size();) {
        if (isDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        // The groups hold 8, 4, 4, 4 and 12 digits, all even, so a pair never straddles a dash and
        // i + 1 stays within the 36 characters.
        int h = hexDigit(text[i]);
        int l = hexDigit(text[i + 1]);
        if (h < 0 || l < 0 || isDashPosition(i + 1)) return std::nullopt;
        b[out++] = static_cast<std::uint8_t>(h * 16 + l);
        i += 2;
    }
    return UUID(b);
}

std::string UUID::uuidString() const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(36);
    for (size_t i = 0; i < bytes_.size(); ++i) {
        // Counted in bytes, two digits each: a dash after 4 bytes follows the eighth digit.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += kHex[bytes_[i] >> 4];
        s += kHex[bytes_[i] & 0x0F];
    }
    return s;
}

} // namespace ns
