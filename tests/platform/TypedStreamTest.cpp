/*
 * Checks that attributed strings survive a typed stream archive unchanged, and that broken
 * archives are refused with an ns::Exception instead of a crash. One sample label feeds most of
 * the checks: its archive is compared after a round trip, then cut short or edited byte by byte,
 * beside archives spelled out by hand. The same label also goes through RTFD, where only the text
 * and the first font's size are compared.
 */
#include "platform/appkit/TypedStream.h"

#include "platform/appkit/RichText.h"
#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

using namespace ns;

namespace {

// The two runs set different attributes, so each leaves out some that the other has; the second
// has no font at all. The text holds awkward characters: braces are RTF syntax, ä takes two bytes
// in UTF-8, and the emoji needs a surrogate pair in UTF-16.
AttributedString sampleLabel() {
    TextAttributes title;
    title.font = Font{"Helvetica", 18, true};
    title.foregroundColor = Color::rgb(1, 0, 0);
    title.alignment = TextAlignment::Center;
    TextAttributes rest;
    rest.shadow = Shadow{{1, -1}, 3, Color::black().withAlpha(0.5)};
    rest.backgroundColor = Color::white(0.9, 0.25);
    AttributedString s("Left", title);
    s.append(AttributedString(" {half}\nnäher 😀", rest));
    return s;
}

TEST(TypedStreamTest, AnAttributedStringComesBackWhole) {
    const AttributedString label = sampleLabel();
    const Data data = Archiver::archivedDataWithRootObject(label);
    EXPECT_EQ(Unarchiver::unarchiveObjectWithData(data), label);
    EXPECT_EQ(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(AttributedString())),
              AttributedString());
}

TEST(TypedStreamTest, DamagedArchivesRaiseAndNeverCrash) {
    const Data good = Archiver::archivedDataWithRootObject(sampleLabel());
    auto raises = [](const Data& d) {
        try {
            Unarchiver::unarchiveObjectWithData(d);
            return false;
        } catch (const Exception& e) {
            // An ns::Exception with another name counts as a wrong refusal. An exception of an
            // unrelated type passes this handler and fails the test.
            return e.name() == Exception::kInvalidArgument;
        }
    };
    // Every cut of a good archive.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_TRUE(raises(Data(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)))) << "cut at " << n;
    auto edited = [&](size_t at, std::uint8_t value) {
        Data d = good;
        d[at] = value;
        return d;
    };
    // The magic fills bytes 0 to 13 and the version is byte 14, so the root's tag 'C' sits at 15.
    // That is why edited(14, 2) changes only the version and edited(body, 's') only the tag.
    const size_t body = 15; // magic and version
    struct Case {
        const char* name;
        Data data;
    };
    Data trailing = good;
    trailing.push_back(0);
    // In otherClass the byte after 'C' is the name length, 8 for NSWindow. Here a run of 0xFF
    // bytes stands in that place, with no data behind it.
    Data huge = {'Q', 'L', 'N', 'T', 'y', 'p', 'e', 'd', 'S', 't', 'r', 'e', 'a', 'm', 1, 'C',
                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    Data otherClass = {'Q', 'L', 'N', 'T', 'y', 'p', 'e', 'd', 'S', 't', 'r', 'e', 'a', 'm', 1, 'C', 8,
                       'N', 'S', 'W', 'i', 'n', 'd', 'o', 'w', 0};
    // Swapping one letter keeps the name six bytes long, so the lengths around it still fit and
    // only the name itself is wrong.
    Data unknownAttribute = Archiver::archivedDataWithRootObject(sampleLabel());
    for (size_t i = 0; i + 6 < unknownAttribute.size(); ++i)
        if (std::string(unknownAttribute.begin() + static_cast<std::ptrdiff_t>(i),
                        unknownAttribute.begin() + static_cast<std::ptrdiff_t>(i + 6)) == "NSFont") {
            unknownAttribute[i + 2] = 'X'; // "NSXont"
            break;
        }
    // After the 18-letter class name come one entry and its 4-letter key, then 40 arrays of one
    // element each, nested around a single integer.
    Data deep = {'Q', 'L', 'N', 'T', 'y', 'p', 'e', 'd', 'S', 't', 'r', 'e', 'a', 'm', 1, 'C', 18};
    for (char c : std::string("NSAttributedString")) deep.push_back(static_cast<std::uint8_t>(c));
    deep.push_back(1);
    deep.push_back(4);
    for (char c : std::string("runs")) deep.push_back(static_cast<std::uint8_t>(c));
    for (int i = 0; i < 40; ++i) {
        deep.push_back('a');
        deep.push_back(1);
    }
    deep.push_back('i');
    for (int i = 0; i < 8; ++i) deep.push_back(0);
    Data badText = good;
    // The first byte of the label text: "L".
    for (size_t i = body; i + 1 < badText.size(); ++i)
        if (badText[i] == 'L' && badText[i + 1] == 'e') {
            // 0xC0 never occurs in valid UTF-8. One byte replaces one byte, so the text's stored
            // length stays right.
            badText[i] = 0xC0;
            break;
        }
    const std::vector<Case> cases = {
        {"not a typed stream", edited(0, 'X')},
        {"another version", edited(14, 2)},
        {"a root that is no object", edited(body, 's')},
        {"bytes after the root", trailing},
        {"a count beyond the data", huge},
        {"a class not on the allow-list", otherClass},
        {"nesting too deep", deep},
        {"text that is not UTF-8", badText},
        {"an attribute it does not know", unknownAttribute},
        {"more than a megabyte", Data(Unarchiver::kMaxBytes + 1, 0)},
    };
    for (const auto& c : cases) EXPECT_TRUE(raises(c.data)) << c.name;

    // Every single-byte change either reads as an attributed string or
    // raises; none crashes (the sanitizers watch).
    for (size_t i = 0; i < good.size(); ++i)
        for (std::uint8_t v : {std::uint8_t{0}, std::uint8_t{0x7F}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
            // No result is asserted, because some edits still decode, such as a value equal to the
            // byte already there. Only ns::Exception is caught; another type would fail the test.
            try {
                Unarchiver::unarchiveObjectWithData(edited(i, v));
            } catch (const Exception&) {
            }
        }
}

TEST(RichTextTest, TextAndItsFontSizeGoThroughRichText) {
    const AttributedString label = sampleLabel();
    const auto back = attributedStringFromRTFD(RTFDFromAttributedString(label));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->string(), label.string());
    ASSERT_TRUE(back->attributesAtIndex(0).font);
    // RTF counts font sizes in half points, so 18 has to be doubled on writing and halved on
    // reading.
    EXPECT_EQ(back->attributesAtIndex(0).font->size, 18.0);
    // Rich text from elsewhere: groups it does not know are skipped.
    const std::string other = "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red255\\green0\\blue0;}"
                              "{\\*\\expandedcolortbl;;}\\f0\\fs24 \\cf1 Caf\\'e9\\par\n\\u8364 ?}";
    const auto read = attributedStringFromRTFD(Data(other.begin(), other.end()));
    ASSERT_TRUE(read);
    // The single line break comes from \par; RTF ignores the raw newline that follows it.
    EXPECT_EQ(read->string(), "Café\n€?");
    EXPECT_FALSE(attributedStringFromRTFD(Data{'n', 'o'}));
    const std::string unbalanced = "{\\rtf1 }}}}";
    // Surplus closing braces must not end in a refusal: the reader still returns a value.
    EXPECT_TRUE(attributedStringFromRTFD(Data(unbalanced.begin(), unbalanced.end())));
}

} // namespace
