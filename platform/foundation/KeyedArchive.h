#pragma once
// Keyed archives of small objects (colours, per-application records, window
// records, and dictionaries and arrays of them), stored as data in the user
// defaults.
//
// The format is ours: an XML property list marked "$archiver" =
// "QuillaneKeyedArchive" with a "$version", whose "$root" is the object tree.
// In that tree a scalar (boolean, integer, float, double, string, data, date)
// stands for itself, and every dictionary is a tagged node:
//   {"$class": name, "$fields": {key: node...}}   an object
//   {"$array": [node...]}                           an array
//   {"$dict": {key: node...}}                       a dictionary
// Objects are copied into the tree, not shared; the archives hold no cycles.
//
// The data comes from a file the user can edit, so decoding trusts nothing:
// only registered classes on the caller's allow-list are made, size, depth
// and counts are bounded, and a value of the wrong kind reads as the
// default. Structural damage anywhere makes the whole decode answer nil with
// a log line; nothing throws out of it.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/PropertyList.h"

#include <concepts>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class KeyedArchiver;
class KeyedUnarchiver;

class Coding {
public:
    virtual ~Coding() = default;
    // The name the archive stores and the decoder registry knows.
    virtual std::string className() const = 0;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

using CodingPtr = std::shared_ptr<Coding>;
using ClassSet = std::set<std::string, std::less<>>;

inline constexpr std::string_view kArchiverName = "QuillaneKeyedArchive";
inline constexpr std::int64_t kArchiveVersion = 1;

class KeyedArchiver {
public:
    void encodeBool(bool v, std::string_view key);
    void encodeInteger(std::int64_t v, std::string_view key);
    void encodeFloat(float v, std::string_view key);
    void encodeDouble(double v, std::string_view key);
    void encodeString(std::string_view v, std::string_view key);
    void encodeData(const Data& v, std::string_view key);
    // Geometry is kept as its text form, exact to the last digit.
    void encodeRect(const Rect& v, std::string_view key);
    void encodePoint(Point v, std::string_view key);
    void encodeSize(Size v, std::string_view key);
    // A plain property-list value (its arrays and dictionaries included).
    void encodeValue(const Value& v, std::string_view key);
    // A null object encodes nothing, so that it decodes as nil.
    void encodeObject(const Coding* object, std::string_view key);
    void encodeObject(const std::shared_ptr<const Coding>& object, std::string_view key) {
        encodeObject(object.get(), key);
    }
    template <std::derived_from<Coding> T>
    void encodeArrayOfObjects(const std::vector<std::shared_ptr<T>>& objects, std::string_view key) {
        put(key, arrayNode(toNodes(objects, depth_ + 2)));
    }
    template <class Map>
        requires std::derived_from<typename Map::mapped_type::element_type, Coding>
    void encodeDictionaryOfObjects(const Map& objects, std::string_view key) {
        put(key, dictionaryNode(toNodes(objects, depth_ + 2)));
    }

    static Data archivedDataWithRootObject(const Coding& root);
    template <std::derived_from<Coding> T>
    static Data archivedDataWithRootObject(const std::vector<std::shared_ptr<T>>& roots) {
        return finish(arrayNode(toNodes(roots, 2)));
    }
    template <class Map>
        requires std::derived_from<typename Map::mapped_type::element_type, Coding>
    static Data archivedDataWithRootObject(const Map& roots) {
        return finish(dictionaryNode(toNodes(roots, 2)));
    }
    static Data archivedDataWithRootValue(const Value& root);

    // Objects, arrays and dictionaries each count one level; the root is at
    // level 1. Deeper objects are left out with a log line (an object that
    // archives itself would otherwise never end), and the decoder refuses
    // deeper trees.
    static constexpr int kMaxDepth = 64;

private:
    explicit KeyedArchiver(int depth) : depth_(depth) {}

    // Null when the object lies too deep.
    static std::optional<Value> objectNode(const Coding& object, int depth);
    static Value plainNode(const Value& v);
    static Value arrayNode(Array items);
    static Value dictionaryNode(Dictionary items);
    static Data finish(Value root);
    void put(std::string_view key, Value node);

    template <class T>
    static Array toNodes(const std::vector<std::shared_ptr<T>>& objects, int depth) {
        Array nodes;
        for (const auto& o : objects)
            if (o)
                if (auto n = objectNode(*o, depth)) nodes.push_back(std::move(*n));
        return nodes;
    }
    template <class Map>
    static Dictionary toNodes(const Map& objects, int depth) {
        Dictionary nodes;
        for (const auto& [k, o] : objects)
            if (o)
                if (auto n = objectNode(*o, depth)) nodes.insert_or_assign(k, std::move(*n));
        return nodes;
    }

