#pragma once
// Accessibility error codes, with the platform's numbers.

namespace ax {

enum class Error : int {
    success = 0,
    failure = -25200,
    illegalArgument = -25201,
    invalidUIElement = -25202,
    invalidUIElementObserver = -25203,
    cannotComplete = -25204,
    attributeUnsupported = -25205,
    actionUnsupported = -25206,
    notificationUnsupported = -25207,
    notImplemented = -25208,
    notificationAlreadyRegistered = -25209,
    notificationNotRegistered = -25210,
    apiDisabled = -25211,
    noValue = -25212,
    parameterizedAttributeUnsupported = -25213,
    notEnoughPrecision = -25214,
};

// "cannotComplete" and so on, for logs and traces.
const char* errorName(Error e);

// An answer with its error; the value is meaningful only on success.
template <class T>
struct Result {
    Error error = Error::success;
    T value{};
    bool ok() const { return error == Error::success; }
};

} // namespace ax
