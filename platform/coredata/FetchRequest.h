#pragma once
// What to fetch: the objects of one entity (and, unless told otherwise, of
// the entities below it), optionally only those a predicate holds for. The
// results are unsorted, in a stable order: the order the objects joined the
// store.

#include "platform/coredata/Predicate.h"

#include <cstddef>
#include <optional>
#include <string>

namespace cd {

struct FetchRequest {
    std::string entityName;
    std::optional<Predicate> predicate;
    bool includesSubentities = true;
    std::size_t fetchLimit = 0; // 0: no limit

    static FetchRequest fetchRequestWithEntityName(std::string name) {
        FetchRequest r;
        r.entityName = std::move(name);
        return r;
    }
};

} // namespace cd
