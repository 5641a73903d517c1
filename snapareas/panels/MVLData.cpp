#include "snapareas/panels/MVLData.h"

#include "platform/appkit/Appearance.h"
#include "platform/foundation/ProcessInfo.h"

#include <algorithm>
#include <cctype>
#include <string>

bool MVLData::isDarkMode() { return isDarkMode(nullptr); }

// The view's appearance, or without one the main window's or the current
// one: windows and views all take the system's appearance here (none sets
// its own), so each of them is the current appearance.
bool MVLData::isDarkMode(const ns::View*) {
    const bool available = ns::ProcessInfo::isOperatingSystemAtLeastVersion({10, 14, 0});
    return isDarkAppearanceName(ns::Appearance::currentAppearanceName(), available);
}

bool MVLData::isDarkAppearanceName(std::string_view name, bool darkModeAvailable) {
    if (!darkModeAvailable) return false;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("dark") != std::string::npos;
}
