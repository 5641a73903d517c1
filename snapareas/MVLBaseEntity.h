#pragma once
// The abstract entity every Snap Area entity derives from: an identifier
// of its own that outlives the object's place in the store.

#include "platform/coredata/ManagedObject.h"
#include "platform/coredata/FetchRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MVLBaseEntity : public cd::ManagedObject {
public:
    static constexpr const char* kEntityName = "MVLBaseEntity";
    static cd::FetchRequest fetchRequest() { return cd::FetchRequest::fetchRequestWithEntityName(kEntityName); }

    // A new UUID text at insertion, unless it has one already.
    std::optional<std::string> uniqueIdentifier() const { return stringForKey("uniqueIdentifier"); }
    void setUniqueIdentifier(const std::optional<std::string>& value) { setString(value, "uniqueIdentifier"); }
    std::optional<ns::Date> updatedAt() const { return dateForKey("updatedAt"); }
    void setUpdatedAt(std::optional<ns::Date> value) { setDate(value, "updatedAt"); }

    // Gives uniqueIdentifier a new UUID text when it is still empty.
    void awakeFromInsert() override;
};