    int depth_;
    Dictionary fields_;
};

struct ArchiveLimits {
    size_t maxBytes = 16u << 20;
    int maxDepth = KeyedArchiver::kMaxDepth;
    size_t maxNodes = 100000; // objects, arrays, dictionaries and values in all
};

// What a decode that succeeded did not carry over from the archive: fields
// of the wrong kind read as their defaults, and fields no decoder asked for.
// An object written back from it loses them, so a caller that must not lose
// what the user had keeps the archive itself aside.
struct DecodeReport {
    std::vector<std::string> lost; // "QLNApp.leftSnapSize: a string, not a number", "QLNApp.colour: not read"
};

class KeyedUnarchiver {
public:
    // Makes an object from its fields (the platform's initWithCoder). It may
    // answer null when the fields do not make an object; an exception it
    // throws is caught and fails the decode.
    using Factory = std::function<CodingPtr(KeyedUnarchiver&)>;
    static void registerClass(std::string name, Factory factory);
    static bool isClassRegistered(std::string_view name);

    using Limits = ArchiveLimits;

    // Root decoders: each answers nil (with a log line) when the data is
    // damaged, of another version, has a root of another shape, or holds an
    // object whose class is not in the allow-list or not registered.
    static CodingPtr unarchivedObjectOfClasses(const ClassSet& classes, const Data& data, const Limits& limits = {});
    template <std::derived_from<Coding> T>
    static std::shared_ptr<T> unarchivedObjectOfClass(std::string_view className, const Data& data) {
        return std::dynamic_pointer_cast<T>(unarchivedObjectOfClasses(ClassSet{std::string(className)}, data));
    }
    static std::optional<std::vector<CodingPtr>> unarchivedArrayOfObjectsOfClasses(const ClassSet& classes,
                                                                                  const Data& data,
                                                                                  const Limits& limits = {});
    static std::optional<std::map<std::string, CodingPtr, std::less<>>>
    unarchivedDictionaryOfObjectsOfClasses(const ClassSet& classes, const Data& data, const Limits& limits = {},
                                           DecodeReport* report = nullptr);
    static std::optional<Value> unarchivedValue(const Data& data, const Limits& limits = {});

    // Field decoders, for factories. A missing key gives the default; a
    // value of the wrong kind gives the default and a log line. Numbers
    // convert among themselves (a double decoded as a float is narrowed).
    bool containsValueForKey(std::string_view key) const;
    bool decodeBoolForKey(std::string_view key);
    std::int64_t decodeIntegerForKey(std::string_view key);
    float decodeFloatForKey(std::string_view key);
    double decodeDoubleForKey(std::string_view key);
    std::optional<std::string> decodeStringForKey(std::string_view key);
    std::optional<Data> decodeDataForKey(std::string_view key);
    Rect decodeRectForKey(std::string_view key);
    Point decodePointForKey(std::string_view key);
    Size decodeSizeForKey(std::string_view key);
    std::optional<Value> decodeValueForKey(std::string_view key);
    // Objects: the allow-list in force applies (widened by `classes`).
    CodingPtr decodeObjectForKey(std::string_view key);
    CodingPtr decodeObjectOfClasses(const ClassSet& classes, std::string_view key);
    template <std::derived_from<Coding> T>
    std::shared_ptr<T> decodeObjectOfClass(std::string_view className, std::string_view key) {
        return std::dynamic_pointer_cast<T>(decodeObjectOfClasses(ClassSet{std::string(className)}, key));
    }
    std::optional<std::vector<CodingPtr>> decodeArrayOfObjectsForKey(std::string_view key);
    std::optional<std::map<std::string, CodingPtr, std::less<>>> decodeDictionaryOfObjectsForKey(std::string_view key);

    // For factories that check a value themselves: the field was read, but
    // the object holds its default in its place (`why` says what it held).
    // It goes into the decode's report as a field of the wrong kind does.
    void noteDefaulted(std::string_view key, const std::string& why);

    // The class of the object being decoded, for log lines.
    const std::string& currentClassName() const { return className_; }

private:
    struct Session;
    KeyedUnarchiver(Session& session, const Dictionary& fields, std::string className, int depth);

    const Value* field(std::string_view key) const;
    const Value* numberField(std::string_view key);
    void mismatch(std::string_view key, const char* expected, const Value& found);

    CodingPtr decodeObjectNode(const Value& node, int depth);
    std::optional<Value> decodePlainNode(const Value& node, int depth);
    std::optional<std::vector<CodingPtr>> decodeArrayNode(const Value& node, int depth);
    std::optional<std::map<std::string, CodingPtr, std::less<>>> decodeDictionaryNode(const Value& node, int depth);

    static std::optional<Value> openArchive(const Data& data, const Limits& limits);
    // Opens the archive, checks the root's kind and runs decode on it; any
    // failure is logged and answers nothing.
    template <class R, class Decode>
    static std::optional<R> decodeRoot(const ClassSet& classes, const Data& data, const Limits& limits,
                                       int expectedKind, const char* kindWanted, const char* holdsOther,
                                       Decode decode, DecodeReport* report = nullptr);

    Session& session_;
    const Dictionary& fields_;
    // The fields a decoder asked for, to tell the ones it left unread.
    mutable std::set<std::string, std::less<>> asked_;
    // Fields read as their defaults, each reported once however often read.
    std::set<std::string, std::less<>> defaulted_;
    std::string className_;
    int depth_;
};

} // namespace ns
