/*
 * Turns window layouts into JSON text and back, with strict shape checks on the way in, so a
 * layout is read whole or refused with a reason.
 */
#include "engine/StoredWindowLayout.h"

#include "platform/foundation/Json.h"


namespace engine {

std::string windowLayoutJSONText(const std::vector<LayoutDescription>& layout) {
    ns::Array array;
    array.reserve(layout.size());
    for (const LayoutDescription& d : layout) {
        ns::Dictionary dict;
        for (const auto& [key, value] : d) dict.emplace(key, ns::Value(value));
        array.emplace_back(std::move(dict));
    }
    auto text = ns::JSONSerialization::dataWithJSONObject(ns::Value(std::move(array)));
    // If serializing fails the result is an empty array, which reads back as a layout without
    // windows.
    return text ? *text : "[]";
}

// The first entry of the wrong shape rejects the whole text. "[]" is valid and gives an empty
// layout, which differs from no layout. Window numbers in the errors count from 0.
ParsedWindowLayout windowLayoutFromJSONText(std::string_view text) {
    const auto parsed = ns::JSONSerialization::JSONObjectWithData(text);
    if (!parsed) return {std::nullopt, "not JSON (" + parsed.error + ")"};
    const ns::Array* array = parsed->asArray();
    if (!array) return {std::nullopt, "not an array of windows"};
    std::vector<LayoutDescription> layout;
    for (std::size_t i = 0; i < array->size(); ++i) {
        const ns::Dictionary* dict = (*array)[i].asDictionary();
        if (!dict) return {std::nullopt, "window " + std::to_string(i) + " is not a dictionary"};
        LayoutDescription d;
        for (const auto& [key, value] : *dict) {
            const std::string* s = value.asString();
            if (!s) return {std::nullopt, "window " + std::to_string(i) + " has a value \"" + key + "\" that is not a text"};
            d.emplace(key, *s);
        }
        layout.push_back(std::move(d));
    }
    return {std::move(layout), {}};
}

} // namespace engine
