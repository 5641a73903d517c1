#pragma once
// Formatters: how a text field turns its text into a value and back, and
// which partial texts it lets the user type. A text the formatter refuses
// beeps and is not taken.

#include "platform/appkit/ObjectValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace ns {

class Formatter {
public:
    virtual ~Formatter() = default;
    virtual std::string stringForObjectValue(const ObjectValue& value) const = 0;
    // The value of a finished text; none when the text is not valid.
    virtual std::optional<ObjectValue> objectValueForString(std::string_view text) const = 0;
    // Whether the text may stand while the user is still typing.
    virtual bool isPartialStringValid(std::string_view) const { return true; }
};

// Numbers as plain decimal text, with optional limits: whole numbers only
// unless floats are allowed. An empty text is nil.
class NumberFormatter final : public Formatter {
public:
    std::string stringForObjectValue(const ObjectValue& value) const override;
    std::optional<ObjectValue> objectValueForString(std::string_view text) const override;
    bool isPartialStringValid(std::string_view text) const override;

    bool allowsFloats() const { return allowsFloats_; }
    void setAllowsFloats(bool on) { allowsFloats_ = on; }
    const std::optional<double>& minimum() const { return minimum_; }
    void setMinimum(std::optional<double> v) { minimum_ = v; }
    const std::optional<double>& maximum() const { return maximum_; }
    void setMaximum(std::optional<double> v) { maximum_ = v; }

private:
    bool allowsFloats_ = false;
    std::optional<double> minimum_;
    std::optional<double> maximum_;
};

} // namespace ns
