#pragma once
// A desktop as a plain value: what a desktop file says, checked whole before
// anything is built from it. The built-in desktop is one of these too.

#include "platform/sim/Specs.h"

#include <optional>
#include <string>
#include <vector>

namespace quillane {

struct AppDescription {
    sim::AppSpec spec;
    std::vector<sim::WindowSpec> windows; // front to back
};

// A document one of the desktop's web servers answers with.
struct ServedDocumentDescription {
    std::string url;
    std::string text;
    double delay = 0;   // seconds the server takes
    bool fails = false; // the connection fails instead
};

struct DesktopDescription {
    std::vector<sim::DisplaySpec> displays; // the first is the primary
    std::optional<sim::DockSpec> dock;      // none: no Dock
    bool separateSpaces = true;
    std::string os = "14.0";
    // This program's bundle: identifier and version texts.
    std::string bundleIdentifier = "com.quillane.Quillane";
    std::string bundleVersion = "1.0";
    std::string bundleBuild = "1";
    bool accessibility = true;
    bool screenRecording = true;
    // Windows stand front to back in the order of the applications and then
    // of their windows; the frontmost application's front window is then
    // brought to the front.
    std::vector<AppDescription> apps;
    std::string frontmost; // an application's name; empty: the first
    // Applications on the disk that do not run.
    std::vector<sim::InstalledAppSpec> installed;
    // The desktop's network: whether it is up, and what its servers answer.
    bool networkOnline = true;
    std::vector<ServedDocumentDescription> documents;
};

} // namespace quillane
