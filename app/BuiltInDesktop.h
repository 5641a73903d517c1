#pragma once
// The desktop used when no desktop file is given: one 1440 × 900 display
// with a 25-point menu bar and a Dock at the bottom, an editor with two
// windows and a terminal that resizes in character cells.

#include "app/DesktopDescription.h"

namespace quillane {

DesktopDescription builtInDesktop();

} // namespace quillane
