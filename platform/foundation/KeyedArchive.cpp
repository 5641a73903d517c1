/*
 * Turns trees of objects and property-list values into versioned XML archives and back. The
 * archiver lets each object encode itself into a child archiver and wraps the fields in a tagged
 * node; finish adds the envelope. Reading starts in openArchive, which checks the envelope and the
 * shape of the whole tree, so the node decoders can follow the tags without testing them again.
 * One Session per call is shared by the nested coders. Damage and forbidden classes refuse the
 * whole archive, while a well-formed value of the wrong kind gives a default and is noted as lost.
 */
#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/Log.h"

#include <map>
#include <mutex>

namespace ns {

namespace {

// An object is a dictionary of exactly the first two keys; containers are wrapped under one of the
// others. Because plain dictionaries are wrapped too, their own keys cannot pass for tags:
// {"$array": [1]} is stored as {"$dict": {"$array": {"$array": [1]}}}.
constexpr std::string_view kClassKey = "$class";
constexpr std::string_view kFieldsKey = "$fields";
constexpr std::string_view kArrayKey = "$array";
constexpr std::string_view kDictKey = "$dict";

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
// Touched only with registryMutex held. The transparent comparison lets a string_view be looked up
// without making a string.
std::map<std::string, KeyedUnarchiver::Factory, std::less<>>& registry() {
    static std::map<std::string, KeyedUnarchiver::Factory, std::less<>> r;
    return r;
}

// Returns a copy, so the factory runs after the lock is released. A factory may decode nested
// objects, which come back here and would otherwise wait for a mutex their own thread holds. An
// unknown name gives an empty factory.
KeyedUnarchiver::Factory factoryFor(std::string_view name) {
    std::lock_guard<std::mutex> lock(registryMutex());
    auto it = registry().find(name);
    return it == registry().end() ? KeyedUnarchiver::Factory{} : it->second;
}

enum class NodeKind { Scalar, Object, Array, Dictionary, Malformed };

// Tells the kinds apart by exact size and member types. A tagged node with an extra member, an
// untagged dictionary and an empty dictionary are all malformed.
NodeKind kindOf(const Value& node) {
    if (node.isArray()) return NodeKind::Malformed; // arrays are always tagged
    const Dictionary* d = node.asDictionary();
    if (!d) return NodeKind::Scalar;
    if (d->size() == 2) {
        const Value* cls = node.find(kClassKey);
        const Value* fields = node.find(kFieldsKey);
        if (cls && cls->isString() && fields && fields->isDictionary()) return NodeKind::Object;
    } else if (d->size() == 1) {
        if (const Value* a = node.find(kArrayKey); a && a->isArray()) return NodeKind::Array;
        if (const Value* m = node.find(kDictKey); m && m->isDictionary()) return NodeKind::Dictionary;
    }
    return NodeKind::Malformed;
}

const char* kindName(const Value& node) {
    switch (kindOf(node)) {
    case NodeKind::Object: return "an object";
    case NodeKind::Array: return "an array";
    case NodeKind::Dictionary: return "a dictionary";
    case NodeKind::Malformed: return "a malformed node";
    case NodeKind::Scalar: break;
    }
    // Only scalars get this far, so the type of the value names them.
    switch (node.type()) {
    case Value::Type::Boolean: return "a boolean";
    case Value::Type::Integer: return "an integer";
    case Value::Type::Float: return "a float";
    case Value::Type::Double: return "a double";
    case Value::Type::String: return "a string";
    case Value::Type::Data: return "data";
    case Value::Type::Date: return "a date";
    default: return "a container";
    }
}

// The fields of the top coder, which decodes the root node and has none of its own.
const Dictionary kNoFields;

// Checks the shape of the whole tree before any object is made, so that
// damage in a field no decoder reads still refuses the archive, and depth
// and size are bounded before any work is done. Empty when it is sound.
std::string checkTree(const Value& node, const std::string& path, int depth, const ArchiveLimits& limits,
                      size_t& nodes) {
    // The counter is passed by reference through the recursion, so it covers the whole tree: with
    // a limit of 3 the fourth value is refused, wherever it lies.
    if (++nodes > limits.maxNodes) return "more than " + std::to_string(limits.maxNodes) + " values";
    NodeKind kind = kindOf(node);
    if (kind == NodeKind::Malformed) return "malformed node at " + path;
    // Scalars return before the depth test, so they may lie one level below the deepest container
    // allowed.
    if (kind == NodeKind::Scalar) return {};
    if (depth > limits.maxDepth) return "nested deeper than " + std::to_string(limits.maxDepth) + " levels at " + path;
    if (kind == NodeKind::Array) {
        size_t i = 0;
        for (const auto& item : *node.find(kArrayKey)->asArray()) {
            auto err = checkTree(item, path + "[" + std::to_string(i++) + "]", depth + 1, limits, nodes);
            if (!err.empty()) return err;
        }
        return {};
    }
    const Dictionary& members = *node.find(kind == NodeKind::Object ? kFieldsKey : kDictKey)->asDictionary();
    // The path grows on the way down and shows where the damage lies: the first item of an array
    // in the root's field "items" is "$root.items[0]".
    for (const auto& [k, item] : members) {
        auto err = checkTree(item, path + "." + k, depth + 1, limits, nodes);
        if (!err.empty()) return err;
    }
    return {};
}

} // namespace

// ---- KeyedArchiver ----

void KeyedArchiver::put(std::string_view key, Value node) { fields_.insert_or_assign(std::string(key), std::move(node)); }

// These store one node per key through put, where a second value for a key replaces the first.
void KeyedArchiver::encodeBool(bool v, std::string_view key) { put(key, Value(v)); }
void KeyedArchiver::encodeInteger(std::int64_t v, std::string_view key) { put(key, Value(v)); }
void KeyedArchiver::encodeFloat(float v, std::string_view key) { put(key, Value(v)); }
void KeyedArchiver::encodeDouble(double v, std::string_view key) { put(key, Value(v)); }
void KeyedArchiver::encodeString(std::string_view v, std::string_view key) { put(key, Value(v)); }
void KeyedArchiver::encodeData(const Data& v, std::string_view key) { put(key, Value(v)); }
// Geometry travels as text: Rect(1, 2, 3, 4) is stored as "{{1, 2}, {3, 4}}". The matching
// decoders therefore ask for a string, and changing the form here would break them.
void KeyedArchiver::encodeRect(const Rect& v, std::string_view key) { put(key, Value(stringFromRect(v))); }
void KeyedArchiver::encodePoint(Point v, std::string_view key) { put(key, Value(stringFromPoint(v))); }
void KeyedArchiver::encodeSize(Size v, std::string_view key) { put(key, Value(stringFromSize(v))); }
void KeyedArchiver::encodeValue(const Value& v, std::string_view key) { put(key, plainNode(v)); }

void KeyedArchiver::encodeObject(const Coding* object, std::string_view key) {
    // Null leaves no trace in the archive, so on reading the key is simply absent and decodes to
    // null again.
    if (!object) return;
    if (auto node = objectNode(*object, depth_ + 1)) put(key, std::move(*node));
}

// Builds the tagged node of an object. The depth limit also ends the recursion for an object that
// reaches itself through its fields: the copy that lies too deep is left out and logged.
std::optional<Value> KeyedArchiver::objectNode(const Coding& object, int depth) {
    if (depth > kMaxDepth) {
        ns::log("KeyedArchiver: " + object.className() + " lies deeper than " + std::to_string(kMaxDepth) +
                " levels; not archived");
        return std::nullopt;
    }
    // A child of its own keeps the object's keys apart from its owner's, and carries the depth
    // from which encodeObject counts on.
    KeyedArchiver child(depth);
    object.encodeWithCoder(child);
    Dictionary node;
    node.emplace(std::string(kClassKey), Value(object.className()));
    node.emplace(std::string(kFieldsKey), Value(std::move(child.fields_)));
    return Value(std::move(node));
}

// Wraps containers at every level and leaves scalars as they are: [1, {"a": 2}] becomes {"$array":
// [1, {"$dict": {"a": 2}}]}. decodePlainNode undoes this.
Value KeyedArchiver::plainNode(const Value& v) {
    if (const Array* a = v.asArray()) {
        Array items;
        items.reserve(a->size());
        for (const auto& item : *a) items.push_back(plainNode(item));
        return arrayNode(std::move(items));
    }
    if (const Dictionary* d = v.asDictionary()) {
        Dictionary items;
        for (const auto& [k, item] : *d) items.emplace(k, plainNode(item));
        return dictionaryNode(std::move(items));
    }
    return v;
}

Value KeyedArchiver::arrayNode(Array items) {
    Dictionary node;
    node.emplace(std::string(kArrayKey), Value(std::move(items)));
    return Value(std::move(node));
}

Value KeyedArchiver::dictionaryNode(Dictionary items) {
    Dictionary node;
    node.emplace(std::string(kDictKey), Value(std::move(items)));
    return Value(std::move(node));
}

// The envelope that openArchive asks for: the archiver's name, the version and the root. All three
// have to be there for the archive to open again.
Data KeyedArchiver::finish(Value root) {
    Dictionary top;
    top.emplace("$archiver", Value(kArchiverName));
    top.emplace("$version", Value(kArchiveVersion));
    top.emplace("$root", std::move(root));
    std::string text = xmlFromValue(Value(std::move(top)));
    return Data(text.begin(), text.end());
}

Data KeyedArchiver::archivedDataWithRootObject(const Coding& root) {
    auto node = objectNode(root, 1);
    // When the root could not be archived, an empty dictionary takes its place. kindOf calls that
    // malformed, so reading such an archive is refused.
    return finish(node ? std::move(*node) : Value(Dictionary{}));
}

Data KeyedArchiver::archivedDataWithRootValue(const Value& root) { return finish(plainNode(root)); }

// ---- KeyedUnarchiver ----

struct KeyedUnarchiver::Session {
    // The class names that may be made at this moment; decodeObjectOfClasses widens the set for
    // the length of one call.
    ClassSet allowed;
    Limits limits;
    size_t nodes = 0;
    bool failed = false;
    std::string error;
    // One "Class.key: reason" entry for each field that was never asked for or gave way to a
    // default.
    std::vector<std::string> lost;

