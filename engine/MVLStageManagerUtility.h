#pragma once
// Stage Manager as the window engine sees it: whether it is on and whether
// it hides its strip, read from the window manager's own settings and kept
// for 5 s, since the drag decision asks several times per pointer move.
// Besides, the stages of a screen as the window list shows them, and
// switching between them, which the menus of the stages use.
//
// A stage in the strip shows one small icon window per application, owned
// by the window manager and named "App Icon Window", over the thumbnails of
// the stage's windows. Icons side by side (overlapping vertically) belong to
// one stage; a stage's windows are the other owners' windows under its
// icons. Stages are numbered from the bottom of the strip, 1 first.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MVLStageManagerUtility {
public:
    MVLStageManagerUtility() = delete;

    static bool stageManagerEnabled();
    static bool stageManagerEnabledButHiding();

    // One stage of a screen.
    struct Stage {
        int number = 0;
        ns::Rect thumbnail;                 // its icons together, global
        std::vector<std::int64_t> windowIDs; // front to back
        std::vector<std::string> windowTitles;
        std::vector<std::string> apps;      // owner names, each once
        std::optional<int> firstWindowOwner; // process of the first window
    };
    // What a stage menu item carries.
    struct StageMenuItem {
        std::string title;       // the stage's applications joined by " & "
        std::optional<std::string> iconPath; // bundle of the first window's application
        int representedObject = 0;            // the stage number
    };

    // Switching the strip's hiding, and the stages of each screen.
    static void toggleRecentApps();
    // Per screen (keyed by the text form of its frame) the stages' thumbnails
    // and windows; none while Stage Manager is off. The flag also logs them.
    static std::optional<ns::Dictionary> observeStageManager();
    static std::optional<ns::Dictionary> observeStageManager(bool logStages);
    static std::vector<StageMenuItem> showStageContextMenu();
    static void activateStageFromMenu(const StageMenuItem& item);
    static void cycle();
    static void cycleBackward();
    static std::string currentWindowsOnStages();
    static std::string currentAppsOnStages();
    static void activateStageWithNumber(int number);
    static void activateStageWithNumber_countFromTop(int number, bool countFromTop);
    static void activateStageWithApps_andWindows(const std::string& apps, const std::string& windows);

    // The stages of a screen, given by its frame in global coordinates.
    static std::vector<Stage> stagesOnScreen(const ns::Rect& screenGlobal);
    // The stages of the screen under the pointer.
    static std::vector<Stage> stagesOnPointerScreen();

    // Forgets the cached answers, the stage counter and the last activation:
    // the next question is asked of the system again.
    static void forgetAnswers();
};
