#pragma once
// Fetch predicates in the platform's format language, as far as the store's
// readers use it: comparisons joined by AND, where a comparison is
//     key LIKE value      the attribute's text matches the value taken as a
//                         pattern (* any run of characters, ? one character,
//                         \ takes the next character literally), with regard
//                         to case; the keyword in either case
//     key = value, key == value, key != value
// and a value is an argument (%@ any value, %d and %ld integers, %f a real)
// or a literal: a quoted text or a number. A nil attribute matches nothing.
//
// Text from outside (a display's name, say) that must match as it stands is
// passed through escapedForLike first, so that its * and ? are no wildcards.

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class ManagedObject;

class Predicate {
public:
    // None, with the reason in *error, for a format it cannot read or too
    // few arguments.
    static std::optional<Predicate> predicateWithFormat(std::string_view format, const std::vector<ns::Value>& arguments,
                                                        std::string* error = nullptr);

    bool evaluateWithObject(const ManagedObject& object) const;

    // The text with every pattern character made literal.
    static std::string escapedForLike(std::string_view text);
    // Whether the text matches the pattern, with regard to case.
    static bool matchesLike(std::string_view text, std::string_view pattern);

private:
    enum class Op { Like, Equal, NotEqual };
    struct Comparison {
        std::string key;
        Op op = Op::Equal;
        ns::Value value;
    };
    std::vector<Comparison> comparisons_; // all must hold
};

} // namespace cd
