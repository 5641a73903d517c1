#pragma once
// Universally unique identifiers: random (version 4) values with the
// platform's text form, upper-case hexadecimal in 8-4-4-4-12 groups.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // A fresh random identifier, as the platform's plain initialiser gives.
    UUID();
    explicit UUID(const Bytes& bytes) : bytes_(bytes) {}

    // Reads the 8-4-4-4-12 form in either case; anything else gives nullopt.
    static std::optional<UUID> fromString(std::string_view text);

    std::string uuidString() const;
    const Bytes& bytes() const { return bytes_; }

    friend bool operator==(const UUID&, const UUID&) = default;
    friend auto operator<=>(const UUID&, const UUID&) = default;

private:
    Bytes bytes_;
};

} // namespace ns
