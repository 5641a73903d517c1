#pragma once
// JSON text and property-list values (window layouts are saved as JSON
// text). The mapping is the platform's: objects are dictionaries, arrays
// arrays, strings strings, true/false booleans, whole numbers integers and
// other numbers doubles. JSON has no data, dates or null in a property list,
// and no infinities or NaN: those are reported as errors, never thrown.

#include "platform/foundation/PropertyList.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace ns {

// A float is written with its own shortest decimals (0.26f as 0.26), not
// with the digits of its widened double.
Parsed<nlohmann::json> jsonFromValue(const Value& v);

struct JSONLimits {
    size_t maxBytes = 64u << 20;
    int maxDepth = 256;
};
Parsed<Value> valueFromJSON(const nlohmann::json& j, const JSONLimits& limits = {});

// JSON text into the library's value, refusing arrays and objects nested
// deeper than maxDepth while reading, before they take memory. Bad text,
// too deep a nesting and numbers beyond a double's range are errors, never
// thrown; the library's own tag ("[json.exception...] ") is left out.
Parsed<nlohmann::json> parseJSONText(std::string_view text, int maxDepth);

struct JSONWritingOptions {
    bool prettyPrinted = false; // indented by two spaces
};
struct JSONReadingOptions {
    bool allowFragments = false; // a top level that is not an array or a dictionary
};

class JSONSerialization {
public:
    using WritingOptions = JSONWritingOptions;
    using ReadingOptions = JSONReadingOptions;

    // The platform accepts only an array or a dictionary at the top.
    static bool isValidJSONObject(const Value& v);
    // UTF-8 JSON text; keys come out sorted.
    static Parsed<std::string> dataWithJSONObject(const Value& v, WritingOptions options = {});
    static Parsed<Value> JSONObjectWithData(std::string_view data, ReadingOptions options = {},
                                            const JSONLimits& limits = {});
};

} // namespace ns
