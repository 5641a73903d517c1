/*
 * Takes objects through KeyedArchiver and back through KeyedUnarchiver, then gives the decoder
 * hand-written, damaged and oversized input. Three Coding types supply the shapes: one with a
 * field per encoding, one that holds others, and one that chains to itself. Their decoders must be
 * registered under the names className returns before a decode can make them, which the suite's
 * set-up does. The log is cleared before each test because many checks search it for the message
 * that explains a refusal. Input the archiver would not write itself is built as a tree of tagged
 * dictionaries and wrapped by hand.
 */
#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

using namespace ns;

namespace {

// A colour-like object with one field of every encoding.
class Swatch : public Coding {
public:
    float red = 0, alpha = 0;
    double exact = 0;
    // Never encoded under a key of its own, so a sample leaves it at 0 and a value here can come
    // only from decode.
    double redWidened = 0; // "red" read back as a double
    bool flag = false;
    std::int64_t count = 0;
    // Optional so that a missing key can be told from an empty value after a decode.
    std::optional<std::string> name;
    std::optional<Data> bytes;
    Rect frame;
    Point origin;
    Size minSize;

    std::string className() const override { return "TestSwatch"; }
    // The keys must be spelled as in decode: a key that is not found there gives a default without
    // a log line, so a slip would show up only as a wrong value.
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeFloat(red, "red");
        c.encodeFloat(alpha, "alpha");
        c.encodeDouble(exact, "exact");
        c.encodeBool(flag, "flag");
        c.encodeInteger(count, "count");
        // An empty optional writes no key, and decode then gets an empty optional back. Writing an
        // empty string instead would lose the difference.
        if (name) c.encodeString(*name, "name");
        if (bytes) c.encodeData(*bytes, "bytes");
        c.encodeRect(frame, "frame");
        c.encodePoint(origin, "origin");
        c.encodeSize(minSize, "minSize");
    }
    // This is the function the registry holds for "TestSwatch". It returns the base pointer, so
    // callers cast back to Swatch to reach the fields.
    static CodingPtr decode(KeyedUnarchiver& c) {
        auto s = std::make_shared<Swatch>();
        s->red = c.decodeFloatForKey("red");
        s->alpha = c.decodeFloatForKey("alpha");
        s->exact = c.decodeDoubleForKey("exact");
        // Reads a key that was already read above, as another type. Lookups go by key and do not
        // use the value up, so both reads see the same stored float.
        s->redWidened = c.decodeDoubleForKey("red");
        s->flag = c.decodeBoolForKey("flag");
        s->count = c.decodeIntegerForKey("count");
        s->name = c.decodeStringForKey("name");
        s->bytes = c.decodeDataForKey("bytes");
        s->frame = c.decodeRectForKey("frame");
        s->origin = c.decodePointForKey("origin");
        s->minSize = c.decodeSizeForKey("minSize");
        return s;
    }
};

// An object holding other objects, as a record holds its colour.
class Palette : public Coding {
public:
    std::shared_ptr<Swatch> main;
    std::vector<std::shared_ptr<Swatch>> list;
    std::map<std::string, std::shared_ptr<Swatch>> byName;
    std::optional<Value> extra;

    std::string className() const override { return "TestPalette"; }
    // Nested objects are written through their own encodeWithCoder, so the archive holds further
    // class names that the decoder has to allow and find registered.
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeObject(main, "main");
        c.encodeArrayOfObjects(list, "list");
        c.encodeDictionaryOfObjects(byName, "byName");
        if (extra) c.encodeValue(*extra, "extra");
    }
    static CodingPtr decode(KeyedUnarchiver& c) {
        auto p = std::make_shared<Palette>();
        // The cast gives null for a null pointer and for an object of another class, so a bad or
        // missing "main" leaves the field empty and the palette is still returned.
        p->main = std::dynamic_pointer_cast<Swatch>(c.decodeObjectForKey("main"));
        // An absent list becomes an empty one, so the loop simply does not run. value_or returns
        // by value, and the range-for keeps that vector alive until the loop ends.
        for (auto& o : c.decodeArrayOfObjectsForKey("list").value_or(std::vector<CodingPtr>{}))
            p->list.push_back(std::dynamic_pointer_cast<Swatch>(o));
        // The fallback map names std::less<> because the comparator is part of the map's type: one
        // with the default comparator would not convert to the decoded type.
        for (auto& [k, o] : c.decodeDictionaryOfObjectsForKey("byName").value_or(std::map<std::string, CodingPtr, std::less<>>{}))
            p->byName[k] = std::dynamic_pointer_cast<Swatch>(o);
        p->extra = c.decodeValueForKey("extra");
        return p;
    }
};

