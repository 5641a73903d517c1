/*
 * Turns script text such as "cmd+shift+4" into modifier bits and a key code, and modifier bits
 * back into text. Both parsers cut the text with splitPlus, which also lowers the case, and look
 * the parts up by name; key codes come from the simulated keyboard. A failed parse returns nullopt
 * and describes the fault in the caller's error string, if one was passed.
 */
#include "app/KeyChord.h"

#include "platform/sim/Keyboard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace quillane {

namespace {

constexpr std::array<std::pair<std::string_view, Modifier>, 10> kModifiers = {{
    {"shift", kShift}, {"ctrl", kControl}, {"control", kControl}, {"opt", kOption},
    {"alt", kOption},  {"option", kOption}, {"cmd", kCommand},   {"command", kCommand},
    {"fn", kFunction}, {"function", kFunction},
}};

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, so each char is taken as unsigned.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Gives one part more than there are plus signs, so the result is never empty and back() is valid
// on it: "" gives one empty part, "cmd+" gives "cmd" and "".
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

std::optional<std::uint16_t> keyCodeFromName(std::string_view name) { return sim::keyCodeForName(name); }

std::optional<KeyChord> parseKeyChord(std::string_view text, std::string* error) {
    const auto parts = splitPlus(text);
    KeyChord chord;
    // Each part but the last has to be a modifier. "cmd++" splits into "cmd", "" and "", so it
    // fails here on the second part.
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
        // A last part that is no key but names a modifier gets the message about a missing key,
        // not one about an unknown key.
        setError(error, modifierFromName(key) ? "key chord \"" + std::string(text) + "\" has no key"
                                              : "unknown key \"" + key + "\" in \"" + std::string(text) + "\"");
        return std::nullopt;
    }
    chord.keyCode = *code;
    chord.keyName = key;
    return chord;
}

// "cmd+opt" gives 8 | 4 = 12, and a repeated name changes nothing. Empty text fails on its one
// empty part, so a success has at least one bit set.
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

// The order is fixed, whatever order was parsed: 12 gives "opt+cmd".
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
