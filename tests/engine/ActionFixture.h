#pragma once
// A desktop, a home folder, an empty main run loop and a fresh window
// handler for each scenario of the action engine and snap back, with the
// "MVLCheckMenuPositions" posts counted.

#include "engine/KDMacWinHandler.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLNRegisteredDefaults.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

class ActionFixture : public SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        home_ = std::make_unique<TemporaryHome>();
        // The start-up registers these before anything makes the handler,
        // which reads its settings when it is made.
        ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());
        ns::RunLoop::main().resetForTesting();
        ns::Alert::resetForTesting();
        KDMacWinHandler::resetSharedInstanceForTesting();
        ns::NotificationCenter::defaultCenter().addObserver("MVLCheckMenuPositions", nullptr,
                                                            [this](const ns::Notification&) { ++menuChecks; });
    }

    void TearDown() override {
        KDMacWinHandler::resetSharedInstanceForTesting();
        ns::RunLoop::main().resetForTesting();
        ns::Alert::resetForTesting();
        home_.reset();
        SimDesktopFixture::TearDown();
    }

    KDMacWinHandler& handler() { return KDMacWinHandler::sharedInstance(); }
    ns::UserDefaults& defaults() { return ns::UserDefaults::standard(); }

    // The laptop of the examples: 1440 x 900 with a 25-point menu bar, no Dock.
    sim::DisplayID addLaptop() { return addDisplay({0, 0, 1440, 900}, true); }

    // An application with one focused window.
    sim::WindowNumber addFocusedWindow(const std::string& title, const ns::Rect& frame,
                                       const std::string& bundleId = "com.example.editor") {
        if (!app_) app_ = addApp("Editor", bundleId);
        const auto n = addWindow(app_, title, frame);
        desk().focusWindow(n);
        return n;
    }
    sim::WindowNumber addFocusedWindow(sim::WindowSpec spec) {
        if (!app_) app_ = addApp("Editor", "com.example.editor");
        const auto n = addWindow(app_, std::move(spec));
        desk().focusWindow(n);
        return n;
    }
    sim::Pid appPid() const { return app_; }

    ns::Rect frameOf(sim::WindowNumber n) { return desk().window(n)->frame; }
    ax::Element elementOf(sim::WindowNumber n) {
        return ax::Element(ax::ElementRef{ax::ElementKind::Window, desk().window(n)->owner, n, {}});
    }

    // Serves what the action left queued: the menu check, retries, alerts.
    void settle(double seconds = 1) { ns::RunLoop::main().runFor(seconds); }

    // The trace entries that set a window attribute, in order.
    std::vector<std::string> setRequests() { return desk().trace("AX set AX"); }

    int menuChecks = 0;

private:
    std::unique_ptr<TemporaryHome> home_;
    sim::Pid app_ = 0;
};

} // namespace test
