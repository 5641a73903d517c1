#pragma once
// The person at the desktop: who answers alerts, chooses in open panels,
// works a menu while it is shown and picks colours in the colour panel.
// Alerts and panels are answered once the program's modal session has run,
// as a click on the alert's button ends its session.

#include "platform/appkit/Alert.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace ns {

class ColorObject;
class Menu;
class OpenPanel;

// What the person does of their own accord, told to the program.
class UserClient {
public:
    virtual ~UserClient() = default;
    // A colour picked in the shared colour panel.
    virtual void colorPicked(const ColorObject& color) = 0;
};

class UserBackend {
public:
    virtual ~UserBackend() = default;

    // Shows the alert, runs the session while it is up and answers with the
    // index of the button pressed (into alert.buttons, never empty).
    virtual std::size_t answerAlert(const AlertRequest& alert, const std::function<void()>& runSession) = 0;
    // Shows the panel, runs the session while it is up and answers with the
    // paths chosen, each one the panel offers; none is a cancel.
    virtual std::optional<std::vector<std::filesystem::path>> chooseFiles(const OpenPanel& panel,
                                                                          const std::function<void()>& runSession) = 0;
    // Called inside the tracking loop once the menu is shown. The person may
    // run the loop, send input or choose an item; a menu still open when
    // this returns closes without a choice, as Escape would close it.
    virtual void menuShown(Menu& menu) = 0;
    // Where the person's own doings go; null while no program listens.
    virtual void setUserClient(UserClient* client) = 0;
};

// The installed backend; stops the process with a message when there is none.
UserBackend& userBackend();
// Null uninstalls; an installed backend reports to the program.
void installUserBackend(UserBackend* backend);

} // namespace ns