    // Keeps the first reason, since later failures are mostly its consequences. From then on field
    // answers null and the node decoders return at once, so the decoding unwinds quickly.
    void fail(std::string why) {
        if (failed) return;
        failed = true;
        error = std::move(why);
    }
    // Counts one node; false once the archive holds too many.
    bool count() {
        if (++nodes <= limits.maxNodes) return true;
        fail("more than " + std::to_string(limits.maxNodes) + " values");
        return false;
    }
    bool checkDepth(int depth) {
        if (depth <= limits.maxDepth) return true;
        fail("nested deeper than " + std::to_string(limits.maxDepth) + " levels");
        return false;
    }
};

// Registering a name again replaces its factory.
void KeyedUnarchiver::registerClass(std::string name, Factory factory) {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert_or_assign(std::move(name), std::move(factory));
}

bool KeyedUnarchiver::isClassRegistered(std::string_view name) { return static_cast<bool>(factoryFor(name)); }

KeyedUnarchiver::KeyedUnarchiver(Session& session, const Dictionary& fields, std::string className, int depth)
    : session_(session), fields_(fields), className_(std::move(className)), depth_(depth) {}

std::optional<Value> KeyedUnarchiver::openArchive(const Data& data, const Limits& limits) {
    // The reason goes to the log only; callers just see that there is no value.
    auto refuse = [](const std::string& why) -> std::optional<Value> {
        ns::log("KeyedUnarchiver: cannot decode archive: " + why);
        return std::nullopt;
    };
    if (data.empty()) return refuse("no data");
    if (data.size() > limits.maxBytes)
        return refuse(std::to_string(data.size()) + " bytes exceed the limit of " + std::to_string(limits.maxBytes));
    // The XML reader gets bounds of its own, derived from the archive's: a depth limit of 10
    // allows it 10 * 2 + 4 = 24 property-list levels.
    PlistLimits plistLimits;
    plistLimits.maxBytes = limits.maxBytes;
    // Each archive level is at most two property-list levels, plus the envelope.
    plistLimits.maxDepth = limits.maxDepth * 2 + 4;
    auto parsed = valueFromXML(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), plistLimits);
    if (!parsed) return refuse(parsed.error);
    const Value& top = *parsed;
    const Value* archiver = top.find("$archiver");
    if (!archiver || !archiver->isString() || *archiver->asString() != kArchiverName)
        return refuse("not a keyed archive");
    const Value* version = top.find("$version");
    if (!version || !version->isInteger() || version->integerValue() < 1)
        return refuse("archive without a version");
    // Versions from 1 to the current one are accepted. A newer one is refused, as its layout may
    // differ from what the decoders expect.
    if (version->integerValue() > kArchiveVersion)
        return refuse("archive version " + std::to_string(version->integerValue()) + " is newer than version " +
                      std::to_string(kArchiveVersion));
    const Value* root = top.find("$root");
    if (!root) return refuse("archive without a root");
    // This count serves checkTree alone; the session counts again from zero while it decodes. Both
    // start the root at depth 1, so the limits mean the same in both passes.
    size_t nodes = 0;
    if (auto err = checkTree(*root, "$root", 1, limits, nodes); !err.empty()) return refuse(err);
    return *root;
}

