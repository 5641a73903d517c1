#pragma once
// What the Accessibility requests need from the system behind them: this
// process's permission and the applications' answers to each request. The
// requests in Accessibility.h add the trust check, the choice of time-out
// and the request log on top.
//
// Element references are the backend's to interpret: the part handle of a
// window element means whatever the backend gave it when it handed the
// reference out (0 always stands for the window itself).

#include "platform/accessibility/Element.h"
#include "platform/accessibility/Error.h"
#include "platform/accessibility/Value.h"
#include "platform/foundation/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ax {

class Backend {
public:
    virtual ~Backend() = default;

    // ----------------------------------------------------------- permission
    virtual bool processTrusted() const = 0;
    // The system shows its prompt to grant the permission.
    virtual void notePrompt() = 0;
    // The legacy "access for assistive devices" switch.
    virtual bool apiEnabled() const = 0;

    // ------------------------------------------------------------ messaging
    // The time-out set on the system-wide element; 0: the system's default.
    virtual double systemMessagingTimeout() const = 0;
    virtual void setSystemMessagingTimeout(double seconds) = 0;
    // Every request, as the system's request log has it ("get AXTitle app#412").
    virtual void recordRequest(std::string entry) = 0;

    // ------------------------------------------------------------- elements
    // The name of a part of a window in descriptions ("closeButton"); empty
    // for the window itself.
    virtual std::string partName(PartHandle part) const = 0;
    // success while the target exists; invalidUIElement for a closed window
    // or a part it lacks, cannotComplete for a process that does not run.
    virtual Error check(const ElementRef& ref) const = 0;

    // ------------------------------------------------------------- requests
    // Each request is answered by the application that owns the element
    // within the time-out given: cannotComplete when it did not answer in
    // time, and what check answers when the element went away meanwhile.
    // The system-wide element answers itself, save what it asks of the
    // frontmost application (its focused element, and what is set or done
    // to it). An attribute or action the element lacks answers
    // attributeUnsupported or actionUnsupported.
    virtual Result<std::vector<std::string>> attributeNames(const ElementRef& ref, double timeout) = 0;
    virtual Result<Value> attributeValue(const ElementRef& ref, std::string_view attribute, double timeout) = 0;
    virtual Result<bool> isSettable(const ElementRef& ref, std::string_view attribute, double timeout) = 0;
    // An application too slow to answer a position or size request in time
    // may still apply it once it gets to it.
    virtual Error setAttribute(const ElementRef& ref, std::string_view attribute, const Value& value,
                               double timeout) = 0;
    virtual Result<std::vector<std::string>> actionNames(const ElementRef& ref, double timeout) = 0;
    virtual Error perform(const ElementRef& ref, std::string_view action, double timeout) = 0;
    // The element at a global point, among one application's windows or
    // all, as the application showing the point answers it; noValue where
    // no window is, or the element went away while waiting.
    virtual Result<ElementRef> hitTest(ns::Point global, std::optional<Pid> only, double timeout) = 0;
};

// The installed backend; stops the process with a message when there is none.
Backend& backend();
// Null uninstalls.
void installBackend(Backend* backend);

} // namespace ax
