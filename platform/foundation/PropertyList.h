#pragma once
// Property-list values: what user defaults, archives and JSON carry.
//
// A real number remembers whether it was stored in single or double
// precision. Settings written as floats are read back by some code with
// doubleValue() and by other code with floatValue(), and the two must see the
// same numbers they would see on the platform (a stored 0.26f reads as
// 0.25999999046325684 through doubleValue()). Widening early would lose that.
//
// Equality is exact: the kind and the value must both match, so a float
// never equals the double it widens to. That is what round-trip tests need.

#include "platform/foundation/Clock.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace ns {

class Value;

using Data = std::vector<std::uint8_t>;
using Array = std::vector<Value>;
// Transparent comparison lets lookups take a string_view without a copy.
using Dictionary = std::map<std::string, Value, std::less<>>;

struct Date {
    AbsoluteTime secondsSinceReferenceDate = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

// A parse or conversion result: a value, or the reason there is none.
template <class T>
struct Parsed {
    std::optional<T> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    const T* operator->() const { return &*value; }

    static Parsed failure(std::string why) { return Parsed{std::nullopt, std::move(why)}; }
};

class Value {
public:
    enum class Type { Boolean, Integer, Float, Double, String, Data, Date, Array, Dictionary };

    // A default value is the integer 0, so that containers can hold values
    // before they are assigned.
    Value() : v_(std::int64_t{0}) {}
    Value(bool b) : v_(b) {}
    // Unsigned numbers beyond the 64-bit signed range clamp to its maximum.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T i) : v_(toInteger(i)) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(d) {}
    // Without these a string literal would become a boolean.
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(ns::Data d) : v_(std::move(d)) {}
    Value(ns::Date d) : v_(d) {}
    Value(ns::Array a) : v_(std::move(a)) {}
    Value(ns::Dictionary d) : v_(std::move(d)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isBool() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isFloat() const { return type() == Type::Float; }
    bool isDouble() const { return type() == Type::Double; }
    bool isReal() const { return isFloat() || isDouble(); }
    // Booleans are numbers too, as on the platform.
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Exact access: null when the value is of another kind.
    const std::string* asString() const { return std::get_if<std::string>(&v_); }
    const ns::Data* asData() const { return std::get_if<ns::Data>(&v_); }
    const ns::Date* asDate() const { return std::get_if<ns::Date>(&v_); }
    const ns::Array* asArray() const { return std::get_if<ns::Array>(&v_); }
    ns::Array* asArray() { return std::get_if<ns::Array>(&v_); }
    const ns::Dictionary* asDictionary() const { return std::get_if<ns::Dictionary>(&v_); }
    ns::Dictionary* asDictionary() { return std::get_if<ns::Dictionary>(&v_); }

    // Coercing reads, as the platform's number and string accessors answer.
    // Numbers convert among themselves (reals truncate toward zero and clamp
    // to the integer range); strings are read from their leading number text
    // ("YES"/"true" are also true); anything else reads as NO or 0.
    bool boolValue() const;
    std::int64_t integerValue() const;
    double doubleValue() const;
    float floatValue() const;
    // A string, or a number's text (booleans "1"/"0", reals in their shortest
    // form at their own precision); nullopt for the other kinds.
    std::optional<std::string> stringValue() const;

    // Member of a dictionary value, or null.
    const Value* find(std::string_view key) const;

    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

private:
    template <class T>
    static std::int64_t toInteger(T i) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
            return static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(kMax) ? kMax
                                                                                  : static_cast<std::int64_t>(i);
        } else {
            return static_cast<std::int64_t>(i);
        }
    }

    std::variant<bool, std::int64_t, float, double, std::string, ns::Data, ns::Date, ns::Array,
                 ns::Dictionary>
        v_;
};

const char* typeName(Value::Type t);

// Shortest decimal text that reads back to the same number, at that number's
// own precision, never touching the locale.
std::string formatFloat(float f);
std::string formatDouble(double d);

// XML property-list text. Reals carry precision="single" when they are
// floats; data is base64; dates are seconds since the reference date; strings
// that XML cannot carry verbatim (control characters) are base64 as well.
std::string xmlFromValue(const Value& v);

struct PlistLimits {
    size_t maxBytes = 64u << 20;
    int maxDepth = 256;
};
// Never throws: bad text, a wrong structure or exceeded limits give an error.
// Elements nested deeper than the limit are refused before the text is read
// into memory.
Parsed<Value> valueFromXML(std::string_view text, const PlistLimits& limits = {});

// A dictionary read member by member: a member whose value cannot be read
// (an integer beyond the 64-bit range, bad base64, a bad date) is left out and named
// in `skipped`, and the others are kept. A value is read whole or not at
// all, since part of a record could mean something else (a shortcut without
// its key code). The text as a whole must still parse, with a dictionary at
// the top.
struct SkippedMember {
    std::string key;
    std::string error;
};
struct PartialDictionary {
    Dictionary values;
    std::vector<SkippedMember> skipped;
};
Parsed<PartialDictionary> dictionaryFromXMLSkippingBadValues(std::string_view text, const PlistLimits& limits = {});

} // namespace ns
