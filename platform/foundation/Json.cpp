/*
 * Converts between property-list values, the JSON library's tree and JSON text. Writing goes from
 * Value through toJSON to a tree and then to text; reading parses the text into a tree and
 * FromJSON turns that into a Value. Both converters recurse, carry a depth that starts at 1 and
 * stop at the first value they cannot represent. The library's exceptions are caught at the parse
 * and dump calls and become Parsed failures.
 */
#include "platform/foundation/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ns {

namespace {

using json = nlohmann::json;

// The double whose shortest text is the float's shortest text: 0.26f becomes
// 0.26, so JSON readers see the number the user typed.
double widenByText(float f) {
    std::string text = formatFloat(f);
    // Starts from the widened float because from_chars leaves d untouched when it cannot read the
    // text.
    double d = f;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

// The returned optional is the error, so nullopt means success. After an error, out may be only
// partly filled, and jsonFromValue discards it.
std::optional<std::string> toJSON(const Value& v, json& out, int depth) {
    // Bounds the recursion, and so the stack it uses; the limit is fixed here and separate from
    // JSONLimits.
    if (depth > 512) return std::string("value nested too deeply for JSON");
    switch (v.type()) {
    case Value::Type::Boolean: out = v.boolValue(); return std::nullopt;
    case Value::Type::Integer: out = v.integerValue(); return std::nullopt;
    case Value::Type::Float:
    case Value::Type::Double: {
        double d = v.isFloat() ? widenByText(v.floatValue()) : v.doubleValue();
        // Checked here because the library would otherwise write an infinity or NaN as null
        // without an error.
        if (!std::isfinite(d)) return "invalid number " + *v.stringValue() + " in JSON";
        out = d;
        return std::nullopt;
    }
    case Value::Type::String: out = *v.asString(); return std::nullopt;
    case Value::Type::Data:
    case Value::Type::Date: return std::string("JSON cannot hold a ") + typeName(v.type()) + " value";
    case Value::Type::Array: {
        out = json::array();
        for (const auto& item : *v.asArray()) {
            json j;
            if (auto err = toJSON(item, j, depth + 1)) return err;
            out.push_back(std::move(j));
        }
        return std::nullopt;
    }
    case Value::Type::Dictionary: {
        out = json::object();
        for (const auto& [key, item] : *v.asDictionary()) {
            json j;
            if (auto err = toJSON(item, j, depth + 1)) return err;
            out[key] = std::move(j);
        }
        return std::nullopt;
    }
    }
    return std::string("unknown value");
}

// State of one conversion: when convert returns nullopt, error says where and why. The limits are
// held by reference and must outlive the object.
class FromJSON {
public:
    explicit FromJSON(const JSONLimits& limits) : limits_(limits) {}

    std::optional<Value> convert(const json& j, const std::string& path, int depth) {
        // Scalars count as a level too: with maxDepth 2, [1] passes, but [[1]] fails at the
        // number, which stands at depth 3.
        if (depth > limits_.maxDepth) return fail(path, "nested deeper than " + std::to_string(limits_.maxDepth));
        switch (j.type()) {
        case json::value_t::boolean: return Value(j.get<bool>());
        case json::value_t::number_integer: return Value(j.get<std::int64_t>());
        case json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            // The parser stores non-negative whole numbers as unsigned, so ordinary positive
            // integers take this path. Above 9223372036854775807 the value becomes a double and
            // may lose digits: 18446744073709551615 turns into 18446744073709551616.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Value(static_cast<std::int64_t>(u));
            return Value(static_cast<double>(u));
        }
        case json::value_t::number_float: return Value(j.get<double>());
        case json::value_t::string: return Value(j.get<std::string>());
        case json::value_t::array: {
            Array items;
            items.reserve(j.size());
            size_t i = 0;
            for (const auto& item : j) {
                // The path grows on the way down, so an error names the exact place, for example
                // "$.frames[2].x".
                auto v = convert(item, path + "[" + std::to_string(i++) + "]", depth + 1);
                if (!v) return std::nullopt;
                items.push_back(std::move(*v));
            }
            return Value(std::move(items));
        }
        case json::value_t::object: {
            Dictionary dict;
            for (const auto& [key, item] : j.items()) {
                auto v = convert(item, path + "." + key, depth + 1);
                if (!v) return std::nullopt;
                dict.insert_or_assign(key, std::move(*v));
            }
            return Value(std::move(dict));
        }
        // A null anywhere fails the whole conversion; it is not skipped, so no key or array item
        // goes missing unnoticed.
        case json::value_t::null: return fail(path, "null has no property-list value");
        case json::value_t::binary: return fail(path, "binary values are not JSON text");
        case json::value_t::discarded: return fail(path, "discarded value");
        }
        return fail(path, "unknown JSON value");
    }

    std::string error;

private:
    // Records the reason and returns the empty optional, so that a case can report and leave in
    // one statement. Callers up the recursion pass the nullopt on without touching error, which
    // keeps the innermost path.
    std::optional<Value> fail(const std::string& path, const std::string& why) {
        error = (path.empty() ? std::string("$") : path) + ": " + why;
        return std::nullopt;
    }

    const JSONLimits& limits_;
};

// Thrown from the parser's callback to stop reading at once.
struct TooDeep {};

std::string withoutLibraryTag(std::string what) {
    // rfind with position 0 is a prefix test. "[json.exception.parse_error.101] parse error"
    // becomes "parse error", and text without the tag is returned unchanged.
    if (const auto close = what.find("] "); what.rfind("[json", 0) == 0 && close != std::string::npos)
        what.erase(0, close + 2);
    return what;
}

} // namespace

