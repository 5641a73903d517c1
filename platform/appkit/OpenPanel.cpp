/*
 * Runs a modal file chooser through the user backend and decides which paths it offers. A run
 * clears the previous result, stores what the backend returns and derives the response from it.
 * Window levels pass through one policy kept in process state and shared by the panels.
 */
#include "platform/appkit/OpenPanel.h"

#include "platform/appkit/UserBackend.h"
#include "platform/foundation/ProcessState.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace ns {

namespace {

struct OpenPanelLevelPolicy {
    PanelLevelPolicySlot slot;
};

PanelLevelPolicySlot& levelPolicy() { return processState("AppKit").piece<OpenPanelLevelPolicy>().slot; }

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

void OpenPanel::setLevel(WindowLevel level) { level_ = levelPolicy().apply(level); }

void OpenPanel::setLevelPolicy(LevelPolicy policy) { levelPolicy().set(std::move(policy)); }

bool OpenPanel::accepts(const std::filesystem::path& path) const {
    if (path.empty() || !path.is_absolute()) return false;
    std::error_code ec;
    // The error-code form does not throw; a path that cannot be examined counts as no directory
    // and is judged as a file.
    const bool isDirectory = std::filesystem::is_directory(path, ec);
    const std::string ext = lower(path.extension().string());
    // The extension keeps its dot, so the type "app" matches "Tool.APP" through ".app".
    const bool typed = !ext.empty() && std::any_of(types_.begin(), types_.end(),
                                                   [&](const std::string& t) { return "." + lower(t) == ext; });
    // A bundle (an application) is offered as a file of its type.
    if (isDirectory && !typed) return canChooseDirectories_;
    if (!canChooseFiles_) return false;
    return types_.empty() || typed;
}

ModalResponse OpenPanel::runModal() {
    urls_.clear();
    auto chosen = userBackend().chooseFiles(*this, [] {
        // Off the main thread the callback does nothing, since the main loop is run only from its
        // own thread.
        if (isMainThread()) RunLoop::main().runMode(RunLoopMode::ModalPanel, {}, 0);
    });
    if (chosen) urls_ = std::move(*chosen);
    // An empty list counts as a cancel, just like no answer.
    return urls_.empty() ? ModalResponseCancel : ModalResponseOK;
}

std::optional<std::filesystem::path> OpenPanel::URL() const {
    if (urls_.empty()) return std::nullopt;
    return urls_.front();
}

} // namespace ns
