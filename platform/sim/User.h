#pragma once
#include "SimulatorOnly.h"
// The person at the simulated desktop. Nobody sits there, so tests and
// scripts queue what the person answers: a button title for each alert and
// a choice (paths, or a cancel) for each open panel, in the order they come
// up. With none queued an alert takes its default (first) button and a
// panel is cancelled, and that is logged. A chosen path the panel would not
// offer (a file when only folders may be chosen, another file type, several
// paths for one choice) is refused with a log line and the panel is
// cancelled. A menu is worked by the menu handler; without one it closes as
// soon as it opens.

#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalResponse.h"
#include "platform/appkit/UserBackend.h"
#include "platform/appkit/WindowLevel.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

struct AlertRecord : ns::AlertRequest {
    std::string answer; // the title of the button taken
    ns::ModalResponse response = ns::AlertFirstButtonReturn;
    bool scripted = false; // false when the default was taken for want of an answer
};

struct OpenPanelRecord {
    std::string message;
    std::string directory;
    std::vector<std::string> allowedFileTypes;
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    std::vector<std::filesystem::path> chosen;          // empty when cancelled
    ns::WindowLevel level = ns::kModalPanelWindowLevel; // the level it ran at
    ns::ModalResponse response = ns::ModalResponseCancel;
};

class User final : public ns::UserBackend {
public:
    // ------------------------------------------------------------- alerts
    // The answer for the next alert shown that has no answer yet.
    void scriptAlertAnswer(std::string buttonTitle);
    std::size_t scriptedAlertAnswersLeft() const;
    // In the order shown; an alert still up has no answer yet.
    std::vector<AlertRecord> shownAlerts() const;
    // Told of every alert once it is answered.
    void setAlertObserver(std::function<void(const AlertRecord&)> observer);

    // -------------------------------------------------------- open panels
    // The answer for the next panel that runs.
    void scriptPanelAnswer(std::vector<std::string> paths);
    void scriptPanelCancel();
    std::size_t scriptedPanelAnswersLeft() const;
    std::vector<OpenPanelRecord> shownPanels() const;

    // Forgets shown alerts and panels and the answers queued; keeps the
    // observer and the menu handler.
    void forget();

    // -------------------------------------------------------------- menus
    // Called once a menu is shown, inside the tracking loop: it may run the
    // loop, send input through the desktop or choose an item.
    using MenuHandler = std::function<void(ns::Menu& menu)>;
    void setMenuHandler(MenuHandler handler);

    // ------------------------------------------------------------ colours
    // Picks the colour in the program's colour panel; false when no program
    // listens.
    bool pickColor(const ns::ColorObject& color);

    std::size_t answerAlert(const ns::AlertRequest& alert, const std::function<void()>& runSession) override;
    std::optional<std::vector<std::filesystem::path>> chooseFiles(const ns::OpenPanel& panel,
                                                                  const std::function<void()>& runSession) override;
    void menuShown(ns::Menu& menu) override;
    void setUserClient(ns::UserClient* client) override;

private:
    mutable std::mutex mutex_;
    std::deque<std::string> alertAnswers_;
    std::vector<AlertRecord> shownAlerts_;
    std::function<void(const AlertRecord&)> alertObserver_;
    // An empty list is a cancel.
    std::deque<std::vector<std::string>> panelAnswers_;
    std::vector<OpenPanelRecord> shownPanels_;
    MenuHandler menuHandler_;
    ns::UserClient* client_ = nullptr;
};

} // namespace sim
