/*
 * Checks how JSON text becomes the description of a simulated desktop, and how bad text is turned
 * down. Both entry points return a desktop or an error string; parseDesktopFile is handed the name
 * to put in messages, while loadDesktopFile reads a path and reports that. Tests assert the
 * desktop before they dereference it. Failure cases are built to hold a single fault, many of them
 * through withRoot, so the error that comes back can be tied to one key.
 */
#include "app/DesktopFile.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quillane;

namespace {

// Builds a desktop file from a valid base with one member replaced, so each
// case shows only the fault it is about.
std::string withRoot(const std::string& extra) {
    // The extra text is one or more members without a leading comma. For example "dock": {"size":
    // 0} gives {"displays": [...], "dock": {"size": 0}}; an empty string gives the base alone. The
    // base display has id 1, so a dock on display 3 refers to nothing.
    return R"({"displays": [{"id": 1, "frame": [0, 0, 1440, 900]}])" + (extra.empty() ? "" : ", " + extra) + "}";
}

TEST(DesktopFile, ReadsAFullDesktopWithDefaultsFilledIn) {
    // The first display and Terminal spell out many of their members, while the second display and
    // Text Edit leave several out, so given values and defaults are checked in one pass.
    const auto r = parseDesktopFile(R"({
      "displays": [
        {"id": 1, "frame": [0, 0, 1440, 900], "menuBar": 24, "name": "Built-in Retina Display",
         "uuid": "37d8832a-2d66-02ca-b9f7-8f30a301b230", "vendor": 1552, "model": 41151,
         "serial": 4251086178, "builtIn": true, "scale": 2},
        {"id": 7, "frame": [-1920, -180, 1920, 1080]}
      ],
      "dock": {"display": 7, "side": "left", "size": 64, "autoHide": true},
      "separateSpaces": false,
      "os": "13.4.1",
      "permissions": {"accessibility": true, "screenRecording": false},
      "apps": [
        {"name": "Terminal", "bundleId": "com.example.terminal", "pid": 501,
         "windows": [{"title": "bash", "frame": [10, 40, 570, 380], "sizeStep": [7, 14], "minSize": [200, 100]}]},
        {"name": "Text Edit", "windows": [{"title": "Notes", "frame": [100, 100, 800, 600], "document": "/tmp/My Notes.txt", "resizable": false,
                      "latency": 0.5, "clampToScreen": true}]}
      ],
      "installed": [{"name": "Mail", "bundleId": "com.example.mail"},
                    {"name": "Old", "path": "/Applications/Old Tools/Old.app"}],
      "frontmost": "Text Edit"
    })", "desk.json");
    // Must be an ASSERT: the next line dereferences the result, which is empty after an error.
    ASSERT_TRUE(r.desktop) << r.error;
    const auto& d = *r.desktop;
    ASSERT_EQ(d.displays.size(), 2u);
    // The file has the letters in lower case; the parser hands them back in upper case.
    EXPECT_EQ(d.displays[0].uuid, "37D8832A-2D66-02CA-B9F7-8F30A301B230");
    // Larger than 2147483647, so this serial fits an unsigned 32-bit number but not a signed one.
    EXPECT_EQ(d.displays[0].serial, 4251086178u);
    EXPECT_EQ(d.displays[0].menuBarHeight, 24);
    // No key in the file marks the main display; it is the first in the list.
    EXPECT_TRUE(d.displays[0].main);
    EXPECT_FALSE(d.displays[1].main);
    // Negative origins are allowed after the first display. This one spans x from -1920 to 0, so
    // it touches the primary's left edge without overlapping it.
    EXPECT_EQ(d.displays[1].frame, (ns::Rect{-1920, -180, 1920, 1080}));
    EXPECT_FALSE(d.displays[1].menuBarHeight) << "the desktop's default applies";
    EXPECT_EQ(d.displays[1].scale, 1);
    EXPECT_EQ(d.displays[1].name, "") << "the desktop names it from its hardware, never from its id";
    ASSERT_TRUE(d.dock);
    EXPECT_EQ(d.dock->display, 7u);
    EXPECT_EQ(d.dock->side, sim::DockSide::Left);
    EXPECT_TRUE(d.dock->autoHide);
    EXPECT_FALSE(d.separateSpaces);
    EXPECT_EQ(d.os, "13.4.1");
    EXPECT_FALSE(d.screenRecording);
    ASSERT_EQ(d.apps.size(), 2u);
    EXPECT_EQ(d.apps[0].spec.pid, 501);
    EXPECT_EQ(d.apps[0].windows[0].sizeStep, (ns::Size{7, 14}));
    // Text Edit gives no bundleId, so one is derived from its name: lower case, with the space
    // taken out, after a fixed prefix.
    EXPECT_EQ(d.apps[1].spec.bundleIdentifier, "com.example.textedit");
    // The path is derived from the name as well, but here the capitals and the space stay.
    EXPECT_EQ(d.apps[1].spec.bundlePath, "/Applications/Text Edit.app");
    EXPECT_EQ(d.apps[1].spec.pid, 0) << "the desktop picks a free one";
    EXPECT_FALSE(d.apps[1].windows[0].resizable);
    // A plain path in the file becomes a file URL, with the space escaped as %20.
    EXPECT_EQ(d.apps[1].windows[0].document, "file:///tmp/My%20Notes.txt");
    EXPECT_EQ(d.apps[1].windows[0].latency, 0.5);
    EXPECT_TRUE(d.apps[1].windows[0].clampToScreen);
    EXPECT_EQ(d.frontmost, "Text Edit");
    ASSERT_EQ(d.installed.size(), 2u);
    // Mail gives no path, so it gets the default place under /Applications; Old below gives one,
    // and that is kept as written.
    EXPECT_EQ(d.installed[0].bundlePath, "/Applications/Mail.app");
    EXPECT_EQ(d.installed[0].bundleIdentifier, "com.example.mail");
    EXPECT_EQ(d.installed[1].bundlePath, "/Applications/Old Tools/Old.app");
    // An installed application is not given a derived identifier, unlike the running Text Edit
    // above.
    EXPECT_FALSE(d.installed[1].bundleIdentifier) << "a bundle may declare none";
}