namespace {

std::string describeClasses(const ClassSet& classes) {
    std::string out;
    for (const auto& c : classes) out += (out.empty() ? "" : ", ") + c;
    return out.empty() ? "none" : out;
}

} // namespace

// The common frame for decoding a root that is or holds objects: open, check the root's kind,
// decode, report. NodeKind is local to this source, so the kind arrives as an int and is cast
// back. A decode that gives nothing without failing the session is explained by holdsOther, and
// standard exceptions end here as nullopt.
template <class R, class Decode>
std::optional<R> KeyedUnarchiver::decodeRoot(const ClassSet& classes, const Data& data, const Limits& limits,
                                             int expectedKind, const char* kindWanted, const char* holdsOther,
                                             Decode decode, DecodeReport* report) {
    try {
        auto root = openArchive(data, limits);
        if (!root) return std::nullopt;
        Session session{classes, limits, 0, false, {}, {}};
        KeyedUnarchiver top(session, kNoFields, "", 0);
        std::optional<R> out;
        if (kindOf(*root) != static_cast<NodeKind>(expectedKind))
            session.fail(std::string("the root is ") + kindName(*root) + ", not " + kindWanted);
        else
            out = decode(top, *root);
        if (session.failed || !out) {
            ns::log("KeyedUnarchiver: cannot decode archive (allowed classes: " + describeClasses(classes) +
                    "): " + (session.failed ? session.error : holdsOther));
            return std::nullopt;
        }
        // Filled only on success; after a refusal the caller's report is left as it was.
        if (report) report->lost = std::move(session.lost);
        return out;
    } catch (const std::exception& e) {
        ns::log(std::string("KeyedUnarchiver: cannot decode archive: ") + e.what());
        return std::nullopt;
    }
}

