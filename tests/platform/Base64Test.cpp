/*
 * Converts bytes to Base64 and back: words of zero to six letters go through each padding length,
 * and the 256 byte values survive a round trip.
 */
#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ns;

namespace {

TEST(Base64, EncodesWithPaddingAndDecodesBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, coded] : cases) {
        std::vector<std::uint8_t> bytes(plain, plain + std::strlen(plain));
        EXPECT_EQ(base64Encode(bytes), coded);
        EXPECT_EQ(base64Decode(coded), bytes) << coded;
    }
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(base64Decode(base64Encode(all)), all);
}

TEST(Base64, SkipsWhiteSpaceAndRefusesDamage) {
    EXPECT_EQ(base64Decode(" Zm9v\n YmFy\t"), (std::vector<std::uint8_t>{'f', 'o', 'o', 'b', 'a', 'r'}));
    // Refused are an incomplete group, a foreign sign, padding that is short or misplaced, and
    // text after the padding.
    for (const char* bad : {"Zm9", "Zm9v!", "Zg=", "Z===", "Zg==Zg==", "Zm=v", "Zg== x"})
        EXPECT_FALSE(base64Decode(bad)) << bad;
}

} // namespace
