#include "platform/appkit/OpenPanel.h"

#include "platform/foundation/ProcessState.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace ns {

namespace {

struct PanelState {
    std::mutex mutex;
    // An empty list is a cancel.
    std::deque<std::vector<std::string>> answers;
    std::vector<OpenPanelRecord> shown;
    OpenPanel::LevelPolicy levelPolicy;
};

PanelState& state() { return processState("AppKit").piece<PanelState>(); }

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
    const bool typed = !ext.empty() && std::any_of(types_.begin(), types_.end(), [&](const std::string& t) {
        return "." + lower(t) == ext;
    });
    // A bundle (an application) is offered as a file of its type.
    if (isDirectory && !typed) return canChooseDirectories_;
    if (!canChooseFiles_) return false;
    return types_.empty() || typed;
}

ModalResponse OpenPanel::runModal() {
    OpenPanelRecord rec;
    rec.message = message_;
    rec.directory = directory_;
    rec.allowedFileTypes = types_;
    rec.canChooseFiles = canChooseFiles_;
    rec.canChooseDirectories = canChooseDirectories_;
    rec.allowsMultipleSelection = multiple_;
    rec.level = level_;

    std::optional<std::vector<std::string>> answer;
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.answers.empty()) {
            answer = std::move(s.answers.front());
            s.answers.pop_front();
        }
    }
    if (isMainThread()) RunLoop::main().runMode(RunLoopMode::ModalPanel, {}, 0);

    urls_.clear();
    if (!answer) {
        log("Open panel: no answer given; cancelled");
    } else if (!answer->empty()) {
        std::vector<std::filesystem::path> chosen(answer->begin(), answer->end());
        const bool tooMany = chosen.size() > 1 && !multiple_;
        const auto refused = std::find_if(chosen.begin(), chosen.end(), [&](const auto& p) { return !accepts(p); });
        if (tooMany) {
            log("Open panel: several paths given where one may be chosen; cancelled");
        } else if (refused != chosen.end()) {
            log("Open panel: \"" + refused->string() + "\" cannot be chosen here; cancelled");
        } else {
            urls_ = std::move(chosen);
        }
    }
    rec.chosen = urls_;
    rec.response = urls_.empty() ? ModalResponseCancel : ModalResponseOK;
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.shown.push_back(rec);
    }
    return rec.response;
}

std::optional<std::filesystem::path> OpenPanel::URL() const {
    if (urls_.empty()) return std::nullopt;
    return urls_.front();
}

void OpenPanel::scriptAnswer(std::vector<std::string> paths) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.answers.push_back(std::move(paths));
}

void OpenPanel::scriptCancel() { scriptAnswer({}); }

std::size_t OpenPanel::scriptedAnswersLeft() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.answers.size();
}

std::vector<OpenPanelRecord> OpenPanel::shownPanels() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.shown;
}

} // namespace ns
