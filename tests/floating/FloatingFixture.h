#pragma once
// A 1440 × 900 display at twice the pixels, both permissions granted, an
// editor with two windows and a terminal with one, the editor's "Notes"
// focused; helpers to pin, look at the copies and move the pointer.

#include "floating/MVLFloatOnTopContentView.h"
#include "floating/MVLFloatOnTopManager.h"
#include "floating/MVLFloatOnTopWC.h"
#include "floating/MVLFloatOnTopWindow.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLNRegisteredDefaults.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <memory>

namespace test {

class FloatingFixture : public SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        home_ = std::make_unique<TemporaryHome>();
        ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());
        addDisplay({0, 0, 1440, 900}, true);
        desk().setAccessibilityTrusted(true);
        desk().setScreenRecordingGranted(true);
        editor = addApp("Editor", "com.example.Editor");
        terminal = addApp("Terminal", "com.example.Terminal");
        notes = addWindow(editor, "Notes", {100, 100, 800, 600});
        draft = addWindow(editor, "Draft", {1000, 500, 300, 200});
        bash = addWindow(terminal, "bash", {760, 380, 570, 380});
        desk().focusWindow(notes);
        desk().moveMouse({1400, 880});
        settle();
    }

    void TearDown() override {
        SimDesktopFixture::TearDown();
        home_.reset();
    }

    static void settle(double seconds = 0) { ns::RunLoop::main().runFor(seconds); }
    static MVLFloatOnTopManager& manager() { return MVLFloatOnTopManager::sharedInstance(); }

    // Pins (or unpins) and lets the capture start and place the copy.
    std::shared_ptr<MVLFloatOnTopWC> pin(sim::WindowNumber n) {
        manager().pinWindow(n);
        settle(0.05);
        return manager().controllerForWindowNumber(n);
    }
    MVLFloatOnTopWindow* copyWindow(sim::WindowNumber n) {
        auto c = manager().controllerForWindowNumber(n);
        return c ? c->overlayWindow() : nullptr;
    }
    // The copy's frame as the desktop has it, global.
    ns::Rect copyFrame(sim::WindowNumber n) { return desk().window(copyWindow(n)->windowNumber())->frame; }
    void moveTo(ns::Point global) {
        desk().moveMouse(global);
        settle();
    }

    sim::Pid editor = 0, terminal = 0;
    sim::WindowNumber notes = 0, draft = 0, bash = 0;

private:
    std::unique_ptr<TemporaryHome> home_;
};

} // namespace test
