/*
 * Finds the number of the window at a screen point, either the top one or the next one behind a
 * given window, and gives 0 when there is none.
 */
#include "platform/appkit/Window.h"

#include "platform/appkit/WindowServerBackend.h"

namespace ns {

std::int64_t Window::windowNumberAtPoint_belowWindowWithWindowNumber(Point screenPoint, std::int64_t below) {
    WindowServerBackend& server = windowServerBackend();
    // The server counts y downwards: on a primary display 1080 high, y 1000 becomes 80.
    const Point global{screenPoint.x, server.primaryDisplayHeight() - screenPoint.y};
    if (below == 0) {
        const auto n = server.topWindowAt(global);
        return n ? static_cast<std::int64_t>(*n) : 0;
    }
    // Windows up to and including the given one are skipped; a number missing from the list
    // therefore gives 0.
    bool behind = false;
    for (ServerWindowNumber n : server.orderedWindowNumbers()) {
        if (!behind) {
            behind = static_cast<std::int64_t>(n) == below;
            continue;
        }
        if (server.isWindowOnScreen(n) && pointInRect(global, server.windowFrame(n))) return n;
    }
    return 0;
}

} // namespace ns
