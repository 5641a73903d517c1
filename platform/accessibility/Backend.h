#pragma once
// What the Accessibility requests need from the system behind them: this
// process's permission, the applications that answer requests (and how long
// they take), and what each element shows. The requests in Accessibility.h
// add the trust check, the time-outs and the request log on top.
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
    virtual std::optional<Pid> frontmostApplication() const = 0;
    // One request to an application: waits its answer on the clock, at most
    // the time-out; false when it did not answer.
    virtual bool answerRequest(Pid pid, double timeout) = 0;
    // Seconds the application takes to answer; none for one that does not run.
    virtual std::optional<double> answerDelay(Pid pid) const = 0;
    // Every request, as the system's request log has it ("get AXTitle app#412").
    virtual void recordRequest(std::string entry) = 0;

    // ------------------------------------------------------------- elements
    // The name of a part of a window in descriptions ("closeButton"); empty
    // for the window itself.
    virtual std::string partName(PartHandle part) const = 0;
    // success while the target exists; invalidUIElement for a closed window
    // or a part it lacks, cannotComplete for a process that does not run.
    virtual Error check(const ElementRef& ref) const = 0;
    virtual std::vector<std::string> attributeNames(const ElementRef& ref) const = 0;
    virtual Result<Value> attributeValue(const ElementRef& ref, std::string_view attribute) const = 0;
    virtual bool isSettable(const ElementRef& ref, std::string_view attribute) const = 0;
    virtual Error setAttribute(const ElementRef& ref, std::string_view attribute, const Value& value) = 0;
    // A position or size request that the caller stopped waiting for; the
    // application applies it `late` seconds from now.
    virtual void deliverLateFrameRequest(const ElementRef& ref, std::string_view attribute, const Value& value,
                                         double late) = 0;
    virtual std::vector<std::string> actionNames(const ElementRef& ref) const = 0;
    virtual Error perform(const ElementRef& ref, std::string_view action) = 0;
    // The element at a global point, among one application's windows or all.
    virtual std::optional<ElementRef> hitTest(ns::Point global, std::optional<Pid> only) const = 0;
};

// The installed backend; stops the process with a message when there is none.
Backend& backend();
// Null uninstalls.
void installBackend(Backend* backend);

} // namespace ax
