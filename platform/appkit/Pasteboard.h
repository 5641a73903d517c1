#pragma once
// The general pasteboard: what cut and copy leave for paste, in this
// program and in the others. Texts are kept by type; declaring the types
// first empties the pasteboard, as a new owner's content replaces the old.

#include <optional>
#include <string>
#include <vector>

namespace ns {

inline constexpr const char* kPasteboardTypeString = "public.utf8-plain-text";

class Pasteboard {
public:
    static Pasteboard& generalPasteboard();

    void declareTypes_owner(const std::vector<std::string>& types, const void* owner = nullptr);
    bool setString_forType(const std::string& text, const std::string& type);
    std::optional<std::string> stringForType(const std::string& type) const;
};

} // namespace ns
