#pragma once
// The maker's web pages. Each comes from one setting, so that the settings
// window, the permission window and the menus open the same address, and
// every one is opened the same careful way: settings are text anyone can
// write, and a browser would also run a file or a script address.

#include <string>
#include <string_view>

namespace maker_pages {

// The maker's web site; the help pages are under the help setting, which
// falls back to the web site.
inline constexpr const char* kWebPageKey = "QLNMakerWebPage";
inline constexpr const char* kHelpPageKey = "QLNMakerHelpPage";
inline constexpr const char* kDefaultWebPage = "https://quillane.example.com";

enum class Page { Website, AccessibilityHelp, SnapAreaHelp };

std::string address(Page page);

// Opens an http or https address with a host in the browser. Anything else
// is refused with a log line naming it; false then.
bool openWebAddress(std::string_view address);

// The page's address, opened as above.
bool open(Page page);

} // namespace maker_pages
