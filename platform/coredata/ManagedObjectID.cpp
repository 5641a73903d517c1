/*
 * Joins a store identifier, an entity name and a key into one URI, and takes such a URI apart
 * again. Joining checks nothing; parts() does all the checking, and gives nothing unless each of
 * the three parts passes isPlainPart.
 */
#include "platform/coredata/ManagedObjectID.h"

namespace cd {

namespace {

constexpr std::string_view kScheme = "x-coredata://";

// Identifiers and entity names are plain words: nothing that could make a
// part reach into another.
bool isPlainPart(std::string_view s) {
    if (s.empty() || s.size() > 128) return false;
    for (char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

} // namespace

ManagedObjectID::ManagedObjectID(std::string_view storeIdentifier, std::string_view entityName, std::string_view key)
    : uri_(std::string(kScheme) + std::string(storeIdentifier) + "/" + std::string(entityName) + "/p" +
           std::string(key)) {}

std::optional<ManagedObjectID::Parts> ManagedObjectID::parts() const {
    std::string_view rest(uri_);
    if (!rest.starts_with(kScheme)) return std::nullopt;
    rest.remove_prefix(kScheme.size());
    const auto slash1 = rest.find('/');
    if (slash1 == std::string_view::npos) return std::nullopt;
    const auto slash2 = rest.find('/', slash1 + 1);
    if (slash2 == std::string_view::npos) return std::nullopt;
    Parts p;
    p.storeIdentifier = std::string(rest.substr(0, slash1));
    p.entityName = std::string(rest.substr(slash1 + 1, slash2 - slash1 - 1));
    std::string_view last = rest.substr(slash2 + 1);
    if (!last.starts_with('p')) return std::nullopt;
    p.key = std::string(last.substr(1));
    if (!isPlainPart(p.storeIdentifier) || !isPlainPart(p.entityName) || !isPlainPart(p.key)) return std::nullopt;
    return p;
}

} // namespace cd
