#include "platform/appkit/Alert.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace ns {

namespace {

struct AlertState {
    std::mutex mutex;
    std::deque<std::string> answers;
    std::vector<AlertRecord> shown;
    std::function<void(const AlertRecord&)> observer;
};

// The person's answers and what was shown belong to the desktop's session,
// not to one run of the program: they outlive a relaunch.
AlertState& state() {
    static AlertState s;
    return s;
}

std::optional<std::string> takeAnswer() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.answers.empty()) return std::nullopt;
    std::string a = std::move(s.answers.front());
    s.answers.pop_front();
    return a;
}

} // namespace

void Alert::addButtonWithTitle(std::string title) { buttons_.push_back(std::move(title)); }

ModalResponse Alert::runModal() {
    AlertRecord rec;
    rec.title = messageText_;
    rec.message = informativeText_;
    rec.buttons = buttons_.empty() ? std::vector<std::string>{"OK"} : buttons_;
    rec.style = style_;
    rec.iconName = iconName_;

    // The answer is claimed when the alert comes up, so an alert shown from
    // work served during this one's session takes the answer after it.
    const std::optional<std::string> scripted = takeAnswer();
    std::size_t slot;
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        slot = s.shown.size();
        s.shown.push_back(rec);
    }

    if (isMainThread()) {
        RunLoop::main().runMode(RunLoopMode::ModalPanel, {}, 0);
    } else {
        log("Alert \"" + rec.title + "\" was run off the main thread");
    }

    std::size_t index = 0;
    if (scripted) {
        auto it = std::find(rec.buttons.begin(), rec.buttons.end(), *scripted);
        if (it != rec.buttons.end()) {
            index = static_cast<std::size_t>(it - rec.buttons.begin());
            rec.scripted = true;
        } else {
            log("Alert \"" + rec.title + "\" has no button \"" + *scripted +
                "\"; took the default button \"" + rec.buttons.front() + "\"");
        }
    } else {
        log("Alert \"" + rec.title + "\": no answer given; took the default button \"" +
            rec.buttons.front() + "\"");
    }
    rec.answer = rec.buttons[index];
    rec.response = AlertFirstButtonReturn + static_cast<ModalResponse>(index);

    std::function<void(const AlertRecord&)> observer;
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (slot < s.shown.size()) s.shown[slot] = rec;
        observer = s.observer;
    }
    if (observer) observer(rec);
    return rec.response;
}

void Alert::scriptAnswer(std::string buttonTitle) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.answers.push_back(std::move(buttonTitle));
}

std::size_t Alert::scriptedAnswersLeft() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.answers.size();
}

std::vector<AlertRecord> Alert::shownAlerts() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.shown;
}

void Alert::setObserver(std::function<void(const AlertRecord&)> observer) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.observer = std::move(observer);
}

void Alert::resetForTesting() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.answers.clear();
    s.shown.clear();
}

ModalResponse runInformationalAlertPanel(const std::string& title, const std::string& message,
                                         const std::string& defaultButton,
                                         const std::string& alternateButton,
                                         const std::string& otherButton) {
    Alert alert;
    alert.setAlertStyle(AlertStyle::Informational);
    alert.setMessageText(title);
    alert.setInformativeText(message);
    std::vector<ModalResponse> codes;
    alert.addButtonWithTitle(defaultButton.empty() ? "OK" : defaultButton);
    codes.push_back(AlertDefaultReturn);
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
