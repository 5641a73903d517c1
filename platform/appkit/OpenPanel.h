#pragma once
// The open panel: the person at the desktop (the user backend) chooses
// files or folders, modally, among those the panel offers (accepts), or
// cancels. While the panel runs the main loop serves what is due in the
// modal-panel mode.

#include "platform/appkit/ModalResponse.h"
#include "platform/appkit/WindowLevel.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ns {

class OpenPanel {
public:
    // At the modal-panel level, as the class's level policy makes it.
    static std::shared_ptr<OpenPanel> openPanel() {
        auto panel = std::make_shared<OpenPanel>();
        panel->setLevel(kModalPanelWindowLevel);
        return panel;
    }

    bool canChooseFiles() const { return canChooseFiles_; }
    void setCanChooseFiles(bool on) { canChooseFiles_ = on; }
    bool canChooseDirectories() const { return canChooseDirectories_; }
    void setCanChooseDirectories(bool on) { canChooseDirectories_ = on; }
    bool allowsMultipleSelection() const { return multiple_; }
    void setAllowsMultipleSelection(bool on) { multiple_ = on; }
    bool canCreateDirectories() const { return canCreateDirectories_; }
    void setCanCreateDirectories(bool on) { canCreateDirectories_ = on; }
    // Where the panel starts.
    const std::string& directoryURL() const { return directory_; }
    void setDirectoryURL(std::string path) { directory_ = std::move(path); }
    // File name extensions without the dot ("app"); empty: any file.
    const std::vector<std::string>& allowedFileTypes() const { return types_; }
    void setAllowedFileTypes(std::vector<std::string> types) { types_ = std::move(types); }
    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    WindowLevel level() const { return level_; }
    // Takes the class's level policy's answer for the level asked for.
    void setLevel(WindowLevel level);
    // Every open panel takes policy(level) for each level asked of it; null
    // takes the level asked for. Reset for testing.
    using LevelPolicy = WindowLevelPolicy;
    static void setLevelPolicy(LevelPolicy policy);
    void center() {}

    // ModalResponseOK with the chosen paths in URLs(), or ModalResponseCancel.
    ModalResponse runModal();
    const std::vector<std::filesystem::path>& URLs() const { return urls_; }
    std::optional<std::filesystem::path> URL() const;

    // Whether the panel would offer the path.
    bool accepts(const std::filesystem::path& path) const;


private:
    bool canChooseFiles_ = true;
    bool canChooseDirectories_ = false;
    bool multiple_ = false;
    bool canCreateDirectories_ = false;
    std::string directory_;
    std::vector<std::string> types_;
    std::string message_;
    std::string prompt_ = "Open";
    WindowLevel level_ = kModalPanelWindowLevel;
    std::vector<std::filesystem::path> urls_;
};

} // namespace ns
