#pragma once
// A store behind a coordinator: one XML file holding the whole object graph,
// read whole when the store is added and written whole, atomically (a
// temporary file in the same folder, then a rename), at every save. A file
// that is missing is an empty store; the file appears at the first save.
//
// The file:
//   <store format="QuillaneObjectStore" version="1" identifier="UUID">
//     <entity name="E"><attribute name="a" type="string"/>...</entity>...
//     <object entity="E" id="KEY">
//       <attribute name="a">text</attribute>
//       <relationship name="r">KEY KEY ...</relationship>
//     </object>...
//   </store>
// The entity table says which model wrote the file. A file whose model has
// attributes or entities the current model lacks (a newer program wrote it)
// does not open: its data would be lost at the next save. A file of an
// older model opens with inferred migration, as asked: missing attributes
// read as nil.

#include "platform/coredata/ManagedObjectModel.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/PropertyList.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

inline constexpr const char* kXMLStoreType = "XML";

// The codes of the errors an opening reports (Cocoa error domain): the file
// could not be read, was read and is damaged, or holds another model.
inline constexpr std::int64_t kStoreFileReadError = 256;
inline constexpr std::int64_t kStoreFileCorruptError = 259;
inline constexpr std::int64_t kStoreFileWriteError = 512;
inline constexpr std::int64_t kStoreIncompatibleVersionError = 134100;
inline constexpr std::int64_t kStoreMissingMappingModelError = 134140;

struct StoreOptions {
    bool migratePersistentStoresAutomatically = false;
    bool inferMappingModelAutomatically = false;
};

// One object as the file holds it.
struct StoredObject {
    std::string entityName;
    std::string key;
    std::map<std::string, ns::Value, std::less<>> values;
    std::map<std::string, std::vector<std::string>, std::less<>> relations; // member keys
};

class PersistentStore {
public:
    // Reads the file; none, with the reason in *error, when it cannot be
    // opened as a store of this model.
    static std::unique_ptr<PersistentStore> open(const ManagedObjectModel& model, std::filesystem::path path,
                                                 const StoreOptions& options, ns::Error* error);
    // The same for file text already read; the path names it in errors.
    static std::unique_ptr<PersistentStore> fromBytes(const ManagedObjectModel& model, std::string_view bytes,
                                                      std::filesystem::path path, const StoreOptions& options,
                                                      ns::Error* error);

    const std::string& identifier() const { return identifier_; }
    const std::filesystem::path& path() const { return path_; }
    const std::string& type() const { return type_; }
    // The objects as read, in file order; a context takes them once, and
    // the store then holds them no longer.
    const std::vector<StoredObject>& loadedObjects() const { return loaded_; }
    std::vector<StoredObject> takeLoadedObjects() { return std::move(loaded_); }
    // The file text that save would write for these objects.
    std::string serialize(const ManagedObjectModel& model, const std::vector<StoredObject>& objects) const;
    // Whole and atomically; the old file stays as it was when this fails.
    bool write(const ManagedObjectModel& model, const std::vector<StoredObject>& objects, ns::Error* error);

    // Larger files are not read.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

private:
    PersistentStore() = default;

    std::string identifier_;
    std::filesystem::path path_;
    std::string type_ = kXMLStoreType;
    std::vector<StoredObject> loaded_;
};

} // namespace cd
