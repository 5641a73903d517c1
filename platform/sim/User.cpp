/*
 * Answers alerts and open panels from queues filled beforehand, and keeps a record of what was
 * shown. A call takes its answer from the queue, runs the session passed in, then works out the
 * result and stores it. One mutex guards all the state, but it is held only around short copies
 * and moves: sessions, the observer, the menu handler and the client run with it released, so they
 * may call back into this object.
 */
#include "platform/sim/User.h"

#include "platform/appkit/OpenPanel.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace sim {

// ------------------------------------------------------------------ alerts

void User::scriptAlertAnswer(std::string buttonTitle) {
    std::lock_guard<std::mutex> lock(mutex_);
    alertAnswers_.push_back(std::move(buttonTitle));
}

std::size_t User::scriptedAlertAnswersLeft() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return alertAnswers_.size();
}

std::vector<AlertRecord> User::shownAlerts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shownAlerts_;
}

void User::setAlertObserver(std::function<void(const AlertRecord&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    alertObserver_ = std::move(observer);
}

// Returns the index of the button taken. The alert needs at least one button, since the default is
// index 0 and the answer is read from rec.buttons.
std::size_t User::answerAlert(const ns::AlertRequest& alert, const std::function<void()>& runSession) {
    AlertRecord rec;
    static_cast<ns::AlertRequest&>(rec) = alert;

    // The answer is claimed when the alert comes up, so an alert shown from
    // work served during this one's session takes the answer after it.
    std::optional<std::string> scripted;
    std::size_t slot;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!alertAnswers_.empty()) {
            scripted = std::move(alertAnswers_.front());
            alertAnswers_.pop_front();
        }
        slot = shownAlerts_.size();
        // Listed before the session, so shownAlerts() can report an alert that is still up; slot
        // remembers where the finished record goes.
        shownAlerts_.push_back(rec);
    }

    runSession();

    std::size_t index = 0;
    if (scripted) {
        // Titles must match exactly; when two buttons share one, the first is taken. An answer
        // that matches none is used up all the same.
        auto it = std::find(rec.buttons.begin(), rec.buttons.end(), *scripted);
        if (it != rec.buttons.end()) {
            index = static_cast<std::size_t>(it - rec.buttons.begin());
            rec.scripted = true;
        } else {
            ns::log("Alert \"" + rec.title + "\" has no button \"" + *scripted + "\"; took the default button \"" +
                    rec.buttons.front() + "\"");
        }
    } else {
        ns::log("Alert \"" + rec.title + "\": no answer given; took the default button \"" + rec.buttons.front() +
                "\"");
    }
    rec.answer = rec.buttons[index];
    // The response counts up from the first button: index 2 gives ns::AlertFirstButtonReturn + 2.
    rec.response = ns::AlertFirstButtonReturn + static_cast<ns::ModalResponse>(index);

    std::function<void(const AlertRecord&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // forget() may have emptied the list during the session; the observer still gets the
        // record.
        if (slot < shownAlerts_.size()) shownAlerts_[slot] = rec;
        observer = alertObserver_;
    }
    if (observer) observer(rec);
    return index;
}

// ------------------------------------------------------------- open panels

void User::scriptPanelAnswer(std::vector<std::string> paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    panelAnswers_.push_back(std::move(paths));
}

void User::scriptPanelCancel() { scriptPanelAnswer({}); }

std::size_t User::scriptedPanelAnswersLeft() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return panelAnswers_.size();
}

std::vector<OpenPanelRecord> User::shownPanels() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shownPanels_;
}

std::optional<std::vector<std::filesystem::path>> User::chooseFiles(const ns::OpenPanel& panel,
                                                                    const std::function<void()>& runSession) {
    OpenPanelRecord rec;
    rec.message = panel.message();
    rec.directory = panel.directoryURL();
    rec.allowedFileTypes = panel.allowedFileTypes();
    rec.canChooseFiles = panel.canChooseFiles();
    rec.canChooseDirectories = panel.canChooseDirectories();
    rec.allowsMultipleSelection = panel.allowsMultipleSelection();
    rec.level = panel.level();

    // No value means nothing was queued, an empty list is a scripted cancel and logs nothing, and
    // a filled list holds the paths to try.
    std::optional<std::vector<std::string>> answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!panelAnswers_.empty()) {
            answer = std::move(panelAnswers_.front());
            panelAnswers_.pop_front();
        }
    }
    runSession();

    if (!answer) {
        ns::log("Open panel: no answer given; cancelled");
    } else if (!answer->empty()) {
        std::vector<std::filesystem::path> chosen(answer->begin(), answer->end());
        const bool tooMany = chosen.size() > 1 && !panel.allowsMultipleSelection();
        // One refused path cancels the whole choice; the others are not returned on their own.
        const auto refused =
            std::find_if(chosen.begin(), chosen.end(), [&](const auto& p) { return !panel.accepts(p); });
        if (tooMany) {
            ns::log("Open panel: several paths given where one may be chosen; cancelled");
        } else if (refused != chosen.end()) {
            ns::log("Open panel: \"" + refused->string() + "\" cannot be chosen here; cancelled");
        } else {
            rec.chosen = std::move(chosen);
        }
    }
    rec.response = rec.chosen.empty() ? ns::ModalResponseCancel : ns::ModalResponseOK;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded only after the session, unlike an alert, so a panel run inside another's
        // session is listed before it.
        shownPanels_.push_back(rec);
    }
    if (rec.chosen.empty()) return std::nullopt;
    return rec.chosen;
}

// The client set by setUserClient stays in place too.
void User::forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    alertAnswers_.clear();
    shownAlerts_.clear();
    panelAnswers_.clear();
    shownPanels_.clear();
}

// ------------------------------------------------------------------- menus

void User::setMenuHandler(MenuHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    menuHandler_ = std::move(handler);
}

void User::menuShown(ns::Menu& menu) {
    MenuHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handler = menuHandler_;
    }
    // The local copy keeps the handler alive even if it replaces itself through setMenuHandler
    // while running.
    if (handler) handler(menu);
}

// ----------------------------------------------------------------- colours

void User::setUserClient(ns::UserClient* client) {
    std::lock_guard<std::mutex> lock(mutex_);
    client_ = client;
}

bool User::pickColor(const ns::ColorObject& color) {
    ns::UserClient* client;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        client = client_;
    }
    if (!client) return false;
    // The client is not owned; it has to live until this call returns.
    client->colorPicked(color);
    return true;
}

} // namespace sim
