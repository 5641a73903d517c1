#pragma once
// The handler's fixture for the action engine and snap back, with a
// focused window to act on and the "MVLCheckMenuPositions" posts counted.

#include "platform/appkit/Alert.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/engine/HandlerFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

class ActionFixture : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        ns::NotificationCenter::defaultCenter().addObserver("MVLCheckMenuPositions", nullptr,
                                                            [this](const ns::Notification&) { ++menuChecks; });
    }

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

    // Serves what the action left queued: the menu check, retries, alerts.
    void settle(double seconds = 1) { ns::RunLoop::main().runFor(seconds); }

    // The trace entries that set a window attribute, in order.
    std::vector<std::string> setRequests() { return desk().trace("AX set AX"); }

    int menuChecks = 0;

private:
    sim::Pid app_ = 0;
};

} // namespace test
