/*
 * Fixes the stored form of the per-application record: which keys and value types it is written
 * with, what survives being written and read back, and what becomes of missing or bad values. Most
 * tests go through roundTrip(), which archives an object and decodes it as a QLNApp. Booleans and
 * the texts for rectangle and size come back unchanged, while the snap fractions pass through
 * single precision. Records already saved depend on these keys and types, so a change here affects
 * what they read as.
 */
#include "shell/input/QLNApp.h"

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using ns::Value;

namespace {

// Takes any ns::Coding object, so a PartialRecord that gives QLNApp as its class name is decoded
// as a real QLNApp. The class is registered before the archive is read, because the stored object
// is known only by that name.
std::shared_ptr<QLNApp> roundTrip(const ns::Coding& app) {
    QLNApp::registerForArchiving();
    return ns::KeyedUnarchiver::unarchivedObjectOfClass<QLNApp>(QLNApp::kClassName,
                                                                ns::KeyedArchiver::archivedDataWithRootObject(app));
}

// Gives the value a fraction has after being stored as a float: 0.3 becomes about 0.300000012.
double widened(double v) { return static_cast<double>(static_cast<float>(v)); }

TEST(QLNAppArchive, RoundTripKeepsBooleansExactlyAndFractionsToSinglePrecision) {
    QLNApp app(std::string("com.example.Editor"));
    app.leftSnapSize = 0.3;
    app.rightSnapSize = 0.7;
    app.topLeftSnapSize = 0.1;
    app.topRightSnapSize = 2.0 / 3;
    app.bottomLeftSnapSize = 0.45;
    app.bottomRightSnapSize = 0.55;
    app.topSnapSize = {10.25, 20.5, 800.125, 600.1};
    app.specificSnapsUsed = true;
    app.windowSnappingDisabled = true;
    app.minSize = {1000.5, 471.25};

    auto back = roundTrip(app);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->appIdentifier, "com.example.Editor");
    EXPECT_TRUE(back->specificSnapsUsed);
    EXPECT_TRUE(back->windowSnappingDisabled);
    EXPECT_EQ(back->leftSnapSize, widened(0.3));
    // Shows that the loss is real; without it the test would also pass if doubles were stored.
    EXPECT_NE(back->leftSnapSize, 0.3);
    EXPECT_EQ(back->rightSnapSize, widened(0.7));
    EXPECT_EQ(back->topLeftSnapSize, widened(0.1));
    EXPECT_EQ(back->topRightSnapSize, widened(2.0 / 3));
    EXPECT_EQ(back->bottomLeftSnapSize, widened(0.45));
    EXPECT_EQ(back->bottomRightSnapSize, widened(0.55));
    // Rectangle and size travel as text, exact.
    EXPECT_EQ(back->topSnapSize, app.topSnapSize);
    EXPECT_EQ(back->minSize, app.minSize);

    QLNApp off;
    off.specificSnapsUsed = false;
    off.windowSnappingDisabled = false;
    back = roundTrip(off);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->windowSnappingDisabled);
    // No identifier was set, and it comes back absent, not as an empty string.
    EXPECT_FALSE(back->appIdentifier);
}

