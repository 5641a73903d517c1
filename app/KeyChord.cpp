#include "app/KeyChord.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace quillane {

namespace {

// Virtual key codes of the US keyboard layout.
constexpr auto kKeys = std::to_array<std::pair<std::string_view, std::uint16_t>>({
    {"a", 0},       {"s", 1},       {"d", 2},        {"f", 3},        {"h", 4},
    {"g", 5},       {"z", 6},       {"x", 7},        {"c", 8},        {"v", 9},
    {"b", 11},      {"q", 12},      {"w", 13},       {"e", 14},       {"r", 15},
    {"y", 16},      {"t", 17},      {"1", 18},       {"2", 19},       {"3", 20},
    {"4", 21},      {"6", 22},      {"5", 23},       {"equal", 24},   {"9", 25},
    {"7", 26},      {"minus", 27},  {"8", 28},       {"0", 29},       {"rightbracket", 30},
    {"o", 31},      {"u", 32},      {"leftbracket", 33}, {"i", 34},   {"p", 35},
    {"return", 36}, {"enter", 36},  {"l", 37},       {"j", 38},       {"quote", 39},
    {"k", 40},      {"semicolon", 41}, {"backslash", 42}, {"comma", 43}, {"slash", 44},
    {"n", 45},      {"m", 46},      {"period", 47},  {"tab", 48},     {"space", 49},
    {"grave", 50},  {"delete", 51}, {"backspace", 51}, {"escape", 53}, {"esc", 53},
    {"f5", 96},     {"f6", 97},     {"f7", 98},      {"f3", 99},      {"f8", 100},
    {"f9", 101},    {"f11", 103},   {"f10", 109},    {"f12", 111},    {"home", 115},
    {"pageup", 116}, {"forwarddelete", 117}, {"f4", 118}, {"end", 119}, {"f2", 120},
    {"pagedown", 121}, {"f1", 122}, {"left", 123}, {"right", 124}, {"down", 125},
    {"up", 126},
});

constexpr std::array<std::pair<std::string_view, Modifier>, 10> kModifiers = {{
    {"shift", kShift}, {"ctrl", kControl}, {"control", kControl}, {"opt", kOption},
    {"alt", kOption},  {"option", kOption}, {"cmd", kCommand},   {"command", kCommand},
    {"fn", kFunction}, {"function", kFunction},
}};

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::vector<std::string> splitPlus(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t p = text.find('+', start);
        parts.push_back(lower(text.substr(start, p == std::string_view::npos ? p : p - start)));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return parts;
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

} // namespace

std::optional<Modifier> modifierFromName(std::string_view name) {
    const std::string n = lower(name);
    for (const auto& [k, m] : kModifiers)
        if (k == n) return m;
    return std::nullopt;
}

std::optional<std::uint16_t> keyCodeFromName(std::string_view name) {
    const std::string n = lower(name);
    for (const auto& [k, code] : kKeys)
        if (k == n) return code;
    return std::nullopt;
}

std::optional<KeyChord> parseKeyChord(std::string_view text, std::string* error) {
    const auto parts = splitPlus(text);
    KeyChord chord;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const auto m = modifierFromName(parts[i]);
        if (!m) {
            setError(error, parts[i].empty() ? "empty part in key chord \"" + std::string(text) + "\""
                                             : "unknown modifier \"" + parts[i] + "\" in \"" +
                                                   std::string(text) + "\"");
            return std::nullopt;
        }
        chord.modifiers |= *m;
    }
    const std::string& key = parts.back();
    if (key.empty()) {
        setError(error, "key chord \"" + std::string(text) + "\" has no key");
        return std::nullopt;
    }
    const auto code = keyCodeFromName(key);
    if (!code) {
        setError(error, modifierFromName(key) ? "key chord \"" + std::string(text) + "\" has no key"
                                              : "unknown key \"" + key + "\" in \"" + std::string(text) + "\"");
        return std::nullopt;
    }
    chord.keyCode = *code;
    chord.keyName = key;
    return chord;
}

std::optional<Modifiers> parseModifiers(std::string_view text, std::string* error) {
    Modifiers mods = 0;
    for (const auto& part : splitPlus(text)) {
        const auto m = modifierFromName(part);
        if (!m) {
            setError(error, part.empty() ? "empty part in modifiers \"" + std::string(text) + "\""
                                         : "unknown modifier \"" + part + "\"");
            return std::nullopt;
        }
        mods |= *m;
    }
    return mods;
}

std::string modifiersText(Modifiers m) {
    std::string out;
    auto add = [&](Modifier bit, const char* name) {
        if (!(m & bit)) return;
        if (!out.empty()) out += '+';
        out += name;
    };
    add(kControl, "ctrl");
    add(kOption, "opt");
    add(kShift, "shift");
    add(kCommand, "cmd");
    add(kFunction, "fn");
    return out;
}

} // namespace quillane
