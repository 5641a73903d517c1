#pragma once
// The Accessibility interface: elements of other applications, their
// attributes by the platform's names ("AXPosition", "AXSize", "AXWindows",
// "AXFocusedWindow" ...), the settable test, actions ("AXRaise", "AXPress"),
// the hit test, messaging time-outs and the trust check.
//
// Every call is answered by the system behind the backend (Backend.h) and
// logged there. Without the user's trust every request fails with apiDisabled. A
// request to an application waits for its answer on the virtual clock, at
// most for the time-out in force (the element's own, else the one set on the
// system-wide element, else the system's 6 s), and then fails with
// cannotComplete. A position or size request that timed out still reaches
// the application, which applies it when it gets to it.

#include "platform/accessibility/Element.h"
#include "platform/accessibility/Error.h"
#include "platform/accessibility/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace ax {

Element systemWide();
// Whether or not such a process runs; requests then tell.
Element application(Pid pid);

Result<Value> copyAttributeValue(const Element& element, std::string_view attribute);
Result<std::vector<std::string>> copyAttributeNames(const Element& element);
Result<bool> isAttributeSettable(const Element& element, std::string_view attribute);
Error setAttributeValue(const Element& element, std::string_view attribute, const Value& value);

Result<std::vector<std::string>> copyActionNames(const Element& element);
Error performAction(const Element& element, std::string_view action);

// The element at a global point, among the windows of the given application
// or, for the system-wide element, of every application.
Result<Element> copyElementAtPosition(const Element& root, float x, float y);

// 0 restores the default; on the system-wide element it sets the time-out
// of every element that has none of its own.
Error setMessagingTimeout(const Element& element, float seconds);
// The process of an element, known without asking it.
Result<Pid> getPid(const Element& element);

bool isProcessTrusted();
// With prompt, an untrusted process asks the user (the desktop counts it).
bool isProcessTrustedWithOptions(bool prompt);
// The legacy "access for assistive devices" switch.
bool apiEnabled();

} // namespace ax
