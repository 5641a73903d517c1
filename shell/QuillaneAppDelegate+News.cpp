// The news notice: the document downloaded at launch and the alert of its
// notice, shown once when the notice names a seen-key.

#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/AsyncURLConnection.h"
#include "shell/QLNNewsNotice.h"
#include "shell/QuillaneAppDelegate.h"

#include <algorithm>

namespace {

// A host name with an optional port, nothing that could reach into the
// rest of an address.
bool isHostName(const std::string& host) {
    // An empty text fails, as does one with a slash, an at sign or a space: "host:8080" passes,
    // "host/x" does not.
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':';
    });
}

} // namespace

// The setting is read on each call, and a missing one counts the same as an empty one: both lead
// to the default host.
std::string QuillaneAppDelegate::newsURL() {
    std::string host = ns::UserDefaults::standard().stringForKey(kNewsHostKey).value_or("");
    if (!host.empty()) {
        const auto url = ns::URL::URLWithString("https://" + host + kNewsPath);
        // The character check alone would let ":80" through, a port with no name before it, so the
        // parsed URL must also yield a host.
        if (!isHostName(host) || !url || url->host().empty()) {
            ns::log("The news host setting is not a host name: " + host + "; the default host is used");
            host.clear();
        }
    }
    if (host.empty()) host = kDefaultNewsHost;
    return "https://" + host + kNewsPath;
}

void QuillaneAppDelegate::startNewsRequest() {
    if (newsRequested_) return;
    // Set before the request goes out, so a second call returns at once while the first is still
    // running and also after it has failed.
    newsRequested_ = true;
    AsyncURLConnection::request_completeBlock_errorBlock(newsURL(), newsRequestCompletionBlock(),
                                                         newsRequestErrorBlock());
}

std::function<void(const ns::Data&)> QuillaneAppDelegate::newsRequestCompletionBlock() {
    // The download may finish after the delegate is gone, so the block carries a weak handle
    // instead of this. The data goes to a global queue and from there to the main queue, where
    // newsDataToMainQueueBlock locks the handle before anything is parsed.
    std::weak_ptr<QuillaneAppDelegate*> delegate = lifetime_;
    return [delegate](const ns::Data& data) {
        ns::dispatchGlobal([delegate, data] { newsDataToMainQueueBlock(delegate, data); }, ns::QueuePriority::Default);
    };
}

std::function<void(const ns::Error&)> QuillaneAppDelegate::newsRequestErrorBlock() {
    // A failed download leaves no log line and no alert.
    return [](const ns::Error&) {};
}

void QuillaneAppDelegate::newsDataToMainQueueBlock(std::weak_ptr<QuillaneAppDelegate*> delegate, ns::Data data) {
    ns::dispatchMain([delegate, data = std::move(data)] {
        if (const auto self = delegate.lock()) (*self)->newsParseAndFilterBlock(data);
    });
}

void QuillaneAppDelegate::newsParseAndFilterBlock(const ns::Data& data) {
    std::string problem;
    const auto notice = QLNNewsNotice::noticeWithData(data, &problem);
    if (!notice) {
        ns::log("The news document gives no notice: " + problem);
        return;
    }
    if (!notice->isForSystem(osFlags)) return;
    performOnMain([fields = notice->fields()](QuillaneAppDelegate& self) { self.newsAlertBlock(fields); });
}

// Accepts the bare key as well as the prefixed one, while newsAlertBlock writes just the prefixed
// form.
bool QuillaneAppDelegate::newsNoticeSeen(const std::string& seenKey) {
    auto& defaults = ns::UserDefaults::standard();
    return defaults.boolForKey(kNewsSeenKeyPrefix + seenKey) || defaults.boolForKey(seenKey);
}

// The field count decides what is shown. With 3 fields there is a title and a text but no
// seen-key, so nothing is marked; with 4 the last field is the key and there is no website button;
// with 5, fields[3] is the link and fields[4] the key.
void QuillaneAppDelegate::newsAlertBlock(const std::vector<std::string>& fields) {
    const std::size_t n = fields.size();
    if (n < 2) return;
    ns::Alert alert;
    alert.setMessageText(fields[1]);
    if (n >= 3) alert.setInformativeText(fields[2]);
    if (n >= 5) {
        alert.addButtonWithTitle(kNewsWebsiteButton);
        alert.addButtonWithTitle("OK");
    }
    if (n >= 4) {
        const std::string& seenKey = fields.back();
        // Marked before it shows: quitting while it is up counts as seen.
        const bool seen = newsNoticeSeen(seenKey);
        auto& defaults = ns::UserDefaults::standard();
        defaults.setBool_forKey(true, kNewsSeenKeyPrefix + seenKey);
        defaults.synchronize();
        if (seen) return;
    }
    alert.setIconName(kNewsIconName);

    ns::Application::shared().activateIgnoringOtherApps(true);
    const ns::ModalResponse response = alert.runModal();
    // The count is tested again because with fewer than five fields no website button was added,
    // and fields[3] is then absent or the seen-key.
    if (response == ns::AlertFirstButtonReturn && n >= 5) {
        const auto url = ns::URL::URLWithString(fields[3]);
        if (url && url->isWebAddress()) ns::Workspace::shared().openURL(url->absoluteString());
        else ns::log("The news notice's link is not a web address; nothing is opened: " + fields[3]);
    }
    ns::Application::shared().activateIgnoringOtherApps(true);
}
