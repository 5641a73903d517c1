/*
 * Gives the observer tests one display and two applications, with the registered defaults
 * installed before any observer can read them; a test brings an application to the front and then
 * calls makeObserver.
 */
#pragma once
// A desktop with a few applications, the registered defaults in a fresh home
// folder, and the frontmost-application observer made on demand.

#include "engine/KDMacWinHandler.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLNRegisteredDefaults.h"
#include "shell/input/QLNSwitchObserver.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <memory>

namespace test {

class SwitchObserverFixture : public SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        defaults().registerDefaults(QLNRegisteredDefaults::dictionary());
        addDisplay({0, 0, 1440, 900}, true);
        editor = addApp("Editor", "com.example.Editor");
        browser = addApp("Browser", "com.example.Browser");
    }

    void TearDown() override {
        // The observer goes before the simulated desktop it watches is torn down.
        observer.reset();
        SimDesktopFixture::TearDown();
    }

    ns::UserDefaults& defaults() { return ns::UserDefaults::standard(); }

    QLNSwitchObserver& makeObserver() {
        // The new observer is built before the assignment destroys the old one; reset the pointer
        // first where the two must not overlap.
        observer = std::make_unique<QLNSwitchObserver>();
        return *observer;
    }

    TemporaryHome home;
    sim::Pid editor = 0;
    sim::Pid browser = 0;
    std::unique_ptr<QLNSwitchObserver> observer;
};

} // namespace test