// A chain of itself, for depth limits.
class Link : public Coding {
public:
    std::shared_ptr<Link> next;
    std::string className() const override { return "TestLink"; }
    void encodeWithCoder(KeyedArchiver& c) const override { c.encodeObject(next, "next"); }
    static CodingPtr decode(KeyedUnarchiver& c) {
        auto l = std::make_shared<Link>();
        // Decoding "next" comes back into this function for each further link, so the nesting of
        // the archive is also the depth of the call stack. That is why the decoder needs a depth
        // limit.
        l->next = std::dynamic_pointer_cast<Link>(c.decodeObjectForKey("next"));
        return l;
    }
    // Makes n links counting the head, which is why the loop starts at 1: chain(3) makes the head
    // and two more. For n of 1 or less the result is a single link.
    static std::shared_ptr<Link> chain(int n) {
        auto head = std::make_shared<Link>();
        auto cur = head;
        // Assigns from right to left: the new link is hung on the current one first, and then cur
        // steps on to it.
        for (int i = 1; i < n; ++i) cur = cur->next = std::make_shared<Link>();
        return head;
    }
    // Counts this link and those after it by recursion, so chain(3) gives 1 + 1 + 1 = 3.
    int length() const { return 1 + (next ? next->length() : 0); }
};

class KeyedArchiveTest : public ::testing::Test {
protected:
    // Runs once before the tests of this suite. The names must match className, since the name
    // stored in an archive is what the decoder looks up.
    static void SetUpTestSuite() {
        KeyedUnarchiver::registerClass("TestSwatch", &Swatch::decode);
        KeyedUnarchiver::registerClass("TestPalette", &Palette::decode);
        KeyedUnarchiver::registerClass("TestLink", &Link::decode);
        // No Coding type here writes this name, so the decoder is reached only through a hand-made
        // archive. It throws to show what happens to an exception raised halfway through a decode.
        KeyedUnarchiver::registerClass("TestThrows", [](KeyedUnarchiver&) -> CodingPtr {
            throw std::runtime_error("bad field");
        });
    }
    void SetUp() override { clearLog(); }

    // Values such as 0.3f, 0.1 and 1.0 / 3 have no exact binary form, so a writer that dropped
    // digits would fail the exact comparisons. The negative count and negative frame coordinate
    // cover signs. Each call makes a new object, so a test may change one sample without touching
    // another.
    static std::shared_ptr<Swatch> sample() {
        auto s = std::make_shared<Swatch>();
        s->red = 0.3f;
        s->alpha = 0.38f;
        s->exact = 0.1;
        s->flag = true;
        s->count = -42;
        s->name = "calibrated";
        s->bytes = Data{0, 1, 2};
        s->frame = Rect{0.5, -25, 1440, 1.0 / 3};
        s->origin = Point{9, 9};
        s->minSize = Size{1000, 471};
        return s;
    }

    // An archive whose root is the given tree, written by hand.
    static Data handMade(const Value& root, std::int64_t version = kArchiveVersion) {
        // The root goes in unchecked, which lets a test write nodes that break the format. The
        // version defaults to the current one, and passing another gives an archive that differs
        // in nothing else.
        std::string text = xmlFromValue(Value(Dictionary{
            {"$archiver", Value(kArchiverName)}, {"$version", Value(version)}, {"$root", root}}));
        return Data(text.begin(), text.end());
    }
    // Builds one object node: its class name beside a dictionary of its fields. The class name is
    // not compared with the registry, so unregistered names can be written too.
    static Value object(const char* cls, Dictionary fields) {
        return Value(Dictionary{{"$class", Value(cls)}, {"$fields", Value(std::move(fields))}});
    }