// A path such as displays[1].frame counts list entries from zero and ends at the member at fault.
// Faults between two entries, such as a repeated id or an overlap, are reported at the later one
// and name the earlier.
TEST(DesktopFile, ErrorsNameTheFileAndTheJsonPath) {
    // The error is the start of the expected message, not always the whole of it.
    struct Case {
        std::string json;
        std::string error;
    };
    // Rows differ from valid input in as little as possible. In the overlap row the first display
    // covers x from 0 to 100 and the second starts at 99, one point too early. In the repeated id
    // row the second starts at 100, which merely touches, so the id is the single fault. A
    // misspelt key such as menubar is an error and is not skipped.
    const Case cases[] = {
        {"[1, 2]", "desk.json: expected an object at the top, got an array"},
        {"{}", "desk.json: displays: missing"},
        {R"({"displays": []})", "desk.json: displays: expected a list of one or more displays"},
        {R"({"displays": [{"id": 1, "frame": [0, 0, 10, 10]}, {"id": 2, "frame": [0, 0, 10]}]})",
         "desk.json: displays[1].frame: expected [x, y, w, h]"},
        {R"({"displays": [{"id": 1, "frame": [0, 0, 10, "10"]}]})", "desk.json: displays[0].frame: expected [x, y, w, h]"},
        {R"({"displays": [{"id": 1, "frame": [0, 0, 0, 10]}]})",
         "desk.json: displays[0].frame: width and height must be positive"},
        {R"({"displays": [{"id": 1, "frame": [5, 0, 10, 10]}]})",
         "desk.json: displays[0].frame: the first display is the primary and must be at 0, 0"},
        {R"({"displays": [{"id": 1, "frame": [0, 0, 100, 100]}, {"id": 1, "frame": [100, 0, 10, 10]}]})",
         "desk.json: displays[1].id: the same id as displays[0]"},
        {R"({"displays": [{"id": 1, "frame": [0, 0, 100, 100]}, {"id": 2, "frame": [99, 0, 10, 10]}]})",
         "desk.json: displays[1].frame: overlaps displays[0]"},
        {R"({"displays": [{"id": -1, "frame": [0, 0, 10, 10]}]})", "desk.json: displays[0].id: out of range"},
        {R"({"displays": [{"id": 1.5, "frame": [0, 0, 10, 10]}]})",
         "desk.json: displays[0].id: expected a whole number, got a number"},
        {R"({"displays": [{"frame": [0, 0, 10, 10]}]})", "desk.json: displays[0].id: missing"},
        {R"({"displays": [{"id": 1, "frame": [0, 0, 10, 10], "uuid": "nope"}]})",
         "desk.json: displays[0].uuid: expected the form"},
        {R"({"displays": [{"id": 1, "frame": [0, 0, 10, 10], "menubar": 25}]})",
         "desk.json: displays[0].menubar: unknown key"},
        {R"({"displays": [{"id": 1, "frame": [0, 0, 10, 10], "menuBar": 10}]})",
         "desk.json: displays[0].menuBar: out of range"},
        {withRoot(R"("dock": {"display": 3})"), "desk.json: dock.display: no display has id 3"},
        {withRoot(R"("dock": {"side": "top"})"), "desk.json: dock.side: expected \"bottom\", \"left\" or \"right\", got \"top\""},
        {withRoot(R"("dock": {"size": 0})"), "desk.json: dock.size: out of range"},
        {withRoot(R"("separateSpaces": "yes")"), "desk.json: separateSpaces: expected true or false, got a string"},
        {withRoot(R"("os": "fourteen")"), "desk.json: os: expected a version such as \"14.0\", got \"fourteen\""},
        {withRoot(R"("permissions": {"accessibility": 1})"),
         "desk.json: permissions.accessibility: expected true or false, got a number"},
        {withRoot(R"("apps": {})"), "desk.json: apps: expected a list of applications, got an object"},
        {withRoot(R"("apps": [{"windows": []}])"), "desk.json: apps[0].name: missing"},
        {withRoot(R"("apps": [{"name": "A"}, {"name": "A"}])"), "desk.json: apps[1].name: the same name as apps[0]"},
        {withRoot(R"("apps": [{"name": "A", "pid": 7}, {"name": "B", "pid": 7}])"),
         "desk.json: apps[1].pid: another application has pid 7"},
        {withRoot(R"("apps": [{"name": "A", "windows": [{"title": "x", "frame": [0, 0, 10, 10]}, {"title": 5}]}])"),
         "desk.json: apps[0].windows[1].title: expected a string, got a number"},
        {withRoot(R"("apps": [{"name": "A", "windows": [{"frame": [0, 0, 10, 10], "sizeStep": [7]}]}])"),
         "desk.json: apps[0].windows[0].sizeStep: expected [w, h]"},
        {withRoot(R"("apps": [{"name": "A", "windows": [{"frame": [0, 0, 10, 10], "minSize": [0, 5]}]}])"),
         "desk.json: apps[0].windows[0].minSize: width and height must be positive"},
        {withRoot(R"("apps": [{"name": "A", "windows": [{"frame": [0, 0, 10, 10], "minSize": [20, 5], "maxSize": [10, 10]}]}])"),
         "desk.json: apps[0].windows[0].maxSize: smaller than minSize"},
        {withRoot(R"("apps": [{"name": "A", "windows": [{"frame": [0, 0, 10, 10], "layer": 2.5}]}])"),
         "desk.json: apps[0].windows[0].layer: expected a whole number"},
        {withRoot(R"("apps": [{"name": "A"}], "frontmost": "B")"), "desk.json: frontmost: no application is named \"B\""},
        {withRoot(R"("wallpaper": 1)"), "desk.json: wallpaper: unknown key"},
        {withRoot(R"("installed": {})"), "desk.json: installed: expected a list of applications, got an object"},
        {withRoot(R"("installed": [{"path": "/Applications/A.app"}])"), "desk.json: installed[0].name: missing"},
        {"{\"displays\": [", "desk.json: parse error at line 1, column 15"},
        // Frames that would overflow the frame arithmetic into infinities.
        {R"({"displays": [{"id": 1, "frame": [0, 0, 1e300, 1e300]}]})",
         "desk.json: displays[0].frame: out of range (at most 1000000 points either way)"},
        {withRoot(R"("apps": [{"name": "A", "windows": [{"frame": [-1000001, 0, 10, 10]}]}])"),
         "desk.json: apps[0].windows[0].frame: out of range"},
        {withRoot(R"("apps": [{"name": "A", "windows": [{"frame": [0, 0, 10, 10], "maxSize": [10, 1e7]}]}])"),
         "desk.json: apps[0].windows[0].maxSize: out of range (at most 1000000 points)"},
        // Beyond a double's range: the reader's own error, not an exception.
        {"1e400", "desk.json: number overflow parsing '1e400'"},
        {withRoot(R"("dock": {"size": -1e400})"), "desk.json: number overflow parsing '-1e400'"},
    };
    for (const auto& c : cases) {
        // The name passed here is just the label for messages; the text comes from the row and no
        // file is opened.
        const auto r = parseDesktopFile(c.json, "desk.json");
        EXPECT_FALSE(r.desktop) << c.json;
        // rfind from position 0 can match only at the start, so this is a prefix test. It lets a
        // row leave out the tail of a message, such as the exact form of a uuid or the parser's
        // own details.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << "got:  " << r.error << "\nwant: " << c.error;
    }
}