TEST(QLNAppArchive, UsesTheStoredKeysAndEncodings) {
    QLNApp app(std::string("com.example.Editor"));
    const ns::Data data = ns::KeyedArchiver::archivedDataWithRootObject(app);
    // The archive is an XML property list, so it can be read as plain values without the
    // unarchiver, which might hide a wrong key or type.
    auto plist = ns::valueFromXML(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    ASSERT_TRUE(plist);
    const Value* root = plist->find("$root");
    ASSERT_TRUE(root);
    EXPECT_EQ(*root->find("$class"), Value("QLNApp"));
    const Value* fields = root->find("$fields");
    ASSERT_TRUE(fields && fields->isDictionary());

    struct Key {
        const char* name;
        Value::Type type;
    };
    // The stored key is specificSnapUsed although the member is specificSnapsUsed. Bringing the
    // two into line would make existing records read as false.
    const Key keys[] = {
        {"specificSnapUsed", Value::Type::Boolean}, {"windowSnappingDisabled", Value::Type::Boolean},
        {"leftSnapSize", Value::Type::Float},       {"rightSnapSize", Value::Type::Float},
        {"topSnapSize", Value::Type::String},       {"topLeftSnapSize", Value::Type::Float},
        {"topRightSnapSize", Value::Type::Float},   {"bottomRightSnapSize", Value::Type::Float},
        {"bottomLeftSnapSize", Value::Type::Float}, {"minSize", Value::Type::String},
        {"appIdentifier", Value::Type::String},
    };
    // Comparing the count as well makes an added key fail, not just a missing one.
    EXPECT_EQ(fields->asDictionary()->size(), std::size(keys));
    for (const auto& k : keys) {
        const Value* v = fields->find(k.name);
        ASSERT_TRUE(v) << k.name;
        EXPECT_EQ(v->type(), k.type) << k.name;
    }
    // A rectangle that was never set is written out as zeros and not left out.
    EXPECT_EQ(*fields->find("topSnapSize"), Value("{{0, 0}, {0, 0}}"));
}

// Writes only the fields it is given, as an older or hand-edited file might.
class PartialRecord : public ns::Coding {
public:
    ns::Dictionary fields;
    // Claims the name of the real class, so that the unarchiver builds a QLNApp from these fields.
    std::string className() const override { return "QLNApp"; }
    void encodeWithCoder(ns::KeyedArchiver& c) const override {
        for (const auto& [k, v] : fields) c.encodeValue(v, k);
    }
};

TEST(QLNAppArchive, MissingKeysReadAsZero) {
    PartialRecord partial;
    partial.fields["appIdentifier"] = Value("com.example.Old");
    auto back = roundTrip(partial);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->appIdentifier, "com.example.Old");
    // A missing fraction reads as 0 and not as the 0.5 that a newly made record starts with.
    EXPECT_EQ(back->leftSnapSize, 0);
    EXPECT_EQ(back->topRightSnapSize, 0);
    EXPECT_EQ(back->bottomLeftSnapSize, 0);
    EXPECT_TRUE(back->topSnapSize.isZero());
    EXPECT_EQ(back->minSize, ns::Size{});
    EXPECT_FALSE(back->windowSnappingDisabled);
    EXPECT_FALSE(back->specificSnapsUsed);
}

TEST(QLNAppArchive, BadValuesReadAsZeroWithALogLine) {
    ns::clearLog();
    PartialRecord bad;
    bad.fields["appIdentifier"] = Value("com.example.Bad");
    bad.fields["leftSnapSize"] = Value("wide");                       // wrong kind
    bad.fields["rightSnapSize"] = Value(std::numeric_limits<float>::infinity());
    // 0.25 has an exact single-precision form, so it can be compared without widened().
    bad.fields["topLeftSnapSize"] = Value(0.25);                      // a double narrows
    bad.fields["windowSnappingDisabled"] = Value(std::int64_t{1});    // a number reads as a boolean
    // 1e999 is beyond the range of a double. Only that number is dropped, so the width becomes 0
    // and the height stays 5.
    bad.fields["topSnapSize"] = Value("{{0, 0}, {1e999, 5}}");
    // Here one negative number discards the whole size, so the valid 200 is lost too.
    bad.fields["minSize"] = Value("{-300, 200}");
    auto back = roundTrip(bad);
    // One bad field does not cost the record: the others are still read.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->leftSnapSize, 0);
    EXPECT_EQ(back->rightSnapSize, 0);
    EXPECT_EQ(back->topLeftSnapSize, 0.25);
    EXPECT_TRUE(back->windowSnappingDisabled);
    EXPECT_EQ(back->topSnapSize, (ns::Rect{0, 0, 0, 5})); // an unreadable number is 0
    EXPECT_EQ(back->minSize, ns::Size{});
    // A value of the wrong kind is reported by key and class, one out of range by the
    // application's identifier.
    EXPECT_TRUE(ns::logContains("\"leftSnapSize\" of QLNApp is a string"));
    EXPECT_TRUE(ns::logContains("rightSnapSize of com.example.Bad is not a finite number"));
    EXPECT_TRUE(ns::logContains("minSize of com.example.Bad is {-300, 200}; using none"));
}

TEST(QLNAppArchive, InitialisersSetTheirFields) {
    // The argument says enabled and the field says disabled, so false here must give true there.
    auto app = QLNApp::initWithBundleIdentifier_windowSnappingEnabled(std::string("com.example.A"), false);
    EXPECT_EQ(app->appIdentifier, "com.example.A");
    EXPECT_TRUE(app->windowSnappingDisabled);
    // This initialiser leaves the fractions at 0, unlike the plain constructor below, which gives
    // 0.5.
    EXPECT_EQ(app->leftSnapSize, 0);
    EXPECT_EQ(app->bottomRightSnapSize, 0);
    EXPECT_FALSE(QLNApp::initWithBundleIdentifier_windowSnappingEnabled(std::nullopt, true)->windowSnappingDisabled);

    // A plain record has a first-seen application's values.
    const QLNApp fresh;
    EXPECT_EQ(fresh.leftSnapSize, 0.5);
    EXPECT_EQ(fresh.topRightSnapSize, 0.5);
    EXPECT_FALSE(fresh.windowSnappingDisabled);
}

} // namespace
