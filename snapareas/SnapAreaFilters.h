#pragma once
// Which stored Snap Areas a display offers to the window being dragged: the
// window's title, the frontmost application and the modifier keys held.

#include "platform/quartz/Event.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLNDragPoint;

namespace snapareas {

// An area with a title filter is offered while the dragged window's title
// contains it, without regard to case in any script; a window without a
// title passes.
bool titlePasses(const std::optional<std::string>& filter, const std::optional<std::string>& windowTitle);

// An area limited to applications is offered while one of their paths is the
// frontmost application's, compared exactly; no limit lets every one pass.
bool applicationPasses(const std::vector<std::optional<std::string>>& applicationPaths,
                       const std::optional<std::string>& frontmostPath);

struct ModifierNeeds {
    bool shift = false;
    bool fn = false;
    bool cmd = false;
    bool ctrl = false;
    bool alt = false;

    bool any() const { return shift || fn || cmd || ctrl || alt; }
    static ModifierNeeds of(const QLNDragPoint& area);
};

// With any modifier needed, each of the five must be held exactly when it is
// needed: a key held but not needed fails as surely as a missing one.
bool modifiersPass(const ModifierNeeds& needs, cg::EventFlags held);

} // namespace snapareas
