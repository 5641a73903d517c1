#include "shell/QLNMakerPages.h"

#include "platform/appkit/Workspace.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"

namespace maker_pages {

namespace {

std::string setting(const char* key) { return ns::UserDefaults::standard().stringForKey(key).value_or(""); }

std::string withoutTrailingSlashes(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string webPage() {
    const std::string site = setting(kWebPageKey);
    return withoutTrailingSlashes(site.empty() ? std::string(kDefaultWebPage) : site);
}

std::string helpPage() {
    const std::string help = setting(kHelpPageKey);
    return help.empty() ? webPage() : withoutTrailingSlashes(help);
}

} // namespace

std::string address(Page page) {
    switch (page) {
    case Page::Website: return webPage() + "/";
    case Page::AccessibilityHelp: return helpPage() + "/accessibility-api/";
    case Page::SnapAreaHelp: return helpPage() + "/marvoline-snap-areas";
    }
    return webPage() + "/";
}

bool openWebAddress(std::string_view text) {
    const auto url = ns::URL::URLWithString(text);
    if (!url || !url->isWebAddress()) {
        ns::log("Not opening \"" + std::string(text) + "\": only http and https addresses with a host are opened");
        return false;
    }
    ns::Workspace::shared().openURL(url->absoluteString());
    return true;
}

bool open(Page page) { return openWebAddress(address(page)); }

} // namespace maker_pages
