/*
 * Holds the one pointer to the installed user backend and connects that backend to a client that
 * passes picked colours to the shared colour panel.
 */
#include "platform/appkit/UserBackend.h"

#include "platform/appkit/ColorPanel.h"
#include "platform/foundation/MissingBackend.h"

namespace ns {

namespace {

UserBackend* installed = nullptr;

class ProgramClient final : public UserClient {
public:
    void colorPicked(const ColorObject& color) override {
        if (ColorPanel::sharedColorPanelExists()) ColorPanel::sharedColorPanel().userPickedColor(color);
    }
};

ProgramClient& client() {
    static ProgramClient c;
    return c;
}

} // namespace

UserBackend& userBackend() {
    if (!installed) ns::missingBackend("user");
    return *installed;
}

void installUserBackend(UserBackend* b) {
    // A replaced backend is detached first so it stops reporting; installing the same one again
    // skips this.
    if (installed && installed != b) installed->setUserClient(nullptr);
    installed = b;
    if (b) b->setUserClient(&client());
}

} // namespace ns
