/*
 * Stores script commands by name and turns the tokens after a name into typed values. find picks
 * the command, bind checks the remaining tokens against its argument list, and the ScriptArgs
 * accessors hand the results to the handler by position. An accessor asked for an index that is
 * absent or holds another type answers a fallback instead of throwing. Lookups return pointers
 * into the map; adding other commands leaves them valid, and replacing a command changes what they
 * point at.
 */
#include "app/CommandRegistry.h"

#include "app/DesktopFile.h"
#include "app/Script.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>

namespace quillane {

namespace {

// Also keeps ScriptArgs::count within int: it casts a double, which is undefined when the value
// does not fit.
constexpr int kMaxCount = 100000;

// An unnamed choice is labelled by its alternatives: on and off give "on|off".
std::string argLabel(const ArgSpec& a) {
    if (a.kind == ArgKind::Choice && a.name.empty()) {
        std::string s;
        for (const auto& c : a.choices) s += (s.empty() ? "" : "|") + c;
        return s;
    }
    return a.name;
}

// The whole text must be one finite number. "12px" stops before the end and is refused; from_chars
// does read "inf" and "nan", so isfinite turns those away.
std::optional<double> readNumber(const std::string& s) {
    double v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars takes a minus sign but not a plus.
    if (first != last && *first == '+') ++first;
    const auto [p, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || p != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

// As a user writes a value into a settings domain by hand.
ns::Value settingValue(const ScriptToken& t) {
    if (t.quoted) return ns::Value(t.text);
    std::string lower;
    // tolower is undefined for negative values, which a plain char above 127 may be, hence the
    // cast.
    for (char c : t.text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "yes" || lower == "true") return ns::Value(true);
    if (lower == "no" || lower == "false") return ns::Value(false);
    std::int64_t i = 0;
    const char* first = t.text.data();
    const char* last = t.text.data() + t.text.size();
    if (first != last && *first == '+') ++first;
    // Tried before the real number, so that "12" becomes an integer. "12.5" stops at the dot and
    // falls through to a real, as does a whole number too large for 64 bits.
    if (const auto [p, ec] = std::from_chars(first, last, i); ec == std::errc() && p == last && first != last)
        return ns::Value(i);
    if (const auto d = readNumber(t.text)) return ns::Value(*d);
    return ns::Value(t.text);
}

} // namespace

// The result is a reference, so the fallback is a static that outlives the call.
const ns::Value& ScriptArgs::value(size_t i) const {
    static const ns::Value none;
    if (i < values_.size())
        if (auto* v = std::get_if<ns::Value>(&values_[i])) return *v;
    return none;
}

// bind fills each omitted optional argument with monostate, so size() is the length of the spec's
// list and only this tells whether a value was given.
bool ScriptArgs::has(size_t i) const {
    return i < values_.size() && !std::holds_alternative<std::monostate>(values_[i]);
}

double ScriptArgs::number(size_t i, double fallback) const {
    if (i < values_.size())
        if (auto* v = std::get_if<double>(&values_[i])) return *v;
    return fallback;
}

// The cast drops any fraction. Count and Amount values are already whole when bind stores them,
// but a Number of 2.7 would come out as 2.
int ScriptArgs::count(size_t i, int fallback) const {
    if (i < values_.size())
        if (auto* v = std::get_if<double>(&values_[i])) return static_cast<int>(*v);
    return fallback;
}

const std::string& ScriptArgs::text(size_t i) const {
    static const std::string empty;
    if (i < values_.size())
        if (auto* v = std::get_if<std::string>(&values_[i])) return *v;
    return empty;
}

const KeyChord& ScriptArgs::chord(size_t i) const {
    static const KeyChord none;
    if (i < values_.size())
        if (auto* v = std::get_if<KeyChord>(&values_[i])) return *v;
    return none;
}

Modifiers ScriptArgs::modifiers(size_t i) const {
    if (i < values_.size())
        if (auto* v = std::get_if<Modifiers>(&values_[i])) return *v;
    return 0;
}

std::string CommandSpec::usage() const {
    std::string u = name;
    for (const auto& a : args) u += a.optional ? " [" + argLabel(a) + "]" : " " + argLabel(a);
    return u;
}

void CommandRegistry::add(CommandSpec spec) {
    // Copied first, so that the key does not refer to a name inside the spec being moved.
    std::string key = spec.name;
    commands_.insert_or_assign(std::move(key), std::move(spec));
}

// For tokens pick, color, 1 it tries "pick", "pick color" and "pick color 1" and keeps the last
// name that exists. A miss does not end the search, so "pick color" is found even if "pick" is no
// command. With no match `words` is left untouched.
const CommandSpec* CommandRegistry::find(const std::vector<ScriptToken>& tokens, size_t* words) const {
    const CommandSpec* best = nullptr;
    std::string name;
    for (size_t i = 0; i < tokens.size() && !tokens[i].quoted; ++i) {
        name += (i ? " " : "") + tokens[i].text;
        auto it = commands_.find(name);
        if (it != commands_.end()) {
            best = &it->second;
            if (words) *words = i + 1;
        }
    }
    return best;
}

std::vector<const CommandSpec*> CommandRegistry::startingWith(const std::string& word) const {
    std::vector<const CommandSpec*> out;
    for (const auto& [name, spec] : commands_)
        if (name.rfind(word + " ", 0) == 0) out.push_back(&spec);
    return out;
}

std::vector<const CommandSpec*> CommandRegistry::commands() const {
    std::vector<const CommandSpec*> out;
    for (const auto& [name, spec] : commands_) out.push_back(&spec);
    return out;
}

// `args` holds the tokens after the command's name. The first wrong argument ends the work, and
// `out` is written only when all of them pass.
bool CommandRegistry::bind(const CommandSpec& spec, const std::vector<ScriptToken>& args, ScriptArgs* out,
                           std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = spec.name + ": " + message + " (usage: " + spec.usage() + ")";
        return false;
    };
    if (args.size() > spec.args.size()) return fail("too many arguments");
    std::vector<ArgValue> values;
    for (size_t i = 0; i < spec.args.size(); ++i) {
        const ArgSpec& a = spec.args[i];
        // The empty value keeps later arguments at their own index. The spec's further check is
        // not run for it.
        if (i >= args.size()) {
            if (!a.optional) return fail("missing " + argLabel(a));
            values.emplace_back(std::monostate{});
            continue;
        }
        const ScriptToken& t = args[i];
        const std::string got = "\"" + t.text + "\"";
        switch (a.kind) {
        case ArgKind::Number:
        case ArgKind::Count:
        case ArgKind::Amount:
        case ArgKind::Coordinate:
        case ArgKind::Length: {
            const auto v = t.quoted ? std::nullopt : readNumber(t.text);
            if (!v) return fail("expected a number for " + a.name + ", got " + got);
            if (a.kind == ArgKind::Count || a.kind == ArgKind::Amount) {
                const int least = a.kind == ArgKind::Count ? 1 : 0;
                // 2.5 fails the floor test and 1e3 passes as 1000; 0 is good for an Amount but not
                // for a Count.
                if (*v != std::floor(*v) || *v < least || *v > kMaxCount)
                    return fail("expected a whole number from " + std::to_string(least) + " to " +
                                std::to_string(kMaxCount) + " for " + a.name + ", got " + got);
            }
            // This message and the next spell out the limit, so they must change together with
            // kMaxDesktopCoordinate.
            if (a.kind == ArgKind::Coordinate && std::abs(*v) > kMaxDesktopCoordinate)
                return fail("expected a coordinate from -1000000 to 1000000 for " + a.name + ", got " + got);
            if (a.kind == ArgKind::Length && !(*v > 0 && *v <= kMaxDesktopCoordinate))
                return fail("expected a length more than 0 and at most 1000000 for " + a.name + ", got " + got);
            values.emplace_back(*v);
            break;
        }
        case ArgKind::Text:
        case ArgKind::Path:
            if (a.kind == ArgKind::Path && t.text.empty()) return fail("empty path for " + a.name);
            values.emplace_back(t.text);
            break;
        case ArgKind::Choice: {
            bool found = false;
            for (const auto& c : a.choices) found = found || (!t.quoted && c == t.text);
            if (!found) {
                // A named choice lists what it may be; an unnamed one's label is the list.
                std::string names;
                for (const auto& c : a.choices) names += (names.empty() ? "" : ", ") + c;
                return fail("expected " + argLabel(a) + (a.name.empty() ? "" : " (one of " + names + ")") + ", got " +
                            got);
            }
            values.emplace_back(t.text);
            break;
        }
        case ArgKind::Chord: {
            std::string why;
            const auto chord = parseKeyChord(t.text, &why);
            if (!chord) return fail(why);
            values.emplace_back(*chord);
            break;
        }
        case ArgKind::Value:
            values.emplace_back(settingValue(t));
            break;
        case ArgKind::Modifiers: {
            std::string why;
            // A quoted text never reaches the parser and leaves `why` empty, so the failure line
            // words that case itself. A chord, by contrast, may be quoted.
            const auto mods = t.quoted ? std::nullopt : parseModifiers(t.text, &why);
            if (!mods) return fail(t.quoted ? "expected modifier keys, got " + got : why);
            values.emplace_back(*mods);
            break;
        }
        }
        // Runs after the conversion, so a check can rely on the variant holding the type that
        // belongs to the argument's kind.
        if (a.check)
            if (std::string why = a.check(values.back()); !why.empty()) return fail(why + " for " + argLabel(a));
    }
    if (out) *out = ScriptArgs(std::move(values));
    return true;
}

} // namespace quillane
