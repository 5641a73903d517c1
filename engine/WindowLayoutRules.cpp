#include "engine/WindowLayoutRules.h"

#include "engine/StringSimilarity.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace k = layoutkey;

namespace {

const std::string kEmpty;

std::size_t lengthOf(const LayoutDescription& d, const char* key) { return characterCount(layoutText(d, key)); }

bool has(const LayoutDescription& d, const char* key) { return d.find(key) != d.end(); }

// When c names an application (two characters or more), s must name the
// same one. A current window with a shorter application title passes.
bool sameApplicationOrUnnamed(const LayoutDescription& s, const LayoutDescription& c) {
    return lengthOf(c, k::parentTitle) < 2 || layoutText(s, k::parentTitle) == layoutText(c, k::parentTitle);
}

bool titleTest(const LayoutDescription& s, const LayoutDescription& c) {
    return lengthOf(c, k::windowName) == 0 || layoutText(s, k::windowName) == layoutText(c, k::windowName);
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

void put(LayoutDescription& d, const char* key, const std::optional<std::string>& value) {
    if (value) d[key] = *value;
}

} // namespace

const std::string& layoutText(const LayoutDescription& d, const char* key) {
    const auto it = d.find(key);
    return it == d.end() ? kEmpty : it->second;
}

std::optional<LayoutDescription> layoutDescriptionFor(const LayoutWindowFacts& w) {
    if (!w.positionSettable) return std::nullopt;
    if (!w.standardWindow && characterCount(w.title.value_or("")) < 2) return std::nullopt;
    LayoutDescription d;
    if (w.size) {
        if (w.size->width < kLayoutMinWidth || w.size->height < kLayoutMinHeight) return std::nullopt;
        d[k::size] = ns::stringFromSize(*w.size);
    }
    if (w.position) d[k::position] = ns::stringFromPoint(*w.position);
    if (w.parentTitle == kLayoutExcludedAppTitle) return std::nullopt;
    put(d, k::parentDesc, w.parentDesc);
    put(d, k::document, w.document);
    put(d, k::windowName, w.title);
    put(d, k::topLevelDesc, w.topLevelDesc);
    put(d, k::desc, w.desc);
    put(d, k::role, w.role);
    put(d, k::parentTitle, w.parentTitle);
    return d;
}

std::optional<std::string> documentFolder(const std::string& document) {
    if (document.empty()) return std::nullopt;
    std::string path = document;
    if (startsWith(path, "file://")) path.erase(0, 7);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return "file://" + path.substr(0, slash + 1);
}

bool shouldRestoreAccuracy1(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions& sameApps) {
    if (!sameApplicationOrUnnamed(s, c)) return false;
    const std::string& doc = layoutText(s, k::document);
    if (doc.empty()) return titleTest(s, c);
    if (has(c, k::document) && doc == layoutText(c, k::document)) return true;
    // Another window of the application has exactly this document: that
    // one is the right window, not c.
    for (const LayoutDescription* other : sameApps)
        if (other && layoutText(*other, k::document) == doc) return false;
    if (!has(c, k::document)) return titleTest(s, c);
    const auto dS = documentFolder(doc);
    const auto dC = documentFolder(layoutText(c, k::document));
    if (dS && dC && (startsWith(*dS, *dC) || startsWith(*dC, *dS))) return true;
    return titleTest(s, c);
}

bool shouldRestoreAccuracy2(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions&) {
    return lengthOf(s, k::windowName) >= 2 && layoutText(s, k::windowName) == layoutText(c, k::windowName) &&
           lengthOf(s, k::parentTitle) >= 2 && layoutText(s, k::parentTitle) == layoutText(c, k::parentTitle);
}

double bestDocumentSimilarity(const LayoutDescription& s, const SameAppDescriptions& sameApps) {
    double best = 0;
    const std::string& doc = layoutText(s, k::document);
    for (const LayoutDescription* other : sameApps) {
        if (!other) continue;
        const std::string& theirs = layoutText(*other, k::document);
        if (!theirs.empty()) best = std::max(best, stringSimilarity(doc, theirs));
    }
    return best;
}

bool shouldRestoreAccuracy3WithBest(const LayoutDescription& s, const LayoutDescription& c,
                                    const SameAppDescriptions& sameApps, double best) {
    if (!sameApplicationOrUnnamed(s, c)) return false;
    if (sameApps.empty()) return true;
    return stringSimilarity(layoutText(s, k::document), layoutText(c, k::document)) >= best;
}

bool shouldRestoreAccuracy3(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions& sameApps) {
    return shouldRestoreAccuracy3WithBest(s, c, sameApps, bestDocumentSimilarity(s, sameApps));
}

bool shouldRestoreAccuracy4(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions&) {
    return lengthOf(s, k::parentTitle) >= 2 && layoutText(s, k::parentTitle) == layoutText(c, k::parentTitle);
}

bool shouldRestore(int accuracy, const LayoutDescription& s, const LayoutDescription& c,
                   const SameAppDescriptions& sameApps) {
    switch (accuracy) {
    case 1: return shouldRestoreAccuracy1(s, c, sameApps);
    case 2: return shouldRestoreAccuracy2(s, c, sameApps);
    case 3: return shouldRestoreAccuracy3(s, c, sameApps);
    case 4: return shouldRestoreAccuracy4(s, c, sameApps);
    default: return false;
    }
}

bool layoutFramesMatch(const LayoutDescription& s, const LayoutDescription& c) {
    const ns::Size ss = ns::sizeFromString(layoutText(s, k::size));
    const ns::Size cs = ns::sizeFromString(layoutText(c, k::size));
    const ns::Point sp = ns::pointFromString(layoutText(s, k::position));
    const ns::Point cp = ns::pointFromString(layoutText(c, k::position));
    return std::fabs(ss.width - cs.width) <= kLayoutFrameTolerance &&
           std::fabs(ss.height - cs.height) <= kLayoutFrameTolerance &&
           std::fabs(sp.x - cp.x) <= kLayoutFrameTolerance && std::fabs(sp.y - cp.y) <= kLayoutFrameTolerance;
}

std::optional<ns::Rect> savedLayoutFrame(const LayoutDescription& s) {
    if (!has(s, k::size) || !has(s, k::position)) return std::nullopt;
    const ns::Size size = ns::sizeFromString(layoutText(s, k::size));
    // A save never keeps a window without a size; such a text was damaged
    // or edited, and restoring it would make the window vanish.
    if (!(size.width > 0 && size.height > 0)) return std::nullopt;
    return ns::Rect{ns::pointFromString(layoutText(s, k::position)), size};
}

} // namespace engine
