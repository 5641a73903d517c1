#pragma once
// The rules of window layouts as pure functions over descriptions: which
// windows a save keeps (the save filter), the four matching rules a restore
// tries in turn, and when a window already stands where it was saved.
//
// A description is one window's texts by key ("size", "position",
// "windowName", "document", "parentTitle", ...); a key is present only when
// the window had the value. Lengths count characters, and a missing text has
// length 0.

#include "platform/foundation/Geometry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using LayoutDescription = std::map<std::string, std::string, std::less<>>;
// The current descriptions of one application, as the rules read them.
using SameAppDescriptions = std::vector<const LayoutDescription*>;

namespace layoutkey {
inline constexpr const char* size = "size";
inline constexpr const char* position = "position";
inline constexpr const char* parentDesc = "parentDesc";
inline constexpr const char* document = "document";
inline constexpr const char* windowName = "windowName";
inline constexpr const char* topLevelDesc = "topLevelDesc";
inline constexpr const char* desc = "desc";
inline constexpr const char* role = "role";
inline constexpr const char* parentTitle = "parentTitle";
} // namespace layoutkey

// Windows of this application are never saved.
inline constexpr const char* kLayoutExcludedAppTitle = "Marvoline";
inline constexpr double kLayoutMinWidth = 65;
inline constexpr double kLayoutMinHeight = 24;
// A window this close in every value counts as already in place.
inline constexpr double kLayoutFrameTolerance = 2;
inline constexpr int kLayoutAccuracies = 4;

// What the save reads of one window.
struct LayoutWindowFacts {
    bool positionSettable = false;
    // Has a close button and is not full screen.
    bool standardWindow = false;
    std::optional<std::string> title;
    std::optional<ns::Point> position; // global
    std::optional<ns::Size> size;
    std::optional<std::string> role;
    std::optional<std::string> topLevelDesc;
    std::optional<std::string> parentDesc;
    std::optional<std::string> parentTitle;
    std::optional<std::string> document;
    std::optional<std::string> desc;
};

// The save filter: the window's description, or none when it is not saved.
std::optional<LayoutDescription> layoutDescriptionFor(const LayoutWindowFacts& w);

// The text under a key; empty when the key is missing.
const std::string& layoutText(const LayoutDescription& d, const char* key);

// The folder of a document text (taken as a file path; a file URL by its
// path) as a file URL text ending in "/"; none for an empty text or one
// without a folder.
std::optional<std::string> documentFolder(const std::string& document);

// What the matching rules read of the current windows of s's application
// besides c, worked out once for each saved window.
struct SameAppFacts {
    bool empty = true;               // s's application has no current window
    bool showsSavedDocument = false; // one of them shows exactly s's document
    double bestSimilarity = 0;       // the best similarity of s's document among their non-empty ones
};
SameAppFacts sameAppFacts(const LayoutDescription& s, const SameAppDescriptions& sameApps, bool withSimilarity);

// The matching rules: whether current window c may take saved window s's
// frame. sameApps holds the current descriptions of s's application.
bool shouldRestoreAccuracy1(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions& sameApps);
bool shouldRestoreAccuracy2(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions& sameApps);
bool shouldRestoreAccuracy3(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions& sameApps);
bool shouldRestoreAccuracy4(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions& sameApps);
// The rule of accuracy 1 to 4; NO for any other accuracy.
bool shouldRestore(int accuracy, const LayoutDescription& s, const LayoutDescription& c,
                   const SameAppDescriptions& sameApps);
bool shouldRestore(int accuracy, const LayoutDescription& s, const LayoutDescription& c, const SameAppFacts& sameApp);

// Both windows' saved sizes and positions (missing texts read as zero)
// differ by at most the tolerance in width, height, x and y.
bool layoutFramesMatch(const LayoutDescription& s, const LayoutDescription& c);

// The saved frame, global; none unless both the size and the position were
// saved, so that a window is never sent to a zero size or to the origin.
std::optional<ns::Rect> savedLayoutFrame(const LayoutDescription& s);

// Where a saved frame goes on the displays there are now (global frames
// and usable frames, in the same order): a frame within one display's frame
// as it stands; any other onto the usable frame of the display that holds
// most of it, or of the nearest one, shrunk to fit. None without displays.
std::optional<ns::Rect> frameOnConnectedDisplay(const ns::Rect& saved, const std::vector<ns::Rect>& displays,
                                                const std::vector<ns::Rect>& usable);

} // namespace engine
