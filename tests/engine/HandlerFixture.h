#pragma once
// A desktop, a home folder, an empty main run loop, a fresh window handler
// and fresh Stage Manager answers for each scenario of the engine's
// Accessibility access, window-list queries, geometry and placement.

#include "engine/KDMacWinHandler.h"
#include "engine/MVLStageManagerUtility.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLNRegisteredDefaults.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {

class HandlerFixture : public SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        home_ = std::make_unique<TemporaryHome>();
        // The start-up registers these before anything makes the handler,
        // which reads its settings when it is made.
        ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());
    }

    void TearDown() override {
        SimDesktopFixture::TearDown();
        home_.reset();
    }

    KDMacWinHandler& handler() { return KDMacWinHandler::sharedInstance(); }
    ns::UserDefaults& defaults() { return ns::UserDefaults::standard(); }

    ax::Element elementOf(sim::WindowNumber n) {
        return ax::Element(ax::ElementRef{ax::ElementKind::Window, desk().window(n)->owner, n, {}});
    }
    ns::Rect frameOf(sim::WindowNumber n) { return desk().window(n)->frame; }

    // The trace entries that begin with the prefix, with the prefix cut off.
    std::vector<std::string> traced(std::string_view prefix) {
        std::vector<std::string> out;
        for (const std::string& e : desk().trace(prefix)) out.push_back(e.substr(prefix.size()));
        return out;
    }
    // The sizes sent as "AXSize", in order.
    std::vector<ns::Size> sizesSent() {
        std::vector<ns::Size> out;
        for (const std::string& e : desk().trace("AX set AXSize ")) out.push_back(ns::sizeFromString(e.substr(e.find('{'))));
        return out;
    }

private:
    std::unique_ptr<TemporaryHome> home_;
};

} // namespace test