TEST(DesktopFile, TheNetworkServesItsDocuments) {
    // The first document has a text and a delay, the second just a URL and a failure flag, so text
    // is not required of a document that fails.
    const auto r = parseDesktopFile(withRoot(R"("network": {"online": false, "documents": [
        {"url": "https://a.example/x", "text": "1235;;Hi", "delay": 2.5},
        {"url": "https://b.example/", "fails": true}]})"),
                                    "desk.json");
    ASSERT_TRUE(r.desktop) << r.error;
    // The file's online key is stored as networkOnline, apart from the documents: they are still
    // read when the network is off.
    EXPECT_FALSE(r.desktop->networkOnline);
    ASSERT_EQ(r.desktop->documents.size(), 2u);
    EXPECT_EQ(r.desktop->documents[0].url, "https://a.example/x");
    EXPECT_EQ(r.desktop->documents[0].text, "1235;;Hi");
    EXPECT_EQ(r.desktop->documents[0].delay, 2.5);
    EXPECT_TRUE(r.desktop->documents[1].fails);
    // Each pair holds the network member and its full error. The last row has offline instead of
    // online, to show that unknown keys are refused inside nested objects too.
    for (const auto& [json, error] : std::vector<std::pair<std::string, std::string>>{
             {R"("network": {"documents": {}})", "desk.json: network.documents: expected a list, got an object"},
             {R"("network": {"documents": [{"text": "x"}]})", "desk.json: network.documents[0].url: missing"},
             {R"("network": {"documents": [{"url": "u", "delay": -1}]})",
              "desk.json: network.documents[0].delay: out of range"},
             {R"("network": {"offline": true})", "desk.json: network.offline: unknown key"}}) {
        const auto bad = parseDesktopFile(withRoot(json), "desk.json");
        EXPECT_FALSE(bad.desktop);
        // Compared whole, unlike the prefix test in the table of errors above.
        EXPECT_EQ(bad.error, error);
    }
}