CodingPtr KeyedUnarchiver::unarchivedObjectOfClasses(const ClassSet& classes, const Data& data, const Limits& limits) {
    auto object = decodeRoot<CodingPtr>(classes, data, limits, static_cast<int>(NodeKind::Object), "an object", "",
                                        [](KeyedUnarchiver& top, const Value& root) {
                                            // The optional is engaged even around a null pointer,
                                            // so an object that its factory declined to make is
                                            // not logged as a refusal as well. The caller gets
                                            // null either way.
                                            return std::optional<CodingPtr>(top.decodeObjectNode(root, 1));
                                        });
    return object ? *object : nullptr;
}

std::optional<std::vector<CodingPtr>> KeyedUnarchiver::unarchivedArrayOfObjectsOfClasses(const ClassSet& classes,
                                                                                       const Data& data,
                                                                                       const Limits& limits) {
    // The root array counts as depth 1, so its objects are decoded at depth 2.
    return decodeRoot<std::vector<CodingPtr>>(
        classes, data, limits, static_cast<int>(NodeKind::Array), "an array",
        "the array holds something other than objects",
        [](KeyedUnarchiver& top, const Value& root) { return top.decodeArrayNode(root, 1); });
}

std::optional<std::map<std::string, CodingPtr, std::less<>>>
KeyedUnarchiver::unarchivedDictionaryOfObjectsOfClasses(const ClassSet& classes, const Data& data,
                                                        const Limits& limits, DecodeReport* report) {
    return decodeRoot<std::map<std::string, CodingPtr, std::less<>>>(
        classes, data, limits, static_cast<int>(NodeKind::Dictionary), "a dictionary",
        "the dictionary holds something other than objects",
        [](KeyedUnarchiver& top, const Value& root) { return top.decodeDictionaryNode(root, 1); }, report);
}