    const ClassSet swatchOnly{"TestSwatch"};
};

TEST_F(KeyedArchiveTest, AnObjectRoundTripsWithEveryEncoding) {
    auto original = sample();
    Data data = KeyedArchiver::archivedDataWithRootObject(*original);
    auto back = KeyedUnarchiver::unarchivedObjectOfClass<Swatch>("TestSwatch", data);
    // Prints the log on failure, since the decoder answers null and leaves its reason there.
    ASSERT_TRUE(back) << ::testing::PrintToString(logLines());
    // Exact comparison is meant here and below: the text form must give back the same bits, not a
    // nearby number.
    EXPECT_EQ(back->red, 0.3f);
    EXPECT_EQ(back->alpha, 0.38f);
    EXPECT_EQ(back->exact, 0.1);
    EXPECT_TRUE(back->flag);
    EXPECT_EQ(back->count, -42);
    EXPECT_EQ(back->name, "calibrated");
    EXPECT_EQ(back->bytes, (Data{0, 1, 2}));
    EXPECT_EQ(back->frame, original->frame);
    EXPECT_EQ(back->origin, (Point{9, 9}));
    EXPECT_EQ(back->minSize, (Size{1000, 471}));
}

TEST_F(KeyedArchiveTest, AFloatStaysSinglePrecision) {
    auto back = KeyedUnarchiver::unarchivedObjectOfClass<Swatch>(
        "TestSwatch", KeyedArchiver::archivedDataWithRootObject(*sample()));
    ASSERT_TRUE(back);
    // Read as a double, the float field is the float widened, not 0.3.
    EXPECT_EQ(back->redWidened, static_cast<double>(0.3f));
    // Widened, 0.3f is about 0.3000000119, which is not the double 0.3. An archive that kept just
    // the short decimal "0.3" and forgot that it was a float would come back as 0.3 and fail here.
    EXPECT_NE(back->redWidened, 0.3);
}

TEST_F(KeyedArchiveTest, DictionariesAndArraysOfObjectsRoundTrip) {
    std::map<std::string, std::shared_ptr<Swatch>> settings{{"com.apple.Safari", sample()}, {"org.example", sample()}};
    // The two samples are separate objects, so this leaves the other at -42, and the checks below
    // can tell whether the entries were swapped.
    settings["org.example"]->count = 7;
    auto dict = KeyedUnarchiver::unarchivedDictionaryOfObjectsOfClasses(
        swatchOnly, KeyedArchiver::archivedDataWithRootObject(settings));
    ASSERT_TRUE(dict);
    ASSERT_EQ(dict->size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<Swatch>(dict->at("org.example"))->count, 7);
    EXPECT_EQ(std::dynamic_pointer_cast<Swatch>(dict->at("com.apple.Safari"))->count, -42);

    std::vector<std::shared_ptr<Swatch>> list{sample(), sample()};
    // Removes the name from the second element alone, to show that an absent optional stays absent
    // inside an array.
    list[1]->name.reset();
    auto arr = KeyedUnarchiver::unarchivedArrayOfObjectsOfClasses(swatchOnly,
                                                                 KeyedArchiver::archivedDataWithRootObject(list));
    ASSERT_TRUE(arr);
    ASSERT_EQ(arr->size(), 2u);
    EXPECT_FALSE(std::dynamic_pointer_cast<Swatch>((*arr)[1])->name);

    // A root of one shape is not read as another.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClasses(swatchOnly, KeyedArchiver::archivedDataWithRootObject(list)));
    EXPECT_FALSE(KeyedUnarchiver::unarchivedArrayOfObjectsOfClasses(swatchOnly, KeyedArchiver::archivedDataWithRootObject(settings)));
}

