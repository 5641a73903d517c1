/*
 * Turns a format string and its arguments into a list of comparisons, and tests objects against
 * that list. Parsing runs left to right through a Reader, whose position and argument index move
 * on with each key, operator, value and joiner taken. Evaluation reads each key's value from the
 * object and stops at the first comparison that does not hold. Text patterns go through
 * matchesLike, whose escape rule escapedForLike relies on.
 */
#include "platform/coredata/Predicate.h"

#include "platform/coredata/ManagedObject.h"
#include "platform/foundation/UTF8.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace cd {

namespace {

// Cursor over the format text. It keeps a view of the text and a reference to the arguments, so
// both must outlive it.
class Reader {
public:
    Reader(std::string_view text, const std::vector<ns::Value>& args) : s_(text), args_(args) {}

    void skipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    bool atEnd() {
        skipSpace();
        return pos_ >= s_.size();
    }
    // Returns an empty string, without moving past the character, when the next one cannot belong
    // to a word; callers treat that as a missing key or an unknown operator. A dot is part of the
    // word, so a dotted key comes back whole.
    std::string word() {
        skipSpace();
        const size_t start = pos_;
        while (pos_ < s_.size()) {
            const unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (!(std::isalnum(c) || c == '_' || c == '.')) break;
            ++pos_;
        }
        return std::string(s_.substr(start, pos_ - start));
    }
    std::string op() {
        skipSpace();
        // At the end of the text pos_ equals the size, where substr gives an empty view instead of
        // throwing. The two-character operators go first, or "==" would be taken as "=" and leave
        // a stray "=" before the value.
        if (s_.substr(pos_, 2) == "==" || s_.substr(pos_, 2) == "!=") {
            pos_ += 2;
            return std::string(s_.substr(pos_ - 2, 2));
        }
        if (pos_ < s_.size() && s_[pos_] == '=') {
            ++pos_;
            return "=";
        }
        return word();
    }
    std::optional<ns::Value> value(std::string& error) {
        skipSpace();
        if (pos_ >= s_.size()) {
            error = "a value is missing";
            return std::nullopt;
        }
        if (s_[pos_] == '%') {
            const std::string_view rest = s_.substr(pos_);
            size_t length = 0;
            if (rest.starts_with("%@") || rest.starts_with("%d") || rest.starts_with("%f"))
                length = 2;
            else if (rest.starts_with("%ld") || rest.starts_with("%lu"))
                length = 3;
            else if (rest.starts_with("%lld"))
                length = 4;
            if (length == 0) {
                error = "unknown argument " + std::string(rest.substr(0, 3));
                return std::nullopt;
            }
            pos_ += length;
            if (nextArg_ >= args_.size()) {
                error = "too few arguments";
                return std::nullopt;
            }
            // The specifier only decides how many characters are skipped. The argument is handed
            // on with the type it already has, and placeholders use up arguments from left to
            // right.
            return args_[nextArg_++];
        }
        if (s_[pos_] == '"' || s_[pos_] == '\'') {
            const char quote = s_[pos_++];
            std::string text;
            while (pos_ < s_.size() && s_[pos_] != quote) {
                // A backslash is dropped here and the next character kept, so a quoted LIKE
                // pattern loses one level of escaping: \\* in the quotes arrives as \*, a literal
                // star, while \* arrives as a plain wildcard. Arguments do not pass through this
                // step.
                if (s_[pos_] == '\\' && pos_ + 1 < s_.size()) ++pos_;
                text += s_[pos_++];
            }
            if (pos_ >= s_.size()) {
                error = "a quoted text is not closed";
                return std::nullopt;
            }
            ++pos_;
            return ns::Value(text);
        }
        const size_t start = pos_;
        while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '-' ||
                                    s_[pos_] == '.' || s_[pos_] == '+' || s_[pos_] == 'e' || s_[pos_] == 'E'))
            ++pos_;
        const std::string_view number = s_.substr(start, pos_ - start);
        if (number.empty()) {
            error = "a value is missing";
            return std::nullopt;
        }
        // Without a point or exponent the number stays an integer. One too large for 64 bits, such
        // as 9223372036854775808, fails here and is read as a double below.
        if (number.find_first_of(".eE") == std::string_view::npos) {
            std::int64_t i = 0;
            if (std::from_chars(number.data(), number.data() + number.size(), i).ec == std::errc{}) return ns::Value(i);
        }
        double d = 0;
        if (std::from_chars(number.data(), number.data() + number.size(), d).ec == std::errc{}) return ns::Value(d);
        error = "unreadable number " + std::string(number);
        return std::nullopt;
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
    const std::vector<ns::Value>& args_;
    size_t nextArg_ = 0;
};

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A text equals only another text, so "5" and 5 differ. Whole numbers are compared as integers
// because doubles would merge large neighbours such as 9007199254740992 and 9007199254740993; if
// either side is a real, both are compared as doubles.
bool equalValues(const ns::Value& stored, const ns::Value& given) {
    if (stored.isString() || given.isString()) return stored.isString() && given.isString() && stored == given;
    if (stored.isNumber() && given.isNumber()) {
        if ((stored.isInteger() || stored.isBool()) && (given.isInteger() || given.isBool()))
            return stored.integerValue() == given.integerValue();
        return stored.doubleValue() == given.doubleValue();
    }
    return stored == given;
}

} // namespace

