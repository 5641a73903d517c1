/*
 * Keeps one run of the program on the current desktop and turns test requests into desktop calls.
 * A new desktop or a relaunch passes through endProgram() and then startProgram(), so two runs
 * never overlap. Input helpers take global points, which globalPoint() works out from a view's own
 * coordinates.
 */
#include "tests/support/SimDesktopFixture.h"

#include "platform/appkit/View.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/Typing.h"

namespace test {

SimDesktopFixture::~SimDesktopFixture() = default;

void SimDesktopFixture::SetUp() {
    ns::resetClock();
    ns::clearLog();
    freshDesktop();
}

void SimDesktopFixture::TearDown() {}

void SimDesktopFixture::freshDesktop(std::unique_ptr<sim::Desktop> desktop) {
    // The program was built on the old desktop's backends, so it has to end before that desktop is
    // replaced.
    endProgram();
    sim::Desktop::install(std::move(desktop));
    startProgram();
}

void SimDesktopFixture::restartProgram() {
    endProgram();
    startProgram();
}

void SimDesktopFixture::startProgram() {
    process_ = std::make_unique<quillane::QuillaneProcess>(desk().backends(),
                                                           quillane::QuillaneProcess::Options::noDelegate());
}

void SimDesktopFixture::endProgram() { process_.reset(); }

sim::DisplayID SimDesktopFixture::addDisplay(const ns::Rect& globalFrame, bool main) {
    sim::DisplaySpec spec;
    spec.frame = globalFrame;
    spec.main = main;
    return desk().addDisplay(spec);
}

sim::Pid SimDesktopFixture::addApp(const std::string& name, const std::string& bundleId) {
    sim::AppSpec spec;
    spec.name = name;
    // An empty identifier leaves the spec's own default in place.
    if (!bundleId.empty()) spec.bundleIdentifier = bundleId;
    return desk().addApplication(spec);
}

sim::WindowNumber SimDesktopFixture::addWindow(sim::Pid owner, const std::string& title, const ns::Rect& globalFrame) {
    sim::WindowSpec spec;
    spec.title = title;
    spec.frame = globalFrame;
    return desk().addWindow(owner, spec);
}

sim::WindowNumber SimDesktopFixture::addWindow(sim::Pid owner, sim::WindowSpec spec) {
    return desk().addWindow(owner, spec);
}

ns::Point SimDesktopFixture::globalPoint(const ns::View& view, ns::Point inView) {
    // A null view asks for window coordinates; from there the point goes to the screen and then to
    // the desktop's global space.
    const ns::Point inWindow = view.convertPoint_toView(inView, nullptr);
    const ns::Window* window = view.window();
    EXPECT_TRUE(window) << "a view out of every window has no place on the desktop";
    // Without a window the failure is already recorded, and the unconverted point is returned
    // rather than following a null pointer.
    return window ? desk().globalFromScreen(window->convertPointToScreen(inWindow)) : inWindow;
}

ns::Point SimDesktopFixture::globalCentre(const ns::View& view) {
    const ns::Rect b = view.bounds();
    return globalPoint(view, {b.midX(), b.midY()});
}

void SimDesktopFixture::clickAt(ns::Point global) {
    // The pointer moves first because the press and release carry no position of their own.
    desk().moveMouse(global);
    desk().mouseDown();
    desk().mouseUp();
}

// A failed assertion leaves only this helper; the calling test goes on.
void SimDesktopFixture::type(std::string_view text) { ASSERT_TRUE(sim::typeText(desk(), text)) << text; }

void SimDesktopFixture::pressKey(const char* name) {
    const auto code = sim::keyCodeForName(name);
    // Stops here on an unknown name, before the empty code is dereferenced.
    ASSERT_TRUE(code) << name;
    desk().keyDown(*code);
    desk().keyUp(*code);
}

} // namespace test
