/*
 * Holds the one installed backend and passes on what it reports: item input to the status bar,
 * menu input to menu tracking.
 */
#include "platform/appkit/StatusBarBackend.h"

#include "platform/appkit/MenuTracking.h"
#include "platform/appkit/StatusBar.h"

#include "platform/foundation/MissingBackend.h"

namespace ns {

namespace {

StatusBarBackend* installed = nullptr;

class ProgramClient final : public StatusBarClient {
public:
    void statusItemInput(StatusItemID item, const MenuInput& input) override {
        StatusBar::systemStatusBar().handleInput(item, input);
    }
    void menuInput(const MenuInput& input) override { MenuTracking::handleInput(input); }
};

ProgramClient& client() {
    static ProgramClient c;
    return c;
}

} // namespace

StatusBarBackend& statusBarBackend() {
    if (!installed) missingBackend("status bar");
    return *installed;
}

void installStatusBarBackend(StatusBarBackend* backend) {
    // Not owned: the backend must outlive its use here, until null or another backend takes its
    // place.
    installed = backend;
    if (backend) backend->setStatusBarClient(&client());
}

} // namespace ns