TEST_F(KeyedArchiveTest, NestedObjectsAndPlainValues) {
    Palette p;
    p.main = sample();
    p.list = {sample()};
    p.byName = {{"x", sample()}};
    // Puts the "$class" tag into plain data, below an array. If the archiver did not set such keys
    // apart, the decoder would take this dictionary for an object node.
    p.extra = Value(Dictionary{{"nested", Value(Array{Value(1), Value(Dictionary{{"$class", Value("not a tag")}})})}});
    // The list applies to the whole tree and not just to the root, so it must name the nested
    // class as well.
    const ClassSet both{"TestPalette", "TestSwatch"};
    auto back = KeyedUnarchiver::unarchivedObjectOfClass<Palette>("TestPalette",
                                                                  KeyedArchiver::archivedDataWithRootObject(p));
    // The nested swatches are not on that allow-list.
    EXPECT_FALSE(back);
    EXPECT_TRUE(logContains("class TestSwatch is not among the allowed classes"));

    auto ok = std::dynamic_pointer_cast<Palette>(
        KeyedUnarchiver::unarchivedObjectOfClasses(both, KeyedArchiver::archivedDataWithRootObject(p)));
    ASSERT_TRUE(ok);
    ASSERT_TRUE(ok->main);
    EXPECT_EQ(ok->main->count, -42);
    EXPECT_EQ(ok->list.size(), 1u);
    EXPECT_EQ(ok->byName.count("x"), 1u);
    // A plain dictionary that happens to use a tag's name comes back as it was.
    EXPECT_EQ(ok->extra, p.extra);

    auto plain = KeyedUnarchiver::unarchivedValue(KeyedArchiver::archivedDataWithRootValue(*p.extra));
    EXPECT_EQ(plain, p.extra);
}

// A class must pass two separate tests before its decoder runs: the caller has to allow its name,
// and the registry has to know it. Each half is broken here in turn, and the log tells which one
// refused.
TEST_F(KeyedArchiveTest, TheAllowListAndTheRegistryDecideWhatIsMade) {
    Data data = KeyedArchiver::archivedDataWithRootObject(*sample());
    // TestPalette is registered and allowed, but the archive holds a TestSwatch, so being
    // registered is not enough.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClasses({"TestPalette"}, data));
    EXPECT_TRUE(logContains("TestSwatch is not among the allowed classes"));

    clearLog();
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClasses({"Unregistered"}, handMade(object("Unregistered", {}))));
    EXPECT_TRUE(logContains("class Unregistered is not registered"));

    // A nested decode may name further classes for its own subtree.
    KeyedUnarchiver::registerClass("TestHolder", [](KeyedUnarchiver& c) -> CodingPtr {
        auto p = std::make_shared<Palette>();
        // The outer call allows just TestHolder, and this call adds TestSwatch for the object
        // under "main". Without it the nested swatch would be refused, as in the palette test
        // above.
        p->main = c.decodeObjectOfClass<Swatch>("TestSwatch", "main");
        // Returning null tells the unarchiver that the object could not be made.
        return p->main ? p : nullptr;
    });
    // The swatch has a single field and the rest take their defaults. 0.5 is exact in binary, so
    // comparing it directly is sound.
    Data holder = handMade(object("TestHolder", {{"main", object("TestSwatch", {{"red", Value(0.5f)}})}}));
    auto got = KeyedUnarchiver::unarchivedObjectOfClass<Palette>("TestHolder", holder);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->main->red, 0.5f);
}