std::optional<Predicate> Predicate::predicateWithFormat(std::string_view format, const std::vector<ns::Value>& arguments,
                                                        std::string* error) {
    Reader r(format, arguments);
    Predicate p;
    std::string why;
    auto fail = [&](std::string text) -> std::optional<Predicate> {
        if (error) *error = "cannot read the predicate \"" + std::string(format) + "\": " + text;
        return std::nullopt;
    };
    // Each pass reads one comparison and then either the end or a joiner. An empty format, or one
    // that ends in AND, fails at the key, so a parsed predicate has at least one comparison.
    for (;;) {
        Comparison c;
        c.key = r.word();
        if (c.key.empty()) return fail("a key is missing");
        const std::string op = upper(r.op());
        if (op == "LIKE")
            c.op = Op::Like;
        else if (op == "=" || op == "==")
            c.op = Op::Equal;
        else if (op == "!=")
            c.op = Op::NotEqual;
        else
            return fail("unknown operator \"" + op + "\"");
        auto v = r.value(why);
        if (!v) return fail(why);
        // evaluateWithObject dereferences this value as text without checking, so the type must be
        // settled here.
        if (c.op == Op::Like && !v->isString()) return fail("LIKE needs a text");
        c.value = std::move(*v);
        p.comparisons_.push_back(std::move(c));
        if (r.atEnd()) break;
        const std::string joiner = upper(r.word());
        if (joiner != "AND" && joiner != "&&") return fail("only AND joins comparisons");
    }
    return p;
}

bool Predicate::evaluateWithObject(const ManagedObject& object) const {
    for (const auto& c : comparisons_) {
        const auto stored = object.valueForKey(c.key);
        // This comes before the operator is looked at, so a nil attribute fails != as well.
        if (!stored) return false;
        switch (c.op) {
        case Op::Like:
            if (!stored->isString() || !matchesLike(*stored->asString(), *c.value.asString())) return false;
            break;
        case Op::Equal:
            if (!equalValues(*stored, c.value)) return false;
            break;
        case Op::NotEqual:
            if (equalValues(*stored, c.value)) return false;
            break;
        }
    }
    return true;
}

std::string Predicate::escapedForLike(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '*' || c == '?' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Iterative glob match with one backtracking point for the last star, so a
// long text with many stars stays linear in practice and never recurses.
bool Predicate::matchesLike(std::string_view text, std::string_view pattern) {
    size_t t = 0, p = 0;
    size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const char pc = pattern[p];
            if (pc == '*') {
                // Remember the star and let it cover nothing at first. A later star replaces it,
                // since whatever an earlier one could still absorb the later one can absorb as
                // well.
                starP = p++;
                starT = t;
                continue;
            }
            if (pc == '?') {
                // One character, however many bytes it takes.
                ++p;
                t = ns::nextCharacterIndex(text, t);
                continue;
            }
            // A backslash that ends the pattern has nothing to escape and falls to the branch
            // below, where it matches a backslash.
            if (pc == '\\' && p + 1 < pattern.size()) {
                if (pattern[p + 1] == text[t]) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (pc == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starP == std::string_view::npos) return false;
        // On a mismatch the last star takes one more byte and the pattern resumes just after it.
        // With text aab and pattern *ab, the star first covers nothing, b fails against the second
        // a, then the star covers one a and ab matches.
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Once the text is used up, only stars may remain: ab matches ab* but not ab?.
    return p == pattern.size();
}

} // namespace cd
