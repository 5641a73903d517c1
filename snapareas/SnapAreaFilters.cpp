/*
 * Three independent tests decide from their arguments alone whether an area suits the dragged
 * window, the frontmost application and the held keys. Each lets everything pass when the area
 * sets no such condition.
 */
#include "snapareas/SnapAreaFilters.h"

#include "platform/foundation/TextSearch.h"
#include "snapareas/QLNDragPoint.h"

#include <algorithm>

namespace snapareas {

bool titlePasses(const std::optional<std::string>& filter, const std::optional<std::string>& windowTitle) {
    if (!filter || filter->empty() || !windowTitle) return true;
    return ns::containsIgnoringCase(*windowTitle, *filter);
}

bool applicationPasses(const std::vector<std::optional<std::string>>& applicationPaths,
                       const std::optional<std::string>& frontmostPath) {
    if (applicationPaths.empty()) return true;
    // Once a limit exists, an unknown frontmost application fails, whereas an unknown window title
    // passes above.
    if (!frontmostPath) return false;
    // An entry without a path matches nothing.
    return std::any_of(applicationPaths.begin(), applicationPaths.end(),
                       [&](const std::optional<std::string>& path) { return path && *path == *frontmostPath; });
}

ModifierNeeds ModifierNeeds::of(const QLNDragPoint& area) {
    // The values fill the struct by position, so their order must follow its fields; an unset need
    // counts as false.
    return {area.needsShift().value_or(false), area.needsFn().value_or(false), area.needsCmd().value_or(false),
            area.needsCtrl().value_or(false), area.needsAlt().value_or(false)};
}

bool modifiersPass(const ModifierNeeds& needs, cg::EventFlags held) {
    if (!needs.any()) return true;
    // Only these five bits are compared, so Caps Lock, for instance, changes nothing.
    auto matches = [held](bool needed, cg::EventFlags mask) { return needed == ((held & mask) != 0); };
    return matches(needs.ctrl, cg::kEventFlagMaskControl) && matches(needs.fn, cg::kEventFlagMaskSecondaryFn) &&
           matches(needs.alt, cg::kEventFlagMaskAlternate) && matches(needs.cmd, cg::kEventFlagMaskCommand) &&
           matches(needs.shift, cg::kEventFlagMaskShift);
}

} // namespace snapareas