TEST_F(KeyedArchiveTest, WrongTypesGiveDefaultsAndMissingKeysAreQuiet) {
    Data data = handMade(object("TestSwatch", {{"red", Value("0.5")},
                                               {"alpha", Value(1)},     // an integer decodes as a float
                                               {"exact", Value(0.25f)}, // a float decodes as a double
                                               {"flag", Value(Array{})},
                                               {"name", Value(12)},
                                               {"frame", Value(3.5)},
                                               {"bytes", Value("not data")}}));
    // A plain array where an object's field would be is malformed, not merely mistyped.
    auto s = KeyedUnarchiver::unarchivedObjectOfClass<Swatch>("TestSwatch", data);
    EXPECT_FALSE(s);
    EXPECT_TRUE(logContains("malformed node at $root.flag"));

    clearLog();
    // The same fields without "flag". What remains is wrong only in type, so each mismatch costs
    // its own field and the object is still made.
    data = handMade(object("TestSwatch", {{"red", Value("0.5")},
                                          {"alpha", Value(1)},
                                          {"exact", Value(0.25f)},
                                          {"name", Value(12)},
                                          {"frame", Value(3.5)},
                                          {"bytes", Value("not data")}}));
    s = KeyedUnarchiver::unarchivedObjectOfClass<Swatch>("TestSwatch", data);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->red, 0.0f);
    EXPECT_EQ(s->alpha, 1.0f);
    EXPECT_EQ(s->exact, 0.25);
    EXPECT_FALSE(s->name);
    EXPECT_EQ(s->frame, Rect{});
    EXPECT_FALSE(s->bytes);
    EXPECT_EQ(s->count, 0);         // missing
    EXPECT_EQ(s->minSize, Size{});  // missing
    EXPECT_TRUE(logContains("value for key \"red\" of TestSwatch is a string, not a number"));
    // A missing key is normal, as when an optional was not written, so it must leave no line. The
    // quotes match the form in which the log names a key.
    EXPECT_FALSE(logContains("\"count\""));
}

TEST_F(KeyedArchiveTest, TheReportNamesWhatADecodeDidNotCarryOver) {
    std::map<std::string, std::shared_ptr<Swatch>> whole{{"a", sample()}};
    DecodeReport report;
    // A leftover entry from an earlier use. The decode has to empty the report first, or this line
    // would pass for a loss of its own.
    report.lost = {"left from before"};
    ASSERT_TRUE(KeyedUnarchiver::unarchivedDictionaryOfObjectsOfClasses(
        swatchOnly, KeyedArchiver::archivedDataWithRootObject(whole), {}, &report));
    EXPECT_TRUE(report.lost.empty()) << ::testing::PrintToString(report.lost);

    const Data data = handMade(Value(Dictionary{{"$dict", Value(Dictionary{{"a", object("TestSwatch", {
        {"red", Value("0.5")}, {"count", Value(3)}, {"hue", Value(0.5)}})}})}}));
    auto decoded = KeyedUnarchiver::unarchivedDictionaryOfObjectsOfClasses(swatchOnly, data, {}, &report);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::dynamic_pointer_cast<Swatch>(decoded->at("a"))->count, 3);
    // "red" is read twice by Swatch::decode, as a float and as a double, yet is reported once.
    // "hue" is listed because nothing asked for it. Fields that are absent, such as "alpha", lost
    // nothing and do not appear.
    EXPECT_EQ(report.lost, (std::vector<std::string>{"TestSwatch.red: a string, not a number",
                                                     "TestSwatch.hue: not read"}));
}

TEST_F(KeyedArchiveTest, DamagedDataAnswersNilAndNeverThrows) {
    Data good = KeyedArchiver::archivedDataWithRootObject(*sample());
    // Every cut of a good archive.
    for (size_t n = 0; n < good.size(); n += 7) {
        // Lengths run 0, 7, 14 and so on, and stay below the full size, so the complete archive is
        // never among them.
        Data cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClasses(swatchOnly, cut)) << n;
    }
    // A fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 gen(7);
    for (int i = 0; i < 50; ++i) {
        Data noise(static_cast<size_t>(gen() % 400));
        for (auto& b : noise) b = static_cast<std::uint8_t>(gen());
        EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClasses(swatchOnly, noise));
    }
    // Flipped bytes in a good archive: either decodes or answers nil, never throws.
    for (size_t i = 0; i < good.size(); i += 3) {
        Data flipped = good;
        // Flips one bit, which for an ASCII letter changes its case: 'a' (0x61) becomes 'A'
        // (0x41).
        flipped[i] ^= 0x20;
        // The result is left unchecked because both answers are right: a flip inside the name may
        // just turn "calibrated" into "Calibrated", while one inside a tag breaks the document.
        EXPECT_NO_THROW(KeyedUnarchiver::unarchivedObjectOfClasses(swatchOnly, flipped));
    }

    std::string plist = xmlFromValue(Value(Dictionary{{"a", Value(1)}}));
    const Data refused[] = {
        Data(plist.begin(), plist.end()),                         // not an archive
        handMade(object("TestSwatch", {}), 2),                    // a newer version
        handMade(object("TestSwatch", {}), 0),
        handMade(Value(Dictionary{{"$class", Value("TestSwatch")}})),        // no fields
        handMade(Value(Dictionary{{"$array", Value(1)}})),                   // malformed tag
        handMade(Value(Array{})),                                           // untagged array
        handMade(object("TestSwatch", {{"extra", Value(Array{})}})),  // untagged array inside
        handMade(Value(3)),                                                 // a scalar root
        Data{},
    };
    for (const auto& d : refused) {
        // Cleared for each input, so that the message found below belongs to this one and not to
        // the one before.
        clearLog();
        EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClasses(swatchOnly, d));
        EXPECT_TRUE(logContains("KeyedUnarchiver: cannot decode archive")) << std::string(d.begin(), d.end());
    }
    // The log now holds just the lines of the last input, so the empty Data must stay at the end
    // of the table for this check to hold.
    EXPECT_TRUE(logContains("no data"));
}

