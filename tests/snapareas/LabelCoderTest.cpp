/*
 * Takes a label through its byte forms and back: the plain archive, rich text, and a keyed archive
 * of its attributes. The transformer is held against the plain archiver byte for byte, while the
 * helper is also fed garbage and data of the wrong form. Failure is an empty optional throughout,
 * and an empty optional passed in comes out as one.
 */
#include "snapareas/AttributedStringCoderHelper.h"
#include "snapareas/NSAttributedStringToNSDataValueTransformer.h"

#include "platform/appkit/RichText.h"
#include "platform/appkit/TypedStream.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds two runs, one with a font and a colour and one without attributes, so that comparing
// labels covers a run boundary. The arrow adds a character outside ASCII.
ns::AttributedString label() {
    ns::TextAttributes attributes;
    attributes.font = ns::Font{"Arial", 20, false};
    attributes.foregroundColor = ns::Color::white(1);
    ns::AttributedString s("Mail", attributes);
    s.append(ns::AttributedString(" →"));
    return s;
}

TEST(LabelCoderTest, TheTransformerTurnsLabelDataIntoTheLabelAndBack) {
    const NSAttributedStringToNSDataValueTransformer transformer;
    EXPECT_TRUE(NSAttributedStringToNSDataValueTransformer::allowsReverseTransformation());
    const auto data = transformer.reverseTransformedValue(label());
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, ns::Archiver::archivedDataWithRootObject(label()));
    EXPECT_EQ(transformer.transformedValue(data), label());
    EXPECT_FALSE(transformer.transformedValue(std::nullopt));
    EXPECT_FALSE(transformer.reverseTransformedValue(std::nullopt));
}

TEST(LabelCoderTest, GarbageBytesGiveNoLabel) {
    // The fixed seed gives the same 300 inputs on every run, so the round number in a failure
    // message is enough to find the bytes again.
    std::mt19937 random(12);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 63, so an empty body can come up too.
        ns::Data bytes(static_cast<size_t>(random() % 64));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        if (round % 2 == 0) {
            // Behind a good header, so that the reader gets past the magic.
            const std::string magic = "QLNTypedStream\x01";
            // The header is 15 bytes long, so the even rounds decode 15 to 78 bytes and the odd
            // ones 0 to 63.
            bytes.insert(bytes.begin(), magic.begin(), magic.end());
        }
        EXPECT_FALSE(AttributedStringCoderHelper::decodeAttributedStringFromData(bytes)) << "round " << round;
    }
    EXPECT_FALSE(AttributedStringCoderHelper::decodeAttributedStringFromData(ns::Data{}));
    EXPECT_FALSE(AttributedStringCoderHelper::decodeAttributedStringFromData(std::nullopt));
    EXPECT_FALSE(AttributedStringCoderHelper::encodeAttributedString(std::nullopt));
}

TEST(LabelCoderTest, RichTextDecodingFallsBackToTheArchive) {
    const auto rtf = AttributedStringCoderHelper::rtfEncodeAttributedString(label());
    ASSERT_TRUE(rtf);
    // Only the text is compared after rich text, whereas the archive below has to give back an
    // equal label, attributes included.
    EXPECT_EQ(AttributedStringCoderHelper::rtfDecodeAttributedStringFromData(rtf)->string(), "Mail →");
    const auto archive = AttributedStringCoderHelper::encodeAttributedString(label());
    EXPECT_EQ(AttributedStringCoderHelper::rtfDecodeAttributedStringFromData(archive), label());
    // Three bytes that are neither rich text nor an archive fail both attempts.
    EXPECT_FALSE(AttributedStringCoderHelper::rtfDecodeAttributedStringFromData(ns::Data{1, 2, 3}));
    EXPECT_FALSE(AttributedStringCoderHelper::rtfEncodeAttributedString(std::nullopt));
    EXPECT_FALSE(AttributedStringCoderHelper::rtfDecodeAttributedStringFromData(std::nullopt));
}

// A keyed-archive object that carries label attributes, as the keyed
// archiver needs one to hold them.
class LabelAttributes final : public ns::Coding {
public:
    ns::Dictionary attributes;
    std::string className() const override { return "LabelAttributes"; }
    void encodeWithCoder(ns::KeyedArchiver& coder) const override {
        AttributedStringCoderHelper::encodeAttributedStringAttributes_withKeyedArchiver(attributes, coder);
    }
};

TEST(LabelCoderTest, TheFifteenAttributesGoThroughAKeyedArchive) {
    // Registration has to come before unarchiving, and its name must match className() and the
    // name asked for below, since the archive finds its factory by that name.
    ns::KeyedUnarchiver::registerClass("LabelAttributes", [](ns::KeyedUnarchiver& coder) {
        auto out = std::make_shared<LabelAttributes>();
        out->attributes = AttributedStringCoderHelper::decodeAttributedStringAttriubtes(coder);
        return out;
    });
    LabelAttributes in;
    // The value 1 stands in for each listed attribute. NSFont is then overwritten with a nested
    // dictionary, to show that a structured value survives as well.
    for (std::string_view key : AttributedStringCoderHelper::attributeKeys()) in.attributes[std::string(key)] = ns::Value(1);
    in.attributes["NSFont"] = ns::Value(ns::Dictionary{{"name", ns::Value("Arial")}, {"size", ns::Value(20.0)}});
    in.attributes["NSLink"] = ns::Value("https://example.com"); // not one of them
    const auto data = ns::KeyedArchiver::archivedDataWithRootObject(in);
    const auto out = ns::KeyedUnarchiver::unarchivedObjectOfClass<LabelAttributes>("LabelAttributes", data);
    ASSERT_TRUE(out);
    // Sixteen entries went in, the fifteen listed ones and NSLink. The encoder goes by its list
    // and not by what the dictionary holds, so the extra one is lost.
    EXPECT_EQ(out->attributes.size(), 15u);
    EXPECT_FALSE(out->attributes.contains("NSLink"));
    EXPECT_EQ(out->attributes.at("NSFont"), in.attributes.at("NSFont"));
}

} // namespace