// Has its own frame because the root may be a scalar, an array or a dictionary. No class is
// allowed and no factory runs: an object anywhere in the tree makes the result nullopt.
std::optional<Value> KeyedUnarchiver::unarchivedValue(const Data& data, const Limits& limits) {
    try {
        auto root = openArchive(data, limits);
        if (!root) return std::nullopt;
        Session session{{}, limits, 0, false, {}, {}};
        KeyedUnarchiver top(session, kNoFields, "", 0);
        auto out = top.decodePlainNode(*root, 1);
        if (session.failed || !out) {
            ns::log("KeyedUnarchiver: cannot decode archive: " +
                    (session.failed ? session.error : std::string("the root is not a plain value")));
            return std::nullopt;
        }
        return out;
    } catch (const std::exception& e) {
        ns::log(std::string("KeyedUnarchiver: cannot decode archive: ") + e.what());
        return std::nullopt;
    }
}

// The node must be of kind Object, which callers check first, because the tag members are
// dereferenced untested. Null has two meanings: with the session failed the archive is refused,
// without it the factory merely declined.
CodingPtr KeyedUnarchiver::decodeObjectNode(const Value& node, int depth) {
    if (session_.failed || !session_.checkDepth(depth) || !session_.count()) return nullptr;
    const std::string& name = *node.find(kClassKey)->asString();
    const Dictionary& fields = *node.find(kFieldsKey)->asDictionary();
    // The allowed set is asked before the registry, so being registered is not enough for a class
    // to be made.
    if (session_.allowed.find(name) == session_.allowed.end()) {
        session_.fail("class " + name + " is not among the allowed classes");
        return nullptr;
    }
    Factory factory = factoryFor(name);
    if (!factory) {
        session_.fail("class " + name + " is not registered");
        return nullptr;
    }
    // A fresh coder per object, with its own fields, depth and record of the keys asked for, on
    // the shared session.
    KeyedUnarchiver coder(session_, fields, name, depth);
    CodingPtr object;
    // An exception from the factory becomes a failure of the session, so that it does not pass
    // through the factories of the enclosing objects.
    try {
        object = factory(coder);
    } catch (const std::exception& e) {
        session_.fail(name + " failed to decode: " + e.what());
        return nullptr;
    } catch (...) {
        session_.fail(name + " failed to decode");
        return nullptr;
    }
    // The factory may have returned an object built from defaults after something nested in it
    // failed; such an object is dropped.
    if (session_.failed) return nullptr;
    if (!object) ns::log("KeyedUnarchiver: " + name + " could not be made from its archived fields");
    // Runs after the factory, when the keys it asked for are known. Asking through
    // containsValueForKey counts as reading. An ignored nested object gives one entry under its
    // key, not one for each of its fields.
    for (const auto& [key, value] : fields)
        if (!coder.asked_.contains(key)) session_.lost.push_back(name + "." + key + ": not read");
    return object;
}

std::optional<Value> KeyedUnarchiver::decodePlainNode(const Value& node, int depth) {
    // The depth is tested only for containers below, in line with checkTree, so a scalar accepted
    // there is accepted here too.
    if (session_.failed || !session_.count()) return std::nullopt;
    switch (kindOf(node)) {
    case NodeKind::Scalar: return node;
    case NodeKind::Array: {
        if (!session_.checkDepth(depth)) return std::nullopt;
        Array items;
        for (const auto& item : *node.find(kArrayKey)->asArray()) {
            auto v = decodePlainNode(item, depth + 1);
            // One item that cannot be decoded voids the whole container; no partial value is
            // returned.
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
        }
        return Value(std::move(items));
    }
    case NodeKind::Dictionary: {
        if (!session_.checkDepth(depth)) return std::nullopt;
        Dictionary items;
        for (const auto& [k, item] : *node.find(kDictKey)->asDictionary()) {
            auto v = decodePlainNode(item, depth + 1);
            if (!v) return std::nullopt;
            items.emplace(k, std::move(*v));
        }
        return Value(std::move(items));
    }
    case NodeKind::Object: return std::nullopt; // not plain: the caller reports it
    case NodeKind::Malformed: session_.fail("malformed node"); return std::nullopt;
    }
    return std::nullopt;
}

