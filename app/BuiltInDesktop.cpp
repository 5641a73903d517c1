/*
 * Fills a DesktopDescription in code, field by field, with no file parsing and so none of the
 * checks that a desktop file goes through. The values must therefore agree among themselves by
 * hand: ids, names and the order of windows are cross-referenced below.
 */
#include "app/BuiltInDesktop.h"

namespace quillane {

namespace {

sim::WindowSpec window(std::string title, ns::Rect frame) {
    sim::WindowSpec w;
    w.title = std::move(title);
    w.frame = frame;
    return w;
}

} // namespace

DesktopDescription builtInDesktop() {
    DesktopDescription d;
    sim::DisplaySpec main;
    // The Dock below names its display by this id, so the two must change together.
    main.id = 1;
    main.frame = {0, 0, 1440, 900};
    main.menuBarHeight = 25;
    main.name = "Built-in Display";
    main.uuid = "6A1F0C3E-52B4-4D9A-8E17-3B2C4D5E6F70";
    main.vendor = 4096;
    main.model = 40960;
    main.builtIn = true;
    main.main = true;
    main.scale = 2;
    d.displays.push_back(main);
    d.dock = sim::DockSpec{1, sim::DockSide::Bottom, 70, false};

    AppDescription editor;
    editor.spec.name = "Editor";
    editor.spec.bundleIdentifier = "com.example.editor";
    editor.spec.bundlePath = "/Applications/Editor.app";
    editor.spec.pid = 410;
    auto notes = window("Notes.txt", {100, 100, 800, 600});
    notes.document = "file:///Users/me/Documents/Notes.txt";
    notes.minSize = ns::Size{300, 200};
    auto draft = window("Draft.txt", {160, 160, 640, 480});
    draft.document = "file:///Users/me/Documents/Draft.txt";
    draft.minSize = ns::Size{300, 200};
    // Front to back, so notes stands in front of draft.
    editor.windows = {notes, draft};

    AppDescription terminal;
    terminal.spec.name = "Terminal";
    terminal.spec.bundleIdentifier = "com.example.terminal";
    terminal.spec.bundlePath = "/Applications/Utilities/Terminal.app";
    terminal.spec.pid = 420;
    // 80 × 24 cells of 7 × 14 points, with the title bar and margins.
    auto bash = window("bash", {760, 380, 570, 380});
    bash.minSize = ns::Size{200, 100};
    // 80 columns take 560 points and 24 rows 336, which leaves 10 and 44 points of the 570 × 380
    // frame for the rest.
    bash.sizeStep = ns::Size{7, 14};
    terminal.windows = {bash};

    d.apps = {editor, terminal};
    // Must equal the spec.name of one of the apps above.
    d.frontmost = "Editor";
    return d;
}

} // namespace quillane