TEST_F(KeyedArchiveTest, AThrowingDecoderIsContained) {
    Data data = handMade(object("TestThrows", {}));
    CodingPtr out;
    // out is declared outside the macro so that its value can still be checked afterwards. The
    // exception becomes a null result, and its text goes to the log.
    EXPECT_NO_THROW(out = KeyedUnarchiver::unarchivedObjectOfClasses({"TestThrows"}, data));
    EXPECT_FALSE(out);
    EXPECT_TRUE(logContains("TestThrows failed to decode: bad field"));
}

TEST_F(KeyedArchiveTest, DepthAndCountAreBounded) {
    const ClassSet links{"TestLink"};
    // A chain of exactly kMaxDepth links must survive whole, which fixes the limit as inclusive.
    auto ok = KeyedUnarchiver::unarchivedObjectOfClass<Link>(
        "TestLink", KeyedArchiver::archivedDataWithRootObject(*Link::chain(KeyedArchiver::kMaxDepth)));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->length(), KeyedArchiver::kMaxDepth);

    // Deeper chains are cut when archived, with a line saying so.
    auto cut = KeyedUnarchiver::unarchivedObjectOfClass<Link>(
        "TestLink", KeyedArchiver::archivedDataWithRootObject(*Link::chain(200)));
    ASSERT_TRUE(cut);
    // Of 200 links the first 64 are kept and the other 136 dropped. The cut happens while
    // archiving, so the result is a valid archive that decodes.
    EXPECT_EQ(cut->length(), KeyedArchiver::kMaxDepth);
    EXPECT_TRUE(logContains("TestLink lies deeper than 64 levels"));

    // A hand-made archive deeper than the decoder allows is refused whole.
    Value node = object("TestLink", {});
    // Builds from the inside out: each round wraps the previous node in a new link, so 100 rounds
    // around the first node nest 101 links.
    for (int i = 0; i < 100; ++i) node = object("TestLink", {{"next", node}});
    // The archiving above also logged a line about depth. Clearing it makes sure that the next
    // message comes from the decoder.
    clearLog();
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClasses(links, handMade(node)));
    EXPECT_TRUE(logContains("nested deeper than"));

    ArchiveLimits few;
    // Twenty objects exceed ten nodes even before their fields are counted, so the refusal does
    // not depend on how fields are counted.
    few.maxNodes = 10;
    // The vector repeats one shared pointer, so its twenty entries are the same object.
    std::vector<std::shared_ptr<Swatch>> many(20, sample());
    EXPECT_FALSE(KeyedUnarchiver::unarchivedArrayOfObjectsOfClasses(swatchOnly, KeyedArchiver::archivedDataWithRootObject(many), few));
    ArchiveLimits small;
    small.maxBytes = 100;
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectOfClasses(swatchOnly, KeyedArchiver::archivedDataWithRootObject(*sample()), small));
}

} // namespace
