#include "platform/capture/ShareableContent.h"

#include "platform/foundation/DispatchQueue.h"

namespace sc {

ns::Error streamError(StreamErrorCode code, const std::string& description) {
    ns::Error e;
    e.domain = kStreamErrorDomain;
    e.code = static_cast<std::int64_t>(code);
    e.localizedDescription = description;
    return e;
}

void ShareableContent::getShareableContentWithCompletionHandler(CompletionHandler completionHandler) {
    // Gathered here, on the caller's thread, because the window server
    // answers on the main thread only; the answer still comes from elsewhere.
    std::shared_ptr<ShareableContent> content;
    std::optional<ns::Error> error;
    if (!backend().captureAllowed()) {
        error = streamError(StreamErrorCode::UserDeclined, "This process may not record the screen");
    } else {
        std::vector<std::shared_ptr<Window>> windows;
        for (const BackendWindow& w : backend().shareableWindows()) windows.push_back(std::make_shared<Window>(w));
        content = std::make_shared<ShareableContent>(std::move(windows));
    }
    if (!completionHandler) return;
    ns::dispatchGlobal([completionHandler = std::move(completionHandler), content, error] { completionHandler(content, error); });
}

} // namespace sc
