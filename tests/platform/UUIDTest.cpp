/*
 * Checks that new UUIDs are random version 4 values, and that parsing accepts either letter case
 * but only the exact grouped form.
 */
#include "platform/foundation/UUID.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace ns;

namespace {

TEST(UUID, RandomVersion4InUpperCaseGroups) {
    // The fixed 4 is the version digit; 8, 9, A or B is the variant, whose top two bits are 10.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string s = UUID().uuidString();
        EXPECT_TRUE(std::regex_match(s, form)) << s;
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(UUID, ParsesEitherCaseAndRefusesOtherText) {
    auto u = UUID::fromString("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->uuidString(), "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    // Bytes follow the order of the text: the first pair is byte 0, the last byte 15.
    EXPECT_EQ(u->bytes()[0], 0x0A);
    EXPECT_EQ(u->bytes()[15], 0x4D);
    EXPECT_EQ(UUID::fromString(u->uuidString()), u);

    // Several entries have the right 36 characters, such as the one in braces and the one with a
    // shifted hyphen, so checking the length alone would not refuse them.
    const char* bad[] = {
        "",
        "0A1B2C3D4E5F4A6B8C7D9E0F1A2B3C4D",
        "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4",
        "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4DE",
        "0A1B2C3D-4E5F-4A6B-8C7D_9E0F1A2B3C4D",
        "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4G",
        "{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C}",
        "0A1B2C3-D4E5F-4A6B-8C7D-9E0F1A2B3C4D",
    };
    for (const char* s : bad) EXPECT_FALSE(UUID::fromString(s)) << s;
}

} // namespace
