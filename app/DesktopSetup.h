#pragma once
// Builds a simulated desktop from a description and makes it current. The
// desktop is built whole first and installed only then, so the current one
// is never left half replaced.

#include "app/DesktopDescription.h"

#include <memory>

namespace sim {
class Desktop;
}

namespace quillane {

std::unique_ptr<sim::Desktop> buildDesktop(const DesktopDescription& description);
void installDesktop(const DesktopDescription& description);

} // namespace quillane
