/*
 * Converts a key combo to and from its property-list dictionary and describes it as text.
 */
#include "shell/input/PTKeyCombo.h"

#include <cstdio>

PTKeyCombo PTKeyCombo::initWithPlistRepresentation(const std::optional<ns::Value>& plist) {
    const ns::Dictionary* d = plist ? plist->asDictionary() : nullptr;
    if (!d || d->empty()) return clearKeyCombo();
    const ns::Value* code = plist->find(kKeyCodeKey);
    const ns::Value* mods = plist->find(kModifiersKey);
    std::int64_t keyCode = code ? code->integerValue() : 0;
    // isClearCombo tests for exactly -1, so a stored -5 has to be folded to -1; otherwise the
    // combo would be neither valid nor clear.
    if (keyCode < 0) keyCode = -1;
    return PTKeyCombo(keyCode, mods ? static_cast<std::uint64_t>(mods->integerValue()) : 0);
}

ns::Dictionary PTKeyCombo::plistRepresentation() const {
    return {{kKeyCodeKey, ns::Value(keyCode_)}, {kModifiersKey, ns::Value(modifiers_)}};
}

std::string PTKeyCombo::description() const {
    char mods[32];
    std::snprintf(mods, sizeof mods, "0x%llx", static_cast<unsigned long long>(modifiers_));
    return "<PTKeyCombo: keyCode " + std::to_string(keyCode_) + ", modifiers " + mods + ">";
}
