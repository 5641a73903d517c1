// The dictionary-driven move and resize: a window, a target screen and an
// area chosen by settings keys, the frame worked out by CustomMoveFrame and
// handed to the explicit-rectangle placement.

#include "engine/CustomMoveFrame.h"
#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "platform/appkit/Screen.h"

// Moves and resizes one or more windows as a settings dictionary describes. The settings select
// the window and the target screen, the window's own and the target area are worked out in flipped
// coordinates, and customMoveFrame turns them into the rectangle that is placed.
void KDMacWinHandler::customMoveAndResize(const ns::Dictionary& dictionary) {
    customMoveAndResize_useWindow(dictionary, std::nullopt);
}

void KDMacWinHandler::customMoveAndResize_useWindow(const ns::Dictionary& dictionary,
                                                    const std::optional<ax::Element>& givenWindow) {
    const engine::CustomMoveSettings s = engine::customMoveSettingsFrom(dictionary);
    if (!givenWindow && s.window == engine::kCustomMoveWindowsWithTitle) {
        // Each match comes back with a window given, so the call does not expand the title again.
        for (const ax::Element& w : getAllWindowsWithTitle(s.titleToMatch)) customMoveAndResize_useWindow(dictionary, w);
        return;
    }
    std::optional<ax::Element> window = givenWindow;
    // Any setting other than the focused window means the one under the pointer.
    if (!window)
        window = s.window == engine::kCustomMoveFocusedWindow ? activeWindow()
                                                              : getWindowAtPosition(KDApiAccess::mousePosition());
    if (!window) return;

    const ns::Rect frame = KDApiAccess::frameForAXUIElement(window);
    const auto own = screenWithWindowRect(frame);
    std::optional<ns::Screen> target;
    if (s.screensToMove == engine::kCustomMoveScreenUnderPointer) {
        target = screenWithMouseCursor();
    } else if (s.screensToMove == engine::kCustomMoveSpecificScreen) {
        // Screens are matched by exact frame. If none matches, for instance after a display was
        // unplugged, the window's own screen is used below.
        const ns::Rect wanted = ns::rectFromString(s.specificScreenFrame);
        for (const ns::Screen& screen : ns::Screen::screens())
            if (screen.frame() == wanted) target = screen;
    } else {
        target = findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
            s.direction, s.screensToMove, frame, s.originDisplay, ns::Rect{});
    }
    if (!target) target = own;
    if (!target) return;

    // The area in screen coordinates, then flipped to global ones.
    auto areaOf = [&](const std::optional<ns::Screen>& screen) {
        // The window may lie on no screen while a target exists; its own area is then an empty
        // rectangle.
        if (!screen) return ns::Rect{};
        ns::Rect area = screen->frame();
        if (s.useVisibleFrame) {
            area = getReallyVisibleFrameForScreen_careForStageManager(screen, s.careForStageManager);
        } else if (s.careForStageManager) {
            // Moving the left edge and narrowing by the same amount keeps the right edge: a strip
            // of 80 turns 0 to 1920 into 80 to 1920.
            const double strip = stageManagerLeftGapForScreen(screen);
            area.origin.x += strip;
            area.size.width -= strip;
        }
        return flippedScreenBounds(area);
    };
    const ns::Rect placed = engine::customMoveFrame(s, frame, areaOf(own), areaOf(target), KDApiAccess::mousePosition());
    setSpecificRect_forWindow_withScreenFrame_onScreen_useActiveWindow(placed, window, target->frame(), target, false);
}
