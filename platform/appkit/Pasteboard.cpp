/*
 * Passes general pasteboard calls straight to the backend and keeps no text of its own; declare
 * the types before setting strings, since declaring empties the board.
 */
#include "platform/appkit/Pasteboard.h"

#include "platform/appkit/Backend.h"

namespace ns {

Pasteboard& Pasteboard::generalPasteboard() {
    static Pasteboard board;
    return board;
}

// The owner is ignored, so callers must supply their strings themselves.
void Pasteboard::declareTypes_owner(const std::vector<std::string>& types, const void*) {
    backend().declarePasteboardTypes(types);
}

bool Pasteboard::setString_forType(const std::string& text, const std::string& type) {
    return backend().setPasteboardString(text, type);
}

std::optional<std::string> Pasteboard::stringForType(const std::string& type) const {
    return backend().pasteboardString(type);
}

} // namespace ns
