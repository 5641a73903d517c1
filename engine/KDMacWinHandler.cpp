#include "engine/KDMacWinHandler.h"
#include "engine/MVLStageManagerUtility.h"

#include "platform/appkit/Workspace.h"
#include "engine/KDFrontmostApplication.h"
#include "platform/foundation/ProcessState.h"
#include "shell/input/QLNApp.h"

namespace {

// The one handler of the process. It is made on first use, never at launch,
// and lives until the process ends (or a test drops it).
// The program's handler, made on first use; it goes with the program.
struct SharedHandler {
    std::unique_ptr<KDMacWinHandler> handler;
};

std::unique_ptr<KDMacWinHandler>& sharedSlot() { return ns::processState("engine").piece<SharedHandler>().handler; }

KDHandlerHost* gHost = nullptr;

} // namespace

KDHandlerHost* KDMacWinHandler::host() { return gHost; }

void KDMacWinHandler::setHost(KDHandlerHost* host) { gHost = host; }

KDMacWinHandler& KDMacWinHandler::sharedInstance() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_unique<KDMacWinHandler>();
    return *slot;
}

// The Stage Manager answers are caches on the clock that the handler asks
// for; they go with it.
void KDMacWinHandler::endSharedInstance() {
    if (auto& handler = sharedSlot()) {
        handler->closeMenu();
        handler.reset();
    }
    MVLStageManagerUtility::forgetAnswers();
}

// The set-up's steps are in KDMacWinHandler+Settings.cpp.
KDMacWinHandler::KDMacWinHandler() : systemWide(ax::systemWide()) { setUp(); }

// The frontmost application's record comes from the frontmost-application
// observer. Before the start-up has made one (tests of the engine alone),
// the handler keeps a record of its own for the frontmost application, with
// the values of an application seen for the first time.
std::shared_ptr<QLNApp> KDMacWinHandler::currentApp() {
    if (const KDFrontmostApplication* observer = KDFrontmostApplication::current())
        if (std::shared_ptr<QLNApp> record = observer->currentApplication()) return record;
    const auto identifier = frontmostAppIdentifier();
    if (!fallbackApp_ || fallbackApp_->appIdentifier != identifier) fallbackApp_ = std::make_shared<QLNApp>(identifier);
    return fallbackApp_;
}

AppSnapValues KDMacWinHandler::currentAppSnapValues() {
    const auto app = currentApp();
    AppSnapValues v;
    v.specificSnapsUsed = app->specificSnapsUsed;
    v.minSize = app->minSize;
    // The record's own sizes count only while its box says to use them;
    // otherwise every action divides the screen evenly.
    if (!app->specificSnapsUsed) return v;
    v.leftSnapSize = app->leftSnapSize;
    v.rightSnapSize = app->rightSnapSize;
    v.topLeftSnapSize = app->topLeftSnapSize;
    v.topRightSnapSize = app->topRightSnapSize;
    v.bottomLeftSnapSize = app->bottomLeftSnapSize;
    v.bottomRightSnapSize = app->bottomRightSnapSize;
    v.topSnapSize = app->topSnapSize;
    return v;
}

// The observer's frontmostApp; the workspace's answer while there is none.
std::optional<std::string> KDMacWinHandler::frontmostAppIdentifier() {
    if (const KDFrontmostApplication* observer = KDFrontmostApplication::current())
        return observer->frontmostBundleIdentifier();
    const auto front = ns::Workspace::shared().frontmostApplication();
    if (!front) return std::nullopt;
    return front->bundleIdentifier();
}

// Whether the other vendor's taskbar runs, as the observer found it.
bool KDMacWinHandler::checkUbar() {
    const KDFrontmostApplication* observer = KDFrontmostApplication::current();
    return observer && observer->taskbarRunning();
}
