#pragma once
// A desktop with one display and an editor in front, a fresh home folder and
// a fresh process: no handler, observer, hot keys or queued work. The
// delegate counts the calls into its controllers and can be told to fail
// while it makes one of them.

#include "engine/KDMacWinHandler.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "settings/QLNPreferences.h"
#include "shell/QuillaneAppDelegate.h"
#include "shell/input/QLNEventListener.h"
#include "shell/input/QLNHotKeyRegistrator.h"
#include "shell/input/QLNSwitchObserver.h"
#include "snapareas/QLNDragPointCenter.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace test {

class CountingAppDelegate : public QuillaneAppDelegate {
public:
    enum class Failing { None, Preferences, EventListener, SwitchObserver, HotKeyRegistrator };
    // Raised once by the controller named here; other = a non-platform exception.
    Failing failAt = Failing::None;
    bool failWithOtherException = false;

    int preferencesOpened = 0;
    int newsRequests = 0;
    int tapResets = 0;
    int made[4] = {0, 0, 0, 0}; // preferences, listener, observer, registrator

    void openPreferences() override {
        ++preferencesOpened;
        QuillaneAppDelegate::openPreferences();
    }
    // Unlike the two overrides around it, this one does not pass on to the base class, so a test
    // launch starts no news request.
    void startNewsRequest() override { ++newsRequests; }
    void resetStuff() override {
        ++tapResets;
        QuillaneAppDelegate::resetStuff();
    }

protected:
    std::shared_ptr<QLNPreferences> makePreferences() override {
        // Comes before the counter, so made holds the attempts that got past the planned failure.
        failIf(Failing::Preferences);
        ++made[0];
        return QuillaneAppDelegate::makePreferences();
    }
    std::shared_ptr<QLNEventListener> makeEventListener() override {
        failIf(Failing::EventListener);
        ++made[1];
        return QuillaneAppDelegate::makeEventListener();
    }
    std::shared_ptr<QLNSwitchObserver> makeSwitchObserver() override {
        failIf(Failing::SwitchObserver);
        ++made[2];
        return QuillaneAppDelegate::makeSwitchObserver();
    }
    std::shared_ptr<QLNHotKeyRegistrator> makeHotKeyRegistrator() override {
        failIf(Failing::HotKeyRegistrator);
        ++made[3];
        return QuillaneAppDelegate::makeHotKeyRegistrator();
    }

private:
    void failIf(Failing where) {
        if (failAt != where) return;
        // Cleared before the throw, so the failure happens once and the delayed creation can
        // succeed when it calls the same factory again.
        failAt = Failing::None;
        if (failWithOtherException) throw std::runtime_error("not a platform exception");
        throw ns::Exception(ns::Exception::kInternalInconsistency, "the window server went away");
    }
};

class StartUpFixture : public SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        home_ = std::make_unique<TemporaryHome>();
        addDisplay({0, 0, 1440, 900}, true);
        editor = addApp("Editor", "com.example.editor");
        addWindow(editor, "Notes", {100, 100, 600, 400});
        desk().activate(editor);
        t0 = ns::now();
    }

    void TearDown() override {
        ns::RunLoop::main().discardPendingWork();
        KDMacWinHandler::endSharedInstance();
        delegate.reset();
        home_.reset();
        SimDesktopFixture::TearDown();
    }

    // A new process: the delegate the framework makes, and its launch.
    CountingAppDelegate& launch(std::function<void(CountingAppDelegate&)> before = {}) {
        ns::RunLoop::main().discardPendingWork();
        KDMacWinHandler::endSharedInstance();
        delegate.reset();
        restartProgram();
        delegate = std::make_unique<CountingAppDelegate>();
        if (before) before(*delegate);
        ns::Application::shared().setDelegate(delegate.get());
        ns::Application::shared().finishLaunching();
        return *delegate;
    }

    ns::UserDefaults& defaults() { return ns::UserDefaults::standard(); }
    std::optional<ns::Value> stored(std::string_view key) {
        // Reads only what was written for the application. A registered default such as snapBack
        // does not show up here, though boolForKey sees it, so an empty result means that nothing
        // was stored.
        const auto domain = defaults().persistentDomainForName(ns::UserDefaults::applicationDomain());
        if (!domain) return std::nullopt;
        const auto it = domain->find(key);
        if (it == domain->end()) return std::nullopt;
        return it->second;
    }
    // Zero seconds still runs the work that is already due.
    void runFor(double seconds) { ns::RunLoop::main().runFor(seconds); }

    sim::Pid editor = 0;
    ns::AbsoluteTime t0 = 0;
    std::unique_ptr<CountingAppDelegate> delegate;

private:
    std::unique_ptr<TemporaryHome> home_;
};

} // namespace test
