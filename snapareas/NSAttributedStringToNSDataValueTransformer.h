#pragma once
// The value transformer of a Snap Area's label, known by its class name:
// label data (the typed-stream archive) to the attributed string and back.

#include "platform/appkit/AttributedString.h"
#include "platform/foundation/PropertyList.h"

#include <optional>

class NSAttributedStringToNSDataValueTransformer {
public:
    static constexpr const char* kName = "NSAttributedStringToNSDataValueTransformer";

    static bool allowsReverseTransformation() { return true; }
    // Nil gives nil, and so does data that does not decode.
    std::optional<ns::AttributedString> transformedValue(const std::optional<ns::Data>& value) const;
    std::optional<ns::Data> reverseTransformedValue(const std::optional<ns::AttributedString>& value) const;
};
