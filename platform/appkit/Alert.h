#pragma once
// Modal alerts. Nobody sits at this desktop, so a scripted responder answers:
// tests and scripts queue button titles, one per alert in the order alerts
// are shown. With none queued the default (first) button is taken and that
// is logged. While an alert is up the main loop serves what is due in the
// modal-panel mode (the main queue, common-mode sources and timers).

#include "platform/appkit/ModalResponse.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ns {

enum class AlertStyle { Warning, Informational, Critical };

struct AlertRecord {
    std::string title;   // the message text, shown in bold
    std::string message; // the informative text
    std::vector<std::string> buttons;
    AlertStyle style = AlertStyle::Warning;
    std::string iconName;
    std::string answer; // the title of the button taken
    ModalResponse response = AlertFirstButtonReturn;
    bool scripted = false; // false when the default was taken for want of an answer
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

    // The answer for the next alert shown that has no answer yet.
    static void scriptAnswer(std::string buttonTitle);
    static std::size_t scriptedAnswersLeft();
    // In the order shown; an alert still up has no answer yet.
    static std::vector<AlertRecord> shownAlerts();
    // Told of every alert once it is answered.
    static void setObserver(std::function<void(const AlertRecord&)> observer);
    // Forgets shown alerts and queued answers; keeps the observer.
    static void resetForTesting();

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
                                         const std::string& defaultButton,
                                         const std::string& alternateButton = {},
                                         const std::string& otherButton = {});

} // namespace ns
