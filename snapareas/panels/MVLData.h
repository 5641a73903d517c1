#pragma once
// Whether the program is drawn in the dark appearance, as the editor's
// callouts choose their background by it.

#include <string_view>

namespace ns {
class View;
}

class MVLData {
public:
    // isDarkMode: with no view.
    static bool isDarkMode();
    // From macOS 10.14 on: the lower-cased name of the appearance contains
    // "dark". The view's appearance; without a view the main window's
    // content view's; without a main window the current one.
    static bool isDarkMode(const ns::View* view);
    // The rule on an appearance name, for the version given.
    static bool isDarkAppearanceName(std::string_view name, bool darkModeAvailable);
};
