#pragma once
// The windows and applications this process may capture, gathered when
// asked and handed over on a framework thread.

#include "platform/capture/Backend.h"
#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sc {

inline constexpr const char* kStreamErrorDomain = "SCStreamErrorDomain";

enum class StreamErrorCode : std::int64_t {
    UserDeclined = -3801,              // no Screen Recording permission
    FailedToStart = -3802,             // nothing to capture: a zero size
    NoCaptureSource = -3803,           // the window is gone
    AttemptToStartStreamState = -3804, // started while running
    AttemptToStopStreamState = -3805,  // stopped while not running
};

ns::Error streamError(StreamErrorCode code, const std::string& description);

struct RunningApplication {
    int processID = 0;
    std::string applicationName;
    std::string bundleIdentifier;
};

// A window as the capture framework knows it, taken when the content was
// gathered.
class Window {
public:
    explicit Window(const BackendWindow& w)
        : windowID_(w.windowID), frame_(w.frame), title_(w.title), windowLayer_(w.layer), onScreen_(w.onScreen),
          owningApplication_{w.pid, w.applicationName, w.bundleIdentifier} {}

    WindowID windowID() const { return windowID_; }
    const ns::Rect& frame() const { return frame_; } // global, y down
    const std::string& title() const { return title_; }
    int windowLayer() const { return windowLayer_; }
    bool isOnScreen() const { return onScreen_; }
    const RunningApplication& owningApplication() const { return owningApplication_; }

private:
    WindowID windowID_;
    ns::Rect frame_;
    std::string title_;
    int windowLayer_;
    bool onScreen_;
    RunningApplication owningApplication_;
};

class ShareableContent {
public:
    using CompletionHandler =
        std::function<void(std::shared_ptr<ShareableContent> content, std::optional<ns::Error> error)>;

    // Gathers the content now and calls the handler on a framework thread:
    // with the content, or with an error and no content when this process
    // may not record the screen.
    static void getShareableContentWithCompletionHandler(CompletionHandler completionHandler);

    explicit ShareableContent(std::vector<std::shared_ptr<Window>> windows) : windows_(std::move(windows)) {}
    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }

private:
    std::vector<std::shared_ptr<Window>> windows_;
};

} // namespace sc