Parsed<json> parseJSONText(std::string_view text, int maxDepth) {
    using Result = Parsed<json>;
    const json::parser_callback_t limit = [maxDepth](int depth, json::parse_event_t event, json&) {
        // depth is the number of containers already open, 0 for the outermost. With maxDepth 2,
        // [[1]] is read and a third opening bracket throws.
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        // Returning false would make the parser drop the element from the result.
        return true;
    };
    // TooDeep does not derive from std::exception and needs its own handler; json::exception does,
    // so it must be caught before the general one.
    try {
        return Result{json::parse(text.begin(), text.end(), limit), {}};
    } catch (const TooDeep&) {
        return Result::failure("arrays and objects nested deeper than " + std::to_string(maxDepth));
    } catch (const json::exception& e) {
        return Result::failure(withoutLibraryTag(e.what()));
    } catch (const std::exception& e) {
        return Result::failure(std::string("cannot read JSON: ") + e.what());
    }
}

Parsed<json> jsonFromValue(const Value& v) {
    json out;
    if (auto err = toJSON(v, out, 1)) return Parsed<json>::failure(*err);
    return Parsed<json>{std::move(out), {}};
}

Parsed<Value> valueFromJSON(const json& j, const JSONLimits& limits) {
    FromJSON conv(limits);
    // "$" stands for the top-level value in error paths, which then continue with keys and
    // indexes.
    auto v = conv.convert(j, "$", 1);
    if (!v) return Parsed<Value>::failure(conv.error);
    return Parsed<Value>{std::move(v), {}};
}

bool JSONSerialization::isValidJSONObject(const Value& v) {
    // Runs the full conversion and throws the result away, so a check costs about as much as the
    // conversion itself.
    return (v.isArray() || v.isDictionary()) && jsonFromValue(v).value.has_value();
}

Parsed<std::string> JSONSerialization::dataWithJSONObject(const Value& v, WritingOptions options) {
    using Result = Parsed<std::string>;
    // Tested before converting, so a bare string or number gets this message whatever it holds.
    if (!v.isArray() && !v.isDictionary())
        return Result::failure(std::string("invalid top-level type (") + typeName(v.type()) + ") in JSON write");
    auto j = jsonFromValue(v);
    if (!j) return Result::failure(j.error);
    // dump throws on invalid UTF-8, and the handler turns that into a failure. An indent of -1
    // puts everything on one line.
    try {
        // Strict: a string that is not UTF-8 cannot be JSON text.
        return Result{j->dump(options.prettyPrinted ? 2 : -1, ' ', false, json::error_handler_t::strict), {}};
    } catch (const json::exception& e) {
        return Result::failure(e.what());
    }
}

Parsed<Value> JSONSerialization::JSONObjectWithData(std::string_view data, ReadingOptions options,
                                                    const JSONLimits& limits) {
    using Result = Parsed<Value>;
    // Refused by size before any parsing, so an oversized text costs no memory for a tree.
    if (data.size() > limits.maxBytes)
        return Result::failure("JSON text of " + std::to_string(data.size()) + " bytes exceeds the limit of " +
                               std::to_string(limits.maxBytes));
    auto parsed = parseJSONText(data, limits.maxDepth);
    if (!parsed) return Result::failure(parsed.error);
    const json& j = *parsed;
    // The parser accepts a bare value such as 3, so the rule about the top level has to be applied
    // to the parsed result.
    if (!options.allowFragments && !j.is_array() && !j.is_object())
        return Result::failure("JSON text did not start with array or object and option to allow fragments not set");
    return valueFromJSON(j, limits);
}

} // namespace ns
