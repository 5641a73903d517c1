#pragma once
// A desktop with the 1440 x 900 laptop display (25-point menu bar, no Dock),
// a home folder, an empty main run loop, a fresh window handler and no hot
// keys, for the scenarios of the shortcut classes.

#include "engine/KDMacWinHandler.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/InputEvent.h"
#include "platform/sim/Keyboard.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <algorithm>
#include <memory>
#include <string>

namespace test {

class HotKeyFixture : public SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        home_ = std::make_unique<TemporaryHome>();
        addDisplay({0, 0, 1440, 900}, true);
    }

    void TearDown() override {
        KDMacWinHandler::endSharedInstance();
        home_.reset();
        SimDesktopFixture::TearDown();
    }

    ns::UserDefaults& defaults() { return ns::UserDefaults::standard(); }

    sim::WindowNumber addFocusedWindow(const std::string& title, const ns::Rect& frame) {
        const auto app = addApp("Editor", "com.example.editor");
        const auto n = addWindow(app, title, frame);
        desk().focusWindow(n);
        return n;
    }

    // Presses and releases the key with the modifiers (event flags) held,
    // and serves what that queued on the main run loop.
    void press(const char* key, sim::EventFlags mods) {
        const auto code = sim::keyCodeForName(key);
        ASSERT_TRUE(code) << key;
        if (mods) desk().holdModifiers(mods);
        desk().keyDown(*code);
        desk().keyUp(*code);
        if (mods) desk().releaseModifiers(mods);
        ns::RunLoop::main().runFor(0);
    }

    static bool logged(const std::string& text) { return ns::logContains(text); }

private:
    std::unique_ptr<TemporaryHome> home_;
};

} // namespace test
