#pragma once
// Modal alerts. The person at the desktop (the user backend) answers with a
// button. While an alert is up the main loop serves what is due in the
// modal-panel mode (the main queue, common-mode sources and timers).

#include "platform/appkit/ModalResponse.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ns {

enum class AlertStyle { Warning, Informational, Critical };

// What the person sees of an alert.
struct AlertRequest {
    std::string title;   // the message text, shown in bold
    std::string message; // the informative text
    std::vector<std::string> buttons;
    AlertStyle style = AlertStyle::Warning;
    std::string iconName;
};

class Alert {
public:
    void setMessageText(std::string text) { messageText_ = std::move(text); }
    const std::string& messageText() const { return messageText_; }
    void setInformativeText(std::string text) { informativeText_ = std::move(text); }
    const std::string& informativeText() const { return informativeText_; }
    void setAlertStyle(AlertStyle style) { style_ = style; }
    AlertStyle alertStyle() const { return style_; }
    // The name of an image of the application; empty shows the application icon.
    void setIconName(std::string name) { iconName_ = std::move(name); }
    const std::string& iconName() const { return iconName_; }

    // Buttons stand right to left in the order added; the first is the
    // default. An alert without buttons gets a single "OK".
    void addButtonWithTitle(std::string title);
    const std::vector<std::string>& buttons() const { return buttons_; }

    // AlertFirstButtonReturn + the index of the button taken.
    ModalResponse runModal();

private:
    std::string messageText_;
    std::string informativeText_;
    std::string iconName_;
    AlertStyle style_ = AlertStyle::Warning;
    std::vector<std::string> buttons_;
};

// The older informational panel: answers AlertDefaultReturn, AlertAlternateReturn
// or AlertOtherReturn. Empty button titles leave those buttons out; an empty
// default is "OK".
ModalResponse runInformationalAlertPanel(const std::string& title, const std::string& message,
                                         const std::string& defaultButton, const std::string& alternateButton = {},
                                         const std::string& otherButton = {});

} // namespace ns
