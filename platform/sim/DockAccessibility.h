#pragma once
#include "SimulatorOnly.h"
// What the Dock process answers to Accessibility requests: its application
// element has one child, the Dock's list, whose children are the Dock's
// items. The list and the items are Item elements of the Dock process; their
// part handle is kDockListHandle for the list and kDockListHandle + 1 + i
// for item i.

#include "platform/accessibility/Backend.h"
#include "platform/sim/Desktop.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim::dock {

inline constexpr ax::PartHandle kDockListHandle = 1;

// Whether the application is the Dock process.
bool isDockProcess(const Desktop& desktop, ax::Pid pid);
// The application element's children: the list.
std::vector<ax::Element> applicationChildren(ax::Pid dockPid);

ax::Error check(const Desktop& desktop, const ax::ElementRef& ref);
std::vector<std::string> attributeNames(const Desktop& desktop, const ax::ElementRef& ref);
ax::Result<ax::Value> attributeValue(const Desktop& desktop, const ax::ElementRef& ref, std::string_view attribute);
std::vector<std::string> actionNames(const Desktop& desktop, const ax::ElementRef& ref);
ax::Error perform(Desktop& desktop, const ax::ElementRef& ref, std::string_view action);

} // namespace sim::dock
