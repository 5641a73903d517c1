/*
 * Holds the US key table and answers lookups in it, by name for scripts and by code for the
 * layout. A name goes through the table and then the aliases to give a key code; a code goes
 * through keyInfo to give a row, from which the key's name or its characters are read. The tables
 * are constants whose text lives in string literals, so the spans, pointers and views handed out
 * stay valid for the whole run. Codes and names without a row give null or nullopt.
 */
#include "platform/sim/Keyboard.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace sim {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kFunctionKey = "\x10"sv;

// Rows stand in key-code order because usKeyboard promises it; the searches here are linear and
// don't depend on it. The order isn't the one printed on the keys: "6" is 22 and "5" is 23.
constexpr auto kKeys = std::to_array<KeyInfo>({
    {"a", 0, "a", "A"},
    {"s", 1, "s", "S"},
    {"d", 2, "d", "D"},
    {"f", 3, "f", "F"},
    {"h", 4, "h", "H"},
    {"g", 5, "g", "G"},
    {"z", 6, "z", "Z"},
    {"x", 7, "x", "X"},
    {"c", 8, "c", "C"},
    {"v", 9, "v", "V"},
    {"b", 11, "b", "B"},
    {"q", 12, "q", "Q"},
    {"w", 13, "w", "W"},
    {"e", 14, "e", "E"},
    {"r", 15, "r", "R"},
    {"y", 16, "y", "Y"},
    {"t", 17, "t", "T"},
    {"1", 18, "1", "!"},
    {"2", 19, "2", "@"},
    {"3", 20, "3", "#"},
    {"4", 21, "4", "$"},
    {"6", 22, "6", "^"},
    {"5", 23, "5", "%"},
    {"equal", 24, "=", "+"},
    {"9", 25, "9", "("},
    {"7", 26, "7", "&"},
    {"minus", 27, "-", "_"},
    {"8", 28, "8", "*"},
    {"0", 29, "0", ")"},
    {"rightbracket", 30, "]", "}"},
    {"o", 31, "o", "O"},
    {"u", 32, "u", "U"},
    {"leftbracket", 33, "[", "{"},
    {"i", 34, "i", "I"},
    {"p", 35, "p", "P"},
    {"return", 36, "\r", "\r"},
    {"l", 37, "l", "L"},
    {"j", 38, "j", "J"},
    {"quote", 39, "'", "\""},
    {"k", 40, "k", "K"},
    {"semicolon", 41, ";", ":"},
    {"backslash", 42, "\\", "|"},
    {"comma", 43, ",", "<"},
    {"slash", 44, "/", "?"},
    {"n", 45, "n", "N"},
    {"m", 46, "m", "M"},
    {"period", 47, ".", ">"},
    {"tab", 48, "\t", "\t"},
    {"space", 49, " ", " "},
    {"grave", 50, "`", "~"},
    {"delete", 51, "\x08", "\x08"},
    {"escape", 53, "\x1b", "\x1b"},
    {"f5", 96, kFunctionKey, kFunctionKey},
    {"f6", 97, kFunctionKey, kFunctionKey},
    {"f7", 98, kFunctionKey, kFunctionKey},
    {"f3", 99, kFunctionKey, kFunctionKey},
    {"f8", 100, kFunctionKey, kFunctionKey},
    {"f9", 101, kFunctionKey, kFunctionKey},
    {"f11", 103, kFunctionKey, kFunctionKey},
    {"f10", 109, kFunctionKey, kFunctionKey},
    {"f12", 111, kFunctionKey, kFunctionKey},
    {"home", 115, "\x01", "\x01"},
    {"pageup", 116, "\x0b", "\x0b"},
    {"forwarddelete", 117, "\x7f", "\x7f"},
    {"f4", 118, kFunctionKey, kFunctionKey},
    {"end", 119, "\x04", "\x04"},
    {"f2", 120, kFunctionKey, kFunctionKey},
    {"pagedown", 121, "\x0c", "\x0c"},
    {"f1", 122, kFunctionKey, kFunctionKey},
    {"left", 123, "\x1c", "\x1c"},
    {"right", 124, "\x1d", "\x1d"},
    {"down", 125, "\x1f", "\x1f"},
    {"up", 126, "\x1e", "\x1e"},
});

// Second names that scripts use as readily as the first.
constexpr auto kAliases = std::to_array<std::pair<std::string_view, KeyCode>>({
    {"enter", 36},
    {"backspace", 51},
    {"esc", 53},
});

// The size test must come first, since std::equal reads as many characters from b as a has.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, so a char above 0x7F has to pass
               // through unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::span<const KeyInfo> usKeyboard() { return kKeys; }

// The main names win over the aliases. "Enter" matches no row of kKeys, then the alias gives 36,
// for which keyNameForCode answers "return", not "enter".
std::optional<KeyCode> keyCodeForName(std::string_view name) {
    for (const KeyInfo& k : kKeys)
        if (equalsIgnoringCase(k.name, name)) return k.code;
    for (const auto& [alias, code] : kAliases)
        if (equalsIgnoringCase(alias, name)) return code;
    return std::nullopt;
}

// Null for a code no row has, such as 10 or 52, so callers test the pointer before they use it.
const KeyInfo* keyInfo(KeyCode code) {
    const auto it = std::find_if(kKeys.begin(), kKeys.end(), [&](const KeyInfo& k) { return k.code == code; });
    return it == kKeys.end() ? nullptr : &*it;
}

std::optional<std::string_view> keyNameForCode(KeyCode code) {
    const KeyInfo* k = keyInfo(code);
    if (!k) return std::nullopt;
    return k->name;
}

// Shift is the one modifier that counts: code 18 gives "1" alone and "!" with shift. The
// identifier has no influence on the result.
std::optional<std::string> KeyboardLayout::characters(KeyCode code, bool shift) const {
    const KeyInfo* k = keyInfo(code);
    if (!k) return std::nullopt;
    return std::string(shift ? k->shifted : k->plain);
}

const KeyboardLayout& currentKeyboardLayout() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const KeyboardLayout us("U.S.");
    return us;
}

} // namespace sim
