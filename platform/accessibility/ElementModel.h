#pragma once
// What each kind of element shows: its attribute names and values, what can
// be set, its actions and the hit test, read from the simulated desktop.
// Internal to the Accessibility layer; the requests in Accessibility.h wrap
// these with trust, time-outs and the trace.

#include "platform/accessibility/Element.h"
#include "platform/accessibility/Error.h"
#include "platform/accessibility/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ax::model {

// success while the target exists; invalidUIElement for a closed window or
// a part it lacks, cannotComplete for a process that does not run.
Error check(const ElementRef& ref);

std::vector<std::string> attributeNames(const ElementRef& ref);
Result<Value> attributeValue(const ElementRef& ref, std::string_view attribute);
bool isSettable(const ElementRef& ref, std::string_view attribute);
Error setAttribute(const ElementRef& ref, std::string_view attribute, const Value& value);
// A position or size request that the caller stopped waiting for; the
// application applies it `late` seconds from now.
void deliverLateFrameRequest(const ElementRef& ref, std::string_view attribute, const Value& value, double late);

std::vector<std::string> actionNames(const ElementRef& ref);
Error perform(const ElementRef& ref, std::string_view action);

// The element at a global point, among one application's windows or all.
std::optional<ElementRef> hitTest(ns::Point global, std::optional<Pid> only);

} // namespace ax::model
