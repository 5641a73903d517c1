#pragma once
// The identity of an object in the object store, as it is named outside the
// store: its URI ("x-coredata://<store>/<entity>/p<number>"). Two
// identifiers are the same object when their URIs are equal.

#include <string>
#include <utility>

namespace cd {

class ManagedObjectID {
public:
    explicit ManagedObjectID(std::string uri) : uri_(std::move(uri)) {}

    // The absolute string of the URI representation.
    const std::string& URIRepresentation() const { return uri_; }

    friend bool operator==(const ManagedObjectID&, const ManagedObjectID&) = default;

private:
    std::string uri_;
};

} // namespace cd