// Decodes a node already known to be an array. Positions may shift: if the second of three objects
// declines to be made, the result holds two.
std::optional<std::vector<CodingPtr>> KeyedUnarchiver::decodeArrayNode(const Value& node, int depth) {
    if (session_.failed || !session_.checkDepth(depth) || !session_.count()) return std::nullopt;
    std::vector<CodingPtr> out;
    for (const auto& item : *node.find(kArrayKey)->asArray()) {
        NodeKind kind = kindOf(item);
        if (kind == NodeKind::Malformed) {
            session_.fail("malformed node");
            return std::nullopt;
        }
        // A stray scalar or container is no damage, so the session does not fail. A field decoder
        // can then fall back to its default, whereas at the root decodeRoot refuses the archive.
        if (kind != NodeKind::Object) return std::nullopt;
        // An object that declines to be made leaves no hole: arrays hold no nil.
        if (auto object = decodeObjectNode(item, depth + 1)) out.push_back(std::move(object));
        if (session_.failed) return std::nullopt;
    }
    return out;
}

std::optional<std::map<std::string, CodingPtr, std::less<>>> KeyedUnarchiver::decodeDictionaryNode(const Value& node,
                                                                                                 int depth) {
    if (session_.failed || !session_.checkDepth(depth) || !session_.count()) return std::nullopt;
    std::map<std::string, CodingPtr, std::less<>> out;
    for (const auto& [k, item] : *node.find(kDictKey)->asDictionary()) {
        NodeKind kind = kindOf(item);
        if (kind == NodeKind::Malformed) {
            session_.fail("malformed node");
            return std::nullopt;
        }
        if (kind != NodeKind::Object) return std::nullopt;
        // The key of an object that declines to be made is missing from the result, rather than
        // mapped to null.
        if (auto object = decodeObjectNode(item, depth + 1)) out.emplace(k, std::move(object));
        if (session_.failed) return std::nullopt;
    }
    return out;
}

// ---- field decoders ----

bool KeyedUnarchiver::containsValueForKey(std::string_view key) const { return field(key) != nullptr; }

// The way to a field for the decoders below. It records the key as asked for even when it is
// absent, which decodeObjectNode later uses to find unread fields. After a failure each field
// looks absent.
const Value* KeyedUnarchiver::field(std::string_view key) const {
    if (session_.failed) return nullptr;
    if (!asked_.contains(key)) asked_.emplace(key);
    auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : &it->second;
}

// Separates damage from a mere difference in type: a malformed node fails the session, anything
// else is logged and noted, and the caller goes on with its default.
void KeyedUnarchiver::mismatch(std::string_view key, const char* expected, const Value& found) {
    if (kindOf(found) == NodeKind::Malformed) {
        session_.fail("malformed value for key \"" + std::string(key) + "\" of " + className_);
        return;
    }
    ns::log("KeyedUnarchiver: value for key \"" + std::string(key) + "\" of " + className_ + " is " +
            kindName(found) + ", not " + expected + "; using the default");
    noteDefaulted(key, std::string(kindName(found)) + ", not " + expected);
}

void KeyedUnarchiver::noteDefaulted(std::string_view key, const std::string& why) {
    // emplace tells whether the key is new, so decoding the same wrong field twice adds one entry,
    // not two.
    if (defaulted_.emplace(key).second) session_.lost.push_back(className_ + "." + std::string(key) + ": " + why);
}

// Accepts whatever Value counts as a number and leaves the conversion to the decoder that asked.
// An absent key gives null silently, a value of another kind by way of mismatch.
const Value* KeyedUnarchiver::numberField(std::string_view key) {
    const Value* v = field(key);
    if (!v) return nullptr;
    if (v->isNumber()) return v;
    mismatch(key, "a number", *v);
    return nullptr;
}

// An absent key and a wrong type both give false here, as they give zero in the next three. A
// caller that must tell absence from a stored false asks containsValueForKey.
bool KeyedUnarchiver::decodeBoolForKey(std::string_view key) {
    const Value* v = numberField(key);
    return v ? v->boolValue() : false;
}

std::int64_t KeyedUnarchiver::decodeIntegerForKey(std::string_view key) {
    const Value* v = numberField(key);
    return v ? v->integerValue() : 0;
}

