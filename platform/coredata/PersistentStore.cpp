/*
 * Keeps an object graph in one XML file: opening turns the file's bytes into a list of stored
 * objects, and writing turns such a list back into a whole new file. The file carries the
 * entities, attributes and relations of the model that wrote it ahead of the objects, so reading
 * first compares that with the running model, then reads the objects by what the file declared,
 * and last checks the relations across all objects. A relation is stored as the ids of its members
 * and is resolved only when every object is known, since an id may name an object further down.
 * The first problem found ends the load with an error and no store.
 */
#include "platform/coredata/PersistentStore.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UTF8.h"
#include "platform/foundation/UUID.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace cd {

namespace {

// Reading compares both of these as exact text, so a changed value here makes files already on
// disk unreadable: another format counts as damage, another version as an incompatible store.
constexpr const char* kFormat = "QuillaneObjectStore";
constexpr const char* kVersion = "1";

constexpr std::int64_t kFileReadUnknownError = cd::kStoreFileReadError;
constexpr std::int64_t kFileReadCorruptFileError = cd::kStoreFileCorruptError;
constexpr std::int64_t kFileWriteUnknownError = cd::kStoreFileWriteError;
constexpr std::int64_t kIncompatibleVersionHashError = cd::kStoreIncompatibleVersionError;
constexpr std::int64_t kMigrationMissingMappingModelError = cd::kStoreMissingMappingModelError;

// The path goes in brackets at the end of the reason, so callers pass a reason without a closing
// full stop.
ns::Error storeError(std::int64_t code, const std::filesystem::path& path, std::string description,
                     std::string reason) {
    ns::Error e;
    e.domain = ns::kCocoaErrorDomain;
    e.code = code;
    e.localizedDescription = std::move(description);
    e.localizedFailureReason = std::move(reason) + " (" + path.string() + ")";
    return e;
}

// Accepts 1 to 128 ASCII letters, digits, '-' and '_'. Store identifiers and object ids have to
// pass: both become parts of an object's URI, where a slash would split them wrongly, and the ids
// of a relation are written with spaces between them, so an id with a space would read back as
// two.
bool isPlainWord(std::string_view s) {
    if (s.empty() || s.size() > 128) return false;
    for (char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

// Text that XML carries as it stands: valid UTF-8 without control
// characters other than tab, line feed and carriage return.
bool isPlainText(std::string_view s) {
    // The cast matters where char is signed: without it the bytes of a multi-byte UTF-8 character
    // are negative, count as below 0x20, and every non-ASCII string would be taken for one with
    // control characters.
    const bool controls = std::any_of(s.begin(), s.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
    return !controls && ns::isValidUTF8(s);
}

// Tries each type's written name, so it undoes attributeTypeName for the types in this list. A
// type left out of it is still written by serialize(), but fromBytes() then refuses the file as
// incompatible.
std::optional<AttributeType> typeFromName(std::string_view name) {
    for (AttributeType t : {AttributeType::String, AttributeType::Integer64, AttributeType::Float,
                            AttributeType::Double, AttributeType::Boolean, AttributeType::Date, AttributeType::Binary})
        if (name == attributeTypeName(t)) return t;
    return std::nullopt;
}

// The whole text must be the number. For "12x" from_chars stops after the 2, short of the end, and
// the answer is none; empty text, a leading space or plus sign, and a value too large for T give
// none as well.
template <class T>
std::optional<T> number(std::string_view s) {
    T v{};
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Reads what writeValue() wrote for the same type; none means the text does not fit the type,
// which the caller reports as damage. An element without text is a valid empty string, but not a
// valid number or boolean.
std::optional<ns::Value> readValue(const pugi::xml_node& node, AttributeType type) {
    const std::string_view text = node.child_value();
    // Only strings look at this mark. Binary values are base64 in every case, so they carry none.
    const bool encoded = std::string_view(node.attribute("encoding").value()) == "base64";
    switch (type) {
    case AttributeType::String: {
        if (!encoded) return ns::Value(std::string(text));
        auto bytes = ns::base64Decode(text);
        if (!bytes) return std::nullopt;
        return ns::Value(std::string(bytes->begin(), bytes->end()));
    }
    case AttributeType::Integer64:
        if (auto v = number<std::int64_t>(text)) return ns::Value(*v);
        return std::nullopt;
    case AttributeType::Float:
        if (auto v = number<float>(text)) return ns::Value(*v);
        return std::nullopt;
    case AttributeType::Double:
        if (auto v = number<double>(text)) return ns::Value(*v);
        return std::nullopt;
    case AttributeType::Boolean:
        if (text == "1") return ns::Value(true);
        if (text == "0") return ns::Value(false);
        return std::nullopt;
    case AttributeType::Date:
        if (auto v = number<double>(text)) return ns::Value(ns::Date{*v});
        return std::nullopt;
    case AttributeType::Binary:
        if (auto bytes = ns::base64Decode(text)) return ns::Value(std::move(*bytes));
        return std::nullopt;
    }
    return std::nullopt;
}

// The attribute's type picks the form, not the kind of value held. A String, Date or Binary
// attribute whose value is of another kind is written as empty text, 0 or empty data.
void writeValue(pugi::xml_node& node, const ns::Value& v, AttributeType type) {
    std::string text;
    switch (type) {
    case AttributeType::String: {
        const std::string& s = v.asString() ? *v.asString() : std::string();
        if (isPlainText(s)) {
            text = s;
        } else {
            // A NUL counts as a control character, so a string containing one comes here too;
            // written as it stands, it would be cut off at the NUL by the c_str() below.
            node.append_attribute("encoding") = "base64";
            text = ns::base64Encode(ns::Data(s.begin(), s.end()));
        }
        break;
    }
    case AttributeType::Integer64: text = std::to_string(v.integerValue()); break;
    case AttributeType::Float: text = ns::formatFloat(v.floatValue()); break;
    case AttributeType::Double: text = ns::formatDouble(v.doubleValue()); break;
    case AttributeType::Boolean: text = v.boolValue() ? "1" : "0"; break;
    case AttributeType::Date: text = ns::formatDouble(v.asDate() ? v.asDate()->secondsSinceReferenceDate : 0); break;
    case AttributeType::Binary: text = ns::base64Encode(v.asData() ? *v.asData() : ns::Data{}); break;
    }
    node.text().set(text.c_str());
}

// What the file itself declares for one entity, inherited members included. Objects are checked
// against this and not against the running model, which may have gained attributes and relations
// since the file was written.
struct FileEntity {
    std::map<std::string, AttributeType, std::less<>> attributes;
    std::set<std::string, std::less<>> relations;
};

} // namespace

// A missing file is not an error: it gives an empty store. Any other failure to read gives null,
// so that a file that exists but cannot be read is never mistaken for a new store and written
// over.
std::unique_ptr<PersistentStore> PersistentStore::open(const ManagedObjectModel& model, std::filesystem::path path,
                                                       const StoreOptions& options, ns::Error* error) {
    const ns::FileContents file = ns::readFile(path, kMaxFileBytes);
    if (file.status == ns::ReadStatus::Missing) {
        std::unique_ptr<PersistentStore> store(new PersistentStore());
        store->path_ = std::move(path);
        // Nothing is written here. The identifier lasts beyond this store object only once write()
        // has put it in the file; until then, opening the same path makes another one.
        store->identifier_ = ns::UUID().uuidString();
        return store;
    }
    if (file.status != ns::ReadStatus::Ok) {
        if (error)
            *error = storeError(kFileReadUnknownError, path, "The store file could not be opened.",
                                "It cannot be read: " + file.error);
        return nullptr;
    }
    return fromBytes(model, file.bytes, std::move(path), options, error);
}

// Works in passes whose order matters: the declared model, then the objects, then the links
// between them, then the sides an older file lacks. Each pass uses lookups without a null check
// because an earlier one has refused the names that would fail. It also expects a complete model,
// one for which validate() returns nothing, since relation destinations and inverses are used as
// found.
std::unique_ptr<PersistentStore> PersistentStore::fromBytes(const ManagedObjectModel& model, std::string_view bytes,
                                                            std::filesystem::path path, const StoreOptions& options,
                                                            ns::Error* error) {
    // The caller may pass no error pointer. The partly filled store is freed on return, so a
    // failed load hands out nothing.
    auto fail = [&](ns::Error e) -> std::unique_ptr<PersistentStore> {
        if (error) *error = std::move(e);
        return nullptr;
    };
    const std::string description = "The store file could not be opened.";
    std::unique_ptr<PersistentStore> store(new PersistentStore());
    store->path_ = path;
    if (bytes.size() > kMaxFileBytes)
        return fail(storeError(kFileReadUnknownError, path, description, "It is larger than the store reads"));

    pugi::xml_document doc;
    // Both changes keep string values exact. parse_ws_pcdata_single keeps text made only of white
    // space when it is all an element holds, so the string "  " does not come back empty, while
    // the indentation between elements is still dropped. Without parse_eol, a "\r\n" inside a
    // string is not turned into "\n".
    const unsigned flags = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), flags,
                                                          pugi::encoding_utf8);
    if (!parsed)
        return fail(storeError(kFileReadCorruptFileError, path, description,
                               std::string("It is not readable XML: ") + parsed.description() + " at byte " +
                                   std::to_string(parsed.offset)));
    // For contents that contradict themselves. A file that is sound but made for another model or
    // format goes through fail with a code of its own, so a caller can tell the two apart.
    auto corrupt = [&](const std::string& why) {
        return fail(storeError(kFileReadCorruptFileError, path, description, "It is damaged: " + why));
    };
    const pugi::xml_node root = doc.child("store");
    if (!root || std::string_view(root.attribute("format").value()) != kFormat) return corrupt("it is not a store");
    if (std::string_view(root.attribute("version").value()) != kVersion)
        return fail(storeError(kIncompatibleVersionHashError, path, description,
                               "It was written in a store format this version does not know"));
    store->identifier_ = root.attribute("identifier").value();
    if (!isPlainWord(store->identifier_)) return corrupt("its identifier is missing or malformed");

    // The model that wrote the file.
    std::map<std::string, FileEntity, std::less<>> fileModel;
    for (const pugi::xml_node e : root.children("entity")) {
        const std::string name = e.attribute("name").value();
        const EntityDescription* mine = model.entity(name);
        // What the file declares must still exist here: an entity, attribute or relation gone from
        // the model, or an attribute of another type, is refused whatever the options say, because
        // its data would have no place to go. Additions in the running model are dealt with
        // further down.
        if (!mine)
            return fail(storeError(kIncompatibleVersionHashError, path, description,
                                   "It holds the entity " + name + ", which this version does not know"));
        FileEntity& fe = fileModel[name];
        for (const pugi::xml_node a : e.children("attribute")) {
            const std::string an = a.attribute("name").value();
            const auto type = typeFromName(a.attribute("type").value());
            const AttributeDescription* ma = mine->attribute(an);
            if (!type || !ma || ma->type != *type)
                return fail(storeError(kIncompatibleVersionHashError, path, description,
                                       "Its attribute " + name + "." + an + " does not match this version's"));
            fe.attributes.emplace(an, *type);
        }
        for (const pugi::xml_node r : e.children("relationship")) {
            const std::string rn = r.attribute("name").value();
            if (!mine->relationship(rn))
                return fail(storeError(kIncompatibleVersionHashError, path, description,
                                       "Its relation " + name + "." + rn + " does not match this version's"));
            fe.relations.insert(rn);
        }
    }
    // Counts are enough: each name in the file was found in the model above, so equal numbers mean
    // equal sets. If the model has 5 attributes for an entity and the file declares 4, one is new
    // and the models differ.
    bool sameModel = fileModel.size() == model.entities().size();
    for (const EntityDescription* e : model.entities()) {
        const auto it = fileModel.find(e->name());
        if (it == fileModel.end() || it->second.attributes.size() != e->attributes().size() ||
            it->second.relations.size() != e->relationships().size())
            sameModel = false;
    }
    // Both options are needed to go on. No values are converted or made up for what is new: an
    // added attribute is simply absent from the loaded objects, and an added inverse relation is
    // filled in at the end.
    if (!sameModel && !(options.migratePersistentStoresAutomatically && options.inferMappingModelAutomatically))
        return fail(storeError(kMigrationMissingMappingModelError, path, description,
                               "It was written by another version of the model and needs migrating"));

    // From object id to its index in loaded_. Ids are unique across the whole file, not per
    // entity, because a relation names its members by id alone.
    std::unordered_map<std::string, size_t> byKey;
    for (const pugi::xml_node o : root.children("object")) {
        StoredObject so;
        so.entityName = o.attribute("entity").value();
        so.key = o.attribute("id").value();
        const auto fe = fileModel.find(so.entityName);
        const EntityDescription* entity = model.entity(so.entityName);
        // Later passes rely on this: the entity of each loaded object is in both models, so
        // looking it up again cannot fail.
        if (fe == fileModel.end() || !entity || entity->isAbstract())
            return corrupt("an object of the unknown or abstract entity \"" + so.entityName + "\"");
        if (!isPlainWord(so.key)) return corrupt("an object without a well-formed id");
        if (byKey.contains(so.key)) return corrupt("two objects with the id " + so.key);
        for (const pugi::xml_node a : o.children("attribute")) {
            const std::string an = a.attribute("name").value();
            const auto type = fe->second.attributes.find(an);
            if (type == fe->second.attributes.end())
                return corrupt("object " + so.key + " has the unknown attribute \"" + an + "\"");
            auto value = readValue(a, type->second);
            if (!value) return corrupt("object " + so.key + " has an unreadable " + an);
            if (!so.values.emplace(an, std::move(*value)).second)
                return corrupt("object " + so.key + " has " + an + " twice");
        }
        for (const pugi::xml_node r : o.children("relationship")) {
            const std::string rn = r.attribute("name").value();
            if (!fe->second.relations.contains(rn))
                return corrupt("object " + so.key + " has the unknown relation \"" + rn + "\"");
            std::vector<std::string> members;
            std::istringstream in(r.child_value());
            for (std::string k; in >> k;) members.push_back(k);
            if (!so.relations.emplace(rn, std::move(members)).second)
                return corrupt("object " + so.key + " has " + rn + " twice");
        }
        // The size before the push is the index the object is about to get. From here on that
        // index is the object's number in links and targets, so loaded_ must not be reordered
        // during the load.
        byKey.emplace(so.key, store->loaded_.size());
        store->loaded_.push_back(std::move(so));
    }

    // Every member exists, is of the right entity, and sees the relation
    // from its side too. Links are kept as numbers: object, relation name,
    // member.
    std::map<std::string, std::uint64_t, std::less<>> relationNumbers;
    // Numbers relation names from 0 in the order they are first asked for. Entities that share a
    // relation name share its number, which is harmless because a link also contains the object.
    auto relationNumber = [&](std::string_view name) {
        const auto it = relationNumbers.find(name);
        if (it != relationNumbers.end()) return it->second;
        const std::uint64_t n = relationNumbers.size();
        relationNumbers.emplace(std::string(name), n);
        return n;
    };
    // Packs a link into one integer for a quick set lookup: member in the low 32 bits, relation
    // number in the next 8, object above. Object 2 holding member 5 in relation 1 gives
    // 0x20100000005. The parts stay apart as long as relation numbers are below 256, members below
    // 2^32 and objects below 2^24.
    auto link = [](std::uint64_t object, std::uint64_t relation, std::uint64_t member) {
        return (object << 40) ^ (relation << 32) ^ member;
    };
    std::unordered_set<std::uint64_t> links;
    // One entry per object, holding its relations in the order so.relations is walked. The two
    // loops further down step through both together with k, so no relation may be added or removed
    // until they are done.
    std::vector<std::vector<std::pair<std::uint64_t, std::vector<std::uint64_t>>>> resolved(store->loaded_.size());
    for (size_t i = 0; i < store->loaded_.size(); ++i) {
        const StoredObject& so = store->loaded_[i];
        for (const auto& [rn, members] : so.relations) {
            std::vector<std::uint64_t> targets;
            targets.reserve(members.size());
            for (const std::string& m : members) {
                const auto target = byKey.find(m);
                if (target == byKey.end()) return corrupt("object " + so.key + " names the missing object " + m);
                targets.push_back(target->second);
            }
            const std::uint64_t r = relationNumber(rn);
            // All links have to be in the set before any is checked: the other side of a relation
            // may belong to an object that comes later in the file.
            for (std::uint64_t t : targets) links.insert(link(i, r, t));
            resolved[i].emplace_back(r, std::move(targets));
        }
    }
    for (size_t i = 0; i < store->loaded_.size(); ++i) {
        const StoredObject& so = store->loaded_[i];
        const EntityDescription* entity = model.entity(so.entityName);
        size_t k = 0;
        for (const auto& [rn, members] : so.relations) {
            const auto& targets = resolved[i][k++].second;
            const RelationshipDescription* r = entity->relationship(rn);
            if (!r->toMany && members.size() > 1) return corrupt("object " + so.key + " has several " + rn);
            const EntityDescription* destination = model.entity(r->destinationEntity);
            const bool mirrored = !r->inverse.empty();
            const std::uint64_t inverse = mirrored ? relationNumber(r->inverse) : 0;
            std::unordered_set<std::uint64_t> seen;
            for (size_t m = 0; m < targets.size(); ++m) {
                if (!seen.insert(targets[m]).second)
                    return corrupt("object " + so.key + " lists " + members[m] + " twice in " + rn);
                const StoredObject& t = store->loaded_[targets[m]];
                // An object of an entity below the destination is accepted too.
                if (!model.entity(t.entityName)->isKindOfEntity(*destination))
                    return corrupt("object " + so.key + " holds a " + t.entityName + " in " + rn);
                // If object 0 holds object 1, object 1 must hold object 0 in the inverse relation.
                // This is asked only when the file declares that inverse for the member's entity;
                // an older file without it could not have listed the other side, and that case is
                // repaired below instead of refused.
                if (mirrored && fileModel[t.entityName].relations.contains(r->inverse) &&
                    !links.contains(link(targets[m], inverse, i)))
                    return corrupt("object " + so.key + " holds " + members[m] + " in " + rn +
                                   ", which does not hold it back");
            }
        }
    }
    // A file of an older model may list a relation from one side only: the
    // other side is filled in, so that what the store holds is a whole graph.
    struct Missing {
        std::uint64_t target;
        std::string relation;
        bool toMany;
        std::string member;
    };
    // Gathered first and applied afterwards. Adding a relation to an object while the loop still
    // walks the relations would put them out of step with resolved.
    std::vector<Missing> missing;
    for (size_t i = 0; i < store->loaded_.size(); ++i) {
        const EntityDescription* entity = model.entity(store->loaded_[i].entityName);
        size_t k = 0;
        for (const auto& [rn, members] : store->loaded_[i].relations) {
            const auto& targets = resolved[i][k++].second;
            const RelationshipDescription* r = entity->relationship(rn);
            if (r->inverse.empty()) continue;
            for (std::uint64_t t : targets) {
                const StoredObject& target = store->loaded_[t];
                if (fileModel[target.entityName].relations.contains(r->inverse)) continue;
                const RelationshipDescription* inv = model.entity(target.entityName)->relationship(r->inverse);
                missing.push_back({t, r->inverse, inv->toMany, store->loaded_[i].key});
            }
        }
    }
    for (const Missing& m : missing) {
        StoredObject& target = store->loaded_[m.target];
        auto& back = target.relations[m.relation];
        // Two relations can share one inverse and hold the same object, so the same entry may be
        // asked for twice; it is added once.
        if (std::find(back.begin(), back.end(), m.member) != back.end()) continue;
        // Happens when the new inverse is to-one but the old file lets two objects hold the same
        // target. The first becomes its value, the second finds the place taken, and the file is
        // refused rather than one of the links dropped.
        if (!m.toMany && !back.empty()) return corrupt("object " + target.key + " would hold several " + m.relation);
        back.push_back(m.member);
    }
    return store;
}

// Writes the running model, not the one the file was read with, so a store opened from an older
// file has the current declarations after its next write. Entities and their attributes come
// before the objects for a human reader's sake only in part: the entity list is also what the next
// load compares and reads values by.
std::string PersistentStore::serialize(const ManagedObjectModel& model, const std::vector<StoredObject>& objects) const {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("store");
    root.append_attribute("format") = kFormat;
    root.append_attribute("version") = kVersion;
    root.append_attribute("identifier") = identifier_.c_str();
    for (const EntityDescription* e : model.entities()) {
        pugi::xml_node en = root.append_child("entity");
        en.append_attribute("name") = e->name().c_str();
        for (const auto& a : e->attributes()) {
            pugi::xml_node an = en.append_child("attribute");
            an.append_attribute("name") = a.name.c_str();
            an.append_attribute("type") = attributeTypeName(a.type);
        }
        for (const auto& r : e->relationships()) {
            pugi::xml_node rn = en.append_child("relationship");
            rn.append_attribute("name") = r.name.c_str();
            rn.append_attribute("destination") = r.destinationEntity.c_str();
            rn.append_attribute("toMany") = r.toMany ? "1" : "0";
        }
    }
    for (const StoredObject& so : objects) {
        const EntityDescription* entity = model.entity(so.entityName);
        // Objects and values the model does not know are left out, since the next load would
        // refuse the whole file because of them.
        if (!entity) continue;
        pugi::xml_node on = root.append_child("object");
        on.append_attribute("entity") = so.entityName.c_str();
        on.append_attribute("id") = so.key.c_str();
        for (const auto& [name, value] : so.values) {
            const AttributeDescription* a = entity->attribute(name);
            if (!a) continue;
            pugi::xml_node an = on.append_child("attribute");
            an.append_attribute("name") = name.c_str();
            writeValue(an, value, a->type);
        }
        for (const auto& [name, members] : so.relations) {
            // An absent relation and an empty one both load as no links, so the empty one is not
            // written.
            if (members.empty()) continue;
            pugi::xml_node rn = on.append_child("relationship");
            rn.append_attribute("name") = name.c_str();
            std::string keys;
            for (const auto& m : members) {
                // Single spaces part the ids, in member order; reading splits at white space and
                // so gets the same list in the same order.
                if (!keys.empty()) keys += ' ';
                keys += m;
            }
            rn.text().set(keys.c_str());
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// The whole file is produced anew on each call, from the objects passed in and not from loaded_.
// The size is checked against the same limit as on opening, and before the disk is touched; *error
// is set only on failure.
bool PersistentStore::write(const ManagedObjectModel& model, const std::vector<StoredObject>& objects,
                            ns::Error* error) {
    const std::string text = serialize(model, objects);
    // A file the store would refuse to open loses everything at the next
    // launch; the file on disk keeps the last contents that can be read.
    if (text.size() > kMaxFileBytes) {
        if (error)
            *error = storeError(kFileWriteUnknownError, path_, "The store file could not be saved.",
                                "It would be " + std::to_string(text.size()) + " bytes, more than the " +
                                    std::to_string(kMaxFileBytes) + " the store reads; the file stays as it was");
        return false;
    }
    std::string why;
    if (ns::writeFileAtomically(path_, text, &why)) return true;
    if (error)
        *error = storeError(kFileWriteUnknownError, path_, "The store file could not be saved.",
                            "It cannot be written: " + why);
    return false;
}

} // namespace cd
