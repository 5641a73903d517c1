#pragma once
// A value of an Accessibility attribute: boolean, number, string, a wrapped
// point, size or rectangle, an element, an array of elements, or a URL.

#include "platform/accessibility/Element.h"
#include "platform/foundation/Geometry.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ax {

struct URL {
    std::string text;
    friend bool operator==(const URL&, const URL&) = default;
};

class Value {
public:
    enum class Type { Boolean, Number, String, Point, Size, Rect, Element, ElementArray, URL };

    Value() : v_(false) {}
    Value(bool b) : v_(b) {}
    Value(int n) : v_(static_cast<double>(n)) {}
    Value(double n) : v_(n) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(ns::Point p) : v_(p) {}
    Value(ns::Size s) : v_(s) {}
    Value(ns::Rect r) : v_(r) {}
    Value(ax::Element e) : v_(std::move(e)) {}
    Value(std::vector<ax::Element> a) : v_(std::move(a)) {}
    Value(ax::URL u) : v_(std::move(u)) {}

    Type type() const { return static_cast<Type>(v_.index()); }

    // The value when it has that type (as the platform's value getters
    // answer false for another type).
    std::optional<bool> asBool() const;
    std::optional<double> asNumber() const;
    std::optional<std::string> asString() const;
    std::optional<ns::Point> asPoint() const;
    std::optional<ns::Size> asSize() const;
    std::optional<ns::Rect> asRect() const;
    std::optional<ax::Element> asElement() const;
    std::optional<std::vector<ax::Element>> asElements() const;
    std::optional<ax::URL> asURL() const;

    // Text for traces: "{800, 600}", "true", "\"Title\"" ...
    std::string description() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<bool, double, std::string, ns::Point, ns::Size, ns::Rect, ax::Element, std::vector<ax::Element>, ax::URL>
        v_;
};

} // namespace ax
