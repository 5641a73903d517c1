/*
 * Reads a typed value back out of the variant and renders it as text for traces. The getters share
 * one lookup that never converts between types. description() branches on type(), so each getter
 * it dereferences is the one that matches the held alternative.
 */
#include "platform/accessibility/Value.h"

namespace ax {

namespace {

// get_if gives null for another alternative instead of throwing, which becomes nullopt here.
// Value(1) is stored as a double, so asNumber() answers 1.0 while asBool() answers nullopt.
template <class T, class V>
std::optional<T> valueAs(const V& v) {
    if (const T* p = std::get_if<T>(&v)) return *p;
    return std::nullopt;
}

} // namespace

std::optional<bool> Value::asBool() const { return valueAs<bool>(v_); }
std::optional<double> Value::asNumber() const { return valueAs<double>(v_); }
std::optional<std::string> Value::asString() const { return valueAs<std::string>(v_); }
std::optional<ns::Point> Value::asPoint() const { return valueAs<ns::Point>(v_); }
std::optional<ns::Size> Value::asSize() const { return valueAs<ns::Size>(v_); }
std::optional<ns::Rect> Value::asRect() const { return valueAs<ns::Rect>(v_); }
std::optional<ax::Element> Value::asElement() const { return valueAs<ax::Element>(v_); }
std::optional<std::vector<ax::Element>> Value::asElements() const { return valueAs<std::vector<ax::Element>>(v_); }
std::optional<ax::URL> Value::asURL() const { return valueAs<ax::URL>(v_); }

std::string Value::description() const {
    // type() is the variant's index cast to Type, so the enumerators and the variant's
    // alternatives must keep the same order: index 3 is Point in both.
    switch (type()) {
    case Type::Boolean: return *asBool() ? "true" : "false";
    case Type::Number: return ns::formatNumber(*asNumber());
    case Type::String: {
        // Built by appending: g++ 12 warns falsely about literal + temporary.
        std::string text = "\"";
        text += std::get<std::string>(v_);
        text += '"';
        return text;
    }
    case Type::Point: return ns::stringFromPoint(*asPoint());
    case Type::Size: return ns::stringFromSize(*asSize());
    case Type::Rect: return ns::stringFromRect(*asRect());
    case Type::Element: return asElement()->description();
    case Type::ElementArray: {
        std::string text = "[";
        for (const auto& e : std::get<std::vector<ax::Element>>(v_)) {
            // A size above 1 means text already follows the bracket; an empty array gives "[]".
            if (text.size() > 1) text += ", ";
            text += e.description();
        }
        return text + "]";
    }
    case Type::URL: return asURL()->text;
    }
    return {};
}

} // namespace ax
