/*
 * Resolves an action id to the modifier mask and the key text of its stored hotkey. Both look-ups
 * go through entryFor and take the store as an argument, so a caller can fetch it once with
 * currentStore and resolve many ids against the same snapshot.
 */
#include "engine/MenuShortcuts.h"

#include "platform/appkit/Event.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/input/PTKeyCodeTranslator.h"
#include "shell/input/ShortcutModifierFlags.h"

#include <cctype>

namespace menu_shortcuts {

namespace {

const ns::Value* entryFor(std::int64_t actionID, const ns::Dictionary& store) {
    const auto it = store.find(std::to_string(actionID));
    return it == store.end() || !it->second.isDictionary() ? nullptr : &it->second;
}

bool isArrowKey(std::int64_t keyCode) { return keyCode >= 123 && keyCode <= 126; }

} // namespace

std::uint64_t modifierForID(std::int64_t actionID, const ns::Dictionary& store) {
    const ns::Value* entry = entryFor(actionID, store);
    if (!entry) return 0;
    const ns::Value* modifiers = entry->find("modifiers");
    if (!modifiers) return 0;
    const auto carbon = static_cast<std::uint64_t>(modifiers->integerValue());
    std::uint64_t mask = shortcut_flags::cocoaFromCarbon(carbon);
    if (carbon & kCarbonFunctionKey) mask |= ns::kEventModifierFlagFunction;
    const ns::Value* keyCode = entry->find("keyCode");
    // Runs after the function bit is merged, so an arrow loses the flag even when the stored
    // modifiers carry it.
    if (keyCode && isArrowKey(keyCode->integerValue())) mask &= ~ns::kEventModifierFlagFunction;
    return mask;
}

std::optional<std::string> characterForID(std::int64_t actionID, const ns::Dictionary& store) {
    const ns::Value* entry = entryFor(actionID, store);
    const ns::Value* keyCode = entry ? entry->find("keyCode") : nullptr;
    if (!keyCode) return std::nullopt;
    const std::int64_t code = keyCode->integerValue();
    // The translator takes a 16-bit code, so larger numbers are turned away before the cast could
    // change them. Zero passes.
    if (code < 0 || code > 0x7FFF) return std::nullopt;
    std::string text = PTKeyCodeTranslator::currentTranslator()->translateKeyCode(static_cast<std::int16_t>(code));
    if (text.empty()) return std::nullopt;
    // tolower is undefined for negative char values, hence the step through unsigned char for
    // bytes above 127.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

ns::Dictionary currentStore() {
    return ns::UserDefaults::standard().dictionaryForKey("registeredHotkeys").value_or(ns::Dictionary{});
}

} // namespace menu_shortcuts
