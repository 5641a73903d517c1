#pragma once
// The identity of an object in the object store, as it is named outside the
// store: its URI, "x-coredata://<store identifier>/<entity>/p<object key>".
// The store identifier is the store file's own, the key the object's, both
// kept in the file; so a URI stays valid across launches and can never name
// an object of another store or another entity. Two identifiers are the
// same object when their URIs are equal.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cd {

class ManagedObjectID {
public:
    // Any text; parts() tells whether it has the form above.
    explicit ManagedObjectID(std::string uri) : uri_(std::move(uri)) {}
    ManagedObjectID(std::string_view storeIdentifier, std::string_view entityName, std::string_view key);

    // The absolute string of the URI representation.
    const std::string& URIRepresentation() const { return uri_; }

    struct Parts {
        std::string storeIdentifier;
        std::string entityName;
        std::string key;
    };
    // None when the text is not of the form above.
    std::optional<Parts> parts() const;

    friend bool operator==(const ManagedObjectID&, const ManagedObjectID&) = default;

private:
    std::string uri_;
};

} // namespace cd
