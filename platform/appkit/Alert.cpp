/*
 * Turns an alert's stored texts and buttons into a request, hands it to the user backend and maps
 * the answered index to a response code. The backend also gets a callback that turns the main run
 * loop, so queued main-thread work goes on while the alert waits. The older panel call goes the
 * same way and translates the index into its own codes.
 */
#include "platform/appkit/Alert.h"

#include "platform/appkit/UserBackend.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <utility>

namespace ns {

void Alert::addButtonWithTitle(std::string title) { buttons_.push_back(std::move(title)); }

ModalResponse Alert::runModal() {
    AlertRequest request;
    request.title = messageText_;
    request.message = informativeText_;
    // Filled in only in the request: buttons_ stays empty, and the fallback below can count on a
    // front button.
    request.buttons = buttons_.empty() ? std::vector<std::string>{"OK"} : buttons_;
    request.style = style_;
    request.iconName = iconName_;

    const std::size_t index = userBackend().answerAlert(request, [&request] {
        if (isMainThread()) {
            RunLoop::main().runMode(RunLoopMode::ModalPanel, {}, 0);
        } else {
            log("Alert \"" + request.title + "\" was run off the main thread");
        }
    });
    // With two buttons, index 1 gives AlertFirstButtonReturn + 1, and 2 or more takes the first.
    if (index >= request.buttons.size()) {
        log("Alert \"" + request.title + "\" was answered with no button of it; took the default button \"" +
            request.buttons.front() + "\"");
        return AlertFirstButtonReturn;
    }
    return AlertFirstButtonReturn + static_cast<ModalResponse>(index);
}

ModalResponse runInformationalAlertPanel(const std::string& title, const std::string& message,
                                         const std::string& defaultButton, const std::string& alternateButton,
                                         const std::string& otherButton) {
    Alert alert;
    alert.setAlertStyle(AlertStyle::Informational);
    alert.setMessageText(title);
    alert.setInformativeText(message);
    std::vector<ModalResponse> codes;
    alert.addButtonWithTitle(defaultButton.empty() ? "OK" : defaultButton);
    codes.push_back(AlertDefaultReturn);
    // Codes grow in step with the buttons: without an alternate, index 1 is AlertOtherReturn.
    if (!alternateButton.empty()) {
        alert.addButtonWithTitle(alternateButton);
        codes.push_back(AlertAlternateReturn);
    }
    if (!otherButton.empty()) {
        alert.addButtonWithTitle(otherButton);
        codes.push_back(AlertOtherReturn);
    }
    const auto index = static_cast<std::size_t>(alert.runModal() - AlertFirstButtonReturn);
    return codes.at(index);
}

} // namespace ns
