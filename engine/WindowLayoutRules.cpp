/*
 * Decides whether a saved window description belongs to a current window, and where its saved
 * frame goes on the displays now connected. layoutDescriptionFor turns a window's facts into a map
 * of texts, and shouldRestore compares a saved map s with a current map c at one of four
 * accuracies. What the application's other windows say is first condensed by sameAppFacts, which
 * accuracies 1 and 3 draw on. The frame functions parse size and position back from their texts,
 * and frameOnConnectedDisplay works on plain rectangles alone.
 */
#include "engine/WindowLayoutRules.h"

#include "engine/StringSimilarity.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace k = layoutkey;

namespace {

// layoutText returns a reference, so its answer for a missing key must be an object that outlives
// the call.
const std::string kEmpty;

// Counts characters, so a single accented letter of two bytes is still one and stays under the
// minimum of two used below.
std::size_t lengthOf(const LayoutDescription& d, const char* key) { return characterCount(layoutText(d, key)); }

// Tells a missing key from one with an empty text, which layoutText answers alike.
bool has(const LayoutDescription& d, const char* key) { return d.find(key) != d.end(); }

// When c names an application (two characters or more), s must name the
// same one. A current window with a shorter application title passes.
bool sameApplicationOrUnnamed(const LayoutDescription& s, const LayoutDescription& c) {
    return lengthOf(c, k::parentTitle) < 2 || layoutText(s, k::parentTitle) == layoutText(c, k::parentTitle);
}

bool titleTest(const LayoutDescription& s, const LayoutDescription& c) {
    // Not symmetric: a current window without a title passes against any saved one, while a titled
    // one fails against a saved window without a title.
    return lengthOf(c, k::windowName) == 0 || layoutText(s, k::windowName) == layoutText(c, k::windowName);
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

void put(LayoutDescription& d, const char* key, const std::optional<std::string>& value) {
    // A missing value leaves no key behind, which accuracy1 relies on when it asks whether the
    // current window has a document.
    if (value) d[key] = *value;
}

} // namespace

const std::string& layoutText(const LayoutDescription& d, const char* key) {
    const auto it = d.find(key);
    return it == d.end() ? kEmpty : it->second;
}

std::optional<LayoutDescription> layoutDescriptionFor(const LayoutWindowFacts& w) {
    if (!w.positionSettable) return std::nullopt;
    // A window that is not a standard one needs a title of at least two characters; a missing
    // title counts as none.
    if (!w.standardWindow && characterCount(w.title.value_or("")) < 2) return std::nullopt;
    LayoutDescription d;
    // A window without a size is still described, but savedLayoutFrame later gives no frame for
    // it.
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
    // The prefix is taken off here and put back at the end, so a plain path and one with the
    // prefix give the same folder. For /work/notes/a.txt that is /work/notes/ behind the prefix; a
    // text without a slash has no folder.
    if (startsWith(path, "file://")) path.erase(0, 7);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return "file://" + path.substr(0, slash + 1);
}

SameAppFacts sameAppFacts(const LayoutDescription& s, const SameAppDescriptions& sameApps, bool withSimilarity) {
    SameAppFacts f;
    const std::string& doc = layoutText(s, k::document);
    for (const LayoutDescription* other : sameApps) {
        if (!other) continue;
        f.empty = false;
        const std::string& theirs = layoutText(*other, k::document);
        if (!doc.empty() && theirs == doc) f.showsSavedDocument = true;
        // Similarity is computed on request because only accuracy3 reads it; facts made without it
        // must not be passed to that accuracy. Windows without a document do not raise the best
        // score.
        if (withSimilarity && !theirs.empty()) f.bestSimilarity = std::max(f.bestSimilarity, stringSimilarity(doc, theirs));
    }
    return f;
}

namespace {

bool accuracy1(const LayoutDescription& s, const LayoutDescription& c, const SameAppFacts& sameApp) {
    if (!sameApplicationOrUnnamed(s, c)) return false;
    const std::string& doc = layoutText(s, k::document);
    // Without a saved document the title alone decides. From here on the order counts: the same
    // document settles it at once, before other windows or folders are looked at.
    if (doc.empty()) return titleTest(s, c);
    if (has(c, k::document) && doc == layoutText(c, k::document)) return true;
    // Another window of the application has exactly this document: that
    // one is the right window, not c.
    if (sameApp.showsSavedDocument) return false;
    if (!has(c, k::document)) return titleTest(s, c);
    const auto dS = documentFolder(doc);
    const auto dC = documentFolder(layoutText(c, k::document));
    // One folder may contain the other, so /work/ fits /work/notes/. The slash that documentFolder
    // leaves at the end keeps /work/ from fitting /workshop/.
    if (dS && dC && (startsWith(*dS, *dC) || startsWith(*dC, *dS))) return true;
    return titleTest(s, c);
}

bool accuracy2(const LayoutDescription& s, const LayoutDescription& c) {
    // Stricter than accuracy1 about names: both title and application must have two characters or
    // more, so a window lacking either never passes.
    return lengthOf(s, k::windowName) >= 2 && layoutText(s, k::windowName) == layoutText(c, k::windowName) &&
           lengthOf(s, k::parentTitle) >= 2 && layoutText(s, k::parentTitle) == layoutText(c, k::parentTitle);
}

bool accuracy3(const LayoutDescription& s, const LayoutDescription& c, const SameAppFacts& sameApp) {
    if (!sameApplicationOrUnnamed(s, c)) return false;
    if (sameApp.empty) return true;
    // A tie passes, so c is not beaten by an equally good window or by its own entry in the list.
    // With a best score of 0.8, 0.8 is accepted and 0.79 is not. Two missing documents score 1.
    return stringSimilarity(layoutText(s, k::document), layoutText(c, k::document)) >= sameApp.bestSimilarity;
}

bool accuracy4(const LayoutDescription& s, const LayoutDescription& c) {
    return lengthOf(s, k::parentTitle) >= 2 && layoutText(s, k::parentTitle) == layoutText(c, k::parentTitle);
}

} // namespace

bool shouldRestore(int accuracy, const LayoutDescription& s, const LayoutDescription& c, const SameAppFacts& sameApp) {
    switch (accuracy) {
    case 1: return accuracy1(s, c, sameApp);
    case 2: return accuracy2(s, c);
    case 3: return accuracy3(s, c, sameApp);
    case 4: return accuracy4(s, c);
    default: return false;
    }
}

bool shouldRestore(int accuracy, const LayoutDescription& s, const LayoutDescription& c,
                   const SameAppDescriptions& sameApps) {
    // Comparing many current windows with the same s can reuse one set of facts through the
    // overload above; this one builds them anew on each call.
    return shouldRestore(accuracy, s, c, sameAppFacts(s, sameApps, accuracy == 3));
}

bool shouldRestoreAccuracy1(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions& sameApps) {
    return shouldRestore(1, s, c, sameApps);
}

bool shouldRestoreAccuracy2(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions& sameApps) {
    return shouldRestore(2, s, c, sameApps);
}

bool shouldRestoreAccuracy3(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions& sameApps) {
    return shouldRestore(3, s, c, sameApps);
}

bool shouldRestoreAccuracy4(const LayoutDescription& s, const LayoutDescription& c, const SameAppDescriptions& sameApps) {
    return shouldRestore(4, s, c, sameApps);
}

bool layoutFramesMatch(const LayoutDescription& s, const LayoutDescription& c) {
    const ns::Size ss = ns::sizeFromString(layoutText(s, k::size));
    const ns::Size cs = ns::sizeFromString(layoutText(c, k::size));
    const ns::Point sp = ns::pointFromString(layoutText(s, k::position));
    const ns::Point cp = ns::pointFromString(layoutText(c, k::position));
    // Each of the four values must keep within the tolerance by itself, the limit included; the
    // differences are not added up.
    return std::fabs(ss.width - cs.width) <= kLayoutFrameTolerance &&
           std::fabs(ss.height - cs.height) <= kLayoutFrameTolerance &&
           std::fabs(sp.x - cp.x) <= kLayoutFrameTolerance && std::fabs(sp.y - cp.y) <= kLayoutFrameTolerance;
}

std::optional<ns::Rect> savedLayoutFrame(const LayoutDescription& s) {
    if (!has(s, k::size) || !has(s, k::position)) return std::nullopt;
    return ns::Rect{ns::pointFromString(layoutText(s, k::position)), ns::sizeFromString(layoutText(s, k::size))};
}

namespace {

double overlapArea(const ns::Rect& a, const ns::Rect& b) {
    const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    // Both sides must be positive before multiplying: rectangles apart on both axes, say -10 and
    // -20, would otherwise give an overlap of 200.
    return w > 0 && h > 0 ? w * h : 0;
}

double distanceBetween(const ns::Rect& a, const ns::Rect& b) {
    // The gap on an axis is 0 where the rectangles overlap or touch; gaps of 30 and 40 make a
    // distance of 50.
    const double dx = std::max({0.0, b.minX() - a.maxX(), a.minX() - b.maxX()});
    const double dy = std::max({0.0, b.minY() - a.maxY(), a.minY() - b.maxY()});
    return std::hypot(dx, dy);
}

bool within(const ns::Rect& inner, const ns::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.minY() >= outer.minY() && inner.maxX() <= outer.maxX() &&
           inner.maxY() <= outer.maxY();
}

} // namespace

std::optional<ns::Rect> frameOnConnectedDisplay(const ns::Rect& saved, const std::vector<ns::Rect>& displays,
                                                const std::vector<ns::Rect>& usable) {
    // The lists run in parallel: usable[i] must belong to displays[i].
    if (displays.empty() || usable.size() != displays.size()) return std::nullopt;
    std::size_t best = 0;
    // An overlap of -1 means no display is chosen yet, so the first one is taken even with no
    // overlap at all.
    double bestOverlap = -1, bestDistance = 0;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        if (within(saved, displays[i])) return saved;
        const double overlap = overlapArea(saved, displays[i]);
        const double distance = distanceBetween(saved, displays[i]);
        // As soon as either side overlaps, the larger area wins and distance no longer counts;
        // with no overlap so far the nearer display wins. On a tie the earlier one stays.
        const bool better = overlap > 0 || bestOverlap > 0 ? overlap > bestOverlap
                                                           : bestOverlap < 0 || distance < bestDistance;
        if (better) {
            best = i;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    const ns::Rect& u = usable[best];
    ns::Rect r = saved;
    // Shrinking comes first because std::clamp needs its lower bound not above its upper one,
    // which a frame wider than the usable area would break. With usable 0 to 1440, a saved x of
    // 2000 and width 800, x becomes 640.
    r.size.width = std::min(r.width(), u.width());
    r.size.height = std::min(r.height(), u.height());
    r.origin.x = std::clamp(r.minX(), u.minX(), u.maxX() - r.width());
    r.origin.y = std::clamp(r.minY(), u.minY(), u.maxY() - r.height());
    return r;
}

} // namespace engine
