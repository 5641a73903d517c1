#include "platform/appkit/OpenPanel.h"

#include "platform/appkit/UserBackend.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <mutex>

namespace ns {

namespace {

struct PanelState {
    std::mutex mutex;
    OpenPanel::LevelPolicy levelPolicy;
};

PanelState& state() {
    static PanelState s;
    return s;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

void OpenPanel::setLevel(WindowLevel level) {
    LevelPolicy policy;
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        policy = s.levelPolicy;
    }
    level_ = policy ? policy(level) : level;
}

void OpenPanel::setLevelPolicy(LevelPolicy policy) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.levelPolicy = std::move(policy);
}

bool OpenPanel::accepts(const std::filesystem::path& path) const {
    if (path.empty() || !path.is_absolute()) return false;
    std::error_code ec;
    const bool isDirectory = std::filesystem::is_directory(path, ec);
    const std::string ext = lower(path.extension().string());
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
        if (isMainThread()) RunLoop::main().runMode(RunLoopMode::ModalPanel, {}, 0);
    });
    if (chosen) urls_ = std::move(*chosen);
    return urls_.empty() ? ModalResponseCancel : ModalResponseOK;
}

std::optional<std::filesystem::path> OpenPanel::URL() const {
    if (urls_.empty()) return std::nullopt;
    return urls_.front();
}

void OpenPanel::resetForTesting() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.levelPolicy = nullptr;
}

} // namespace ns
