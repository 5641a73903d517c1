#pragma once
// The platform's exception: raised by the framework for programming errors
// (a bad argument, a broken invariant) and caught only where the program
// chooses to catch it. Failures in normal operation never raise one.
//
// Any exception that nothing catches reaches the handler the program
// installed, which may log and tidy up; the platform's own handling (the
// process ending) follows once the handler returns.

#include <exception>
#include <string>

namespace ns {

class Exception : public std::exception {
public:
    Exception(std::string name, std::string reason) : name_(std::move(name)), reason_(std::move(reason)) {
        description_ = name_ + ": " + reason_;
    }

    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }
    // "<name>: <reason>", as log lines show it.
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    // Names the framework uses.
    static constexpr const char* kInternalInconsistency = "NSInternalInconsistencyException";
    static constexpr const char* kInvalidArgument = "NSInvalidArgumentException";
    static constexpr const char* kGeneric = "NSGenericException";

private:
    std::string name_;
    std::string reason_;
    std::string description_;
};

using UncaughtExceptionHandler = void (*)(const Exception&);

// One handler for the process; null removes it.
void setUncaughtExceptionHandler(UncaughtExceptionHandler handler);
UncaughtExceptionHandler uncaughtExceptionHandler();
// What the top level does with an exception nothing caught: the installed
// handler hears it (nothing happens without one).
void reportUncaughtException(const Exception& exception);

} // namespace ns