TEST(DesktopFile, DeepNestingIsRefusedWhileReading) {
    // Deep enough that reading it whole would take far more memory than the
    // file's size.
    const size_t depth = 1'000'000;
    // A million opening and as many closing brackets make balanced JSON of two million bytes, so
    // syntax is not at fault and the depth limit is what must stop it. The valid desktop further
    // down reaches a depth of six: root, apps, application, windows, window and frame.
    const auto r = parseDesktopFile(std::string(depth, '[') + std::string(depth, ']'), "desk.json");
    EXPECT_FALSE(r.desktop);
    // The exact message matters: running out of memory or a plain parse error would also leave no
    // desktop, but would not show that the limit worked.
    EXPECT_EQ(r.error, "desk.json: arrays and objects nested deeper than 16");
    // The deepest members of a valid desktop are well within the limit.
    EXPECT_TRUE(parseDesktopFile(withRoot(R"("apps": [{"name": "A", "windows": [{"frame": [0, 0, 10, 10]}]}])"),
                                 "desk.json")
                    .desktop);
}

TEST(DesktopFile, AMissingFileSaysSo) {
    const auto r = loadDesktopFile("/nonexistent/desk.json");
    EXPECT_FALSE(r.desktop);
    // A prefix test, as more text may follow. The path appears as it was passed in, not cut down
    // to the file name.
    EXPECT_EQ(r.error.rfind("/nonexistent/desk.json: cannot read the desktop file", 0), 0u) << r.error;
}

TEST(DesktopFile, TheExampleDesktopFilesAreValid) {
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    // The examples are found through the source directory, so without the variable the test is
    // skipped and does not fail.
    if (!src) GTEST_SKIP() << "QUILLANE_SOURCE_DIR not set";
    const auto r = loadDesktopFile(std::string(src) + "/examples/two-displays.desktop.json");
    ASSERT_TRUE(r.desktop) << r.error;
    ASSERT_EQ(r.desktop->displays.size(), 2u);
    // The second example display lies to the left of the primary, so the file exercises negative
    // coordinates.
    EXPECT_LT(r.desktop->displays[1].frame.minX(), 0);
}

} // namespace
