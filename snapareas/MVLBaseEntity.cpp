/*
 * Fills in a missing identifier at insertion; absent and empty text both count as missing.
 */
#include "snapareas/MVLBaseEntity.h"

#include "platform/foundation/UUID.h"

void MVLBaseEntity::awakeFromInsert() {
    const auto current = uniqueIdentifier();
    if (!current || current->empty()) setUniqueIdentifier(ns::UUID().uuidString());
}