float KeyedUnarchiver::decodeFloatForKey(std::string_view key) {
    const Value* v = numberField(key);
    return v ? v->floatValue() : 0.0f;
}

double KeyedUnarchiver::decodeDoubleForKey(std::string_view key) {
    const Value* v = numberField(key);
    return v ? v->doubleValue() : 0.0;
}

// Nothing for an absent key or another type, so an empty string that was stored can be told from
// no string.
std::optional<std::string> KeyedUnarchiver::decodeStringForKey(std::string_view key) {
    const Value* v = field(key);
    if (!v) return std::nullopt;
    if (v->isString()) return *v->asString();
    mismatch(key, "a string", *v);
    return std::nullopt;
}

std::optional<Data> KeyedUnarchiver::decodeDataForKey(std::string_view key) {
    const Value* v = field(key);
    if (!v) return std::nullopt;
    if (v->isData()) return *v->asData();
    mismatch(key, "data", *v);
    return std::nullopt;
}

// Goes through the string decoder, so a wrong type is reported there as "not a string". Without a
// text the result is the zero rectangle.
Rect KeyedUnarchiver::decodeRectForKey(std::string_view key) {
    auto s = decodeStringForKey(key);
    return s ? rectFromString(*s) : Rect{};
}

Point KeyedUnarchiver::decodePointForKey(std::string_view key) {
    auto s = decodeStringForKey(key);
    return s ? pointFromString(*s) : Point{};
}

Size KeyedUnarchiver::decodeSizeForKey(std::string_view key) {
    auto s = decodeStringForKey(key);
    return s ? sizeFromString(*s) : Size{};
}

std::optional<Value> KeyedUnarchiver::decodeValueForKey(std::string_view key) {
    const Value* v = field(key);
    if (!v) return std::nullopt;
    auto out = decodePlainNode(*v, depth_ + 1);
    // Reached when an object lies somewhere in the value. The entry names the outer value, for
    // example "an array, not a plain value".
    if (!out && !session_.failed) mismatch(key, "a plain value", *v);
    return out;
}

CodingPtr KeyedUnarchiver::decodeObjectForKey(std::string_view key) {
    const Value* v = field(key);
    if (!v) return nullptr;
    if (kindOf(*v) != NodeKind::Object) {
        mismatch(key, "an object", *v);
        return nullptr;
    }
    // One level below this coder's own object, counted as encodeObject counts when writing.
    return decodeObjectNode(*v, depth_ + 1);
}

// Adds the classes to those already allowed, for this object and all that is decoded inside it.
// The saved set is put back afterwards, so fields decoded later are judged by the old one.
CodingPtr KeyedUnarchiver::decodeObjectOfClasses(const ClassSet& classes, std::string_view key) {
    ClassSet saved = session_.allowed;
    session_.allowed.insert(classes.begin(), classes.end());
    CodingPtr out = decodeObjectForKey(key);
    session_.allowed = std::move(saved);
    return out;
}

std::optional<std::vector<CodingPtr>> KeyedUnarchiver::decodeArrayOfObjectsForKey(std::string_view key) {
    const Value* v = field(key);
    if (!v) return std::nullopt;
    if (kindOf(*v) != NodeKind::Array) {
        mismatch(key, "an array of objects", *v);
        return std::nullopt;
    }
    auto out = decodeArrayNode(*v, depth_ + 1);
    // The field is an array but holds something other than objects. The objects made before the
    // stray item are dropped, and the field counts as defaulted.
    if (!out && !session_.failed) mismatch(key, "an array of objects", *v);
    return out;
}

std::optional<std::map<std::string, CodingPtr, std::less<>>>
KeyedUnarchiver::decodeDictionaryOfObjectsForKey(std::string_view key) {
    const Value* v = field(key);
    if (!v) return std::nullopt;
    if (kindOf(*v) != NodeKind::Dictionary) {
        mismatch(key, "a dictionary of objects", *v);
        return std::nullopt;
    }
    // Works as for arrays: one entry that is not an object gives up the whole dictionary, which is
    // noted as lost unless the session has failed.
    auto out = decodeDictionaryNode(*v, depth_ + 1);
    if (!out && !session_.failed) mismatch(key, "a dictionary of objects", *v);
    return out;
}

} // namespace ns
