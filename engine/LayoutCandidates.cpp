/*
 * Pairs saved layout windows with current ones, leaving the caller's list untouched. The
 * constructor groups list indices by application title, firstMatch walks the relevant groups in
 * list order, and take updates the counts that factsFor reads for later searches. firstMatch marks
 * nothing itself, so call take on its result before the next search, or the same window can be
 * returned again.
 */
#include "engine/LayoutCandidates.h"

#include "engine/StringSimilarity.h"

#include <algorithm>

namespace engine {

namespace k = layoutkey;

LayoutCandidates::LayoutCandidates(const std::vector<QLNWindowLayoutDescription>& current)
    : current_(current), taken_(current.size(), 0) {
    for (std::size_t i = 0; i < current.size(); ++i) {
        const LayoutDescription& c = current[i].values;
        const std::string& title = layoutText(c, k::parentTitle);
        App& app = apps_[title];
        app.windows.indices.push_back(i);
        ++app.untaken;
        if (const std::string& doc = layoutText(c, k::document); !doc.empty()) ++app.documents[doc];
        // A short-named window is in both its application's run and this one; firstMatch reads
        // application runs just for longer names, so no index comes up twice.
        if (characterCount(title) < 2) unnamed_.indices.push_back(i);
    }
}

// A taken mark is never cleared, so start can move forward for good.
void LayoutCandidates::skipTaken(Run& run) const {
    while (run.start < run.indices.size() && taken(run.indices[run.start])) ++run.start;
}

SameAppFacts LayoutCandidates::factsFor(const LayoutDescription& s, const App* app, int accuracy) const {
    SameAppFacts f;
    if (!app || app->untaken == 0) return f;
    f.empty = false;
    const std::string& doc = layoutText(s, k::document);
    if (!doc.empty())
        if (const auto it = app->documents.find(doc); it != app->documents.end() && it->second > 0)
            f.showsSavedDocument = true;
    // This compares against each untaken window of the application, so it runs for accuracy 3
    // alone.
    if (accuracy == 3)
        for (std::size_t i = app->windows.start; i < app->windows.indices.size(); ++i) {
            const std::size_t n = app->windows.indices[i];
            if (taken(n)) continue;
            const std::string& theirs = layoutText(current_[n].values, k::document);
            if (!theirs.empty()) f.bestSimilarity = std::max(f.bestSimilarity, stringSimilarity(doc, theirs));
        }
    return f;
}

std::optional<std::size_t> LayoutCandidates::firstMatch(const LayoutDescription& s, int accuracy,
                                                        const std::function<bool(std::size_t)>& accept) {
    const std::string& title = layoutText(s, k::parentTitle);
    const bool named = characterCount(title) >= 2;
    const auto it = apps_.find(title);
    App* app = it == apps_.end() ? nullptr : &it->second;
    const SameAppFacts facts = factsFor(s, app, accuracy);

    // Rules 2 and 4 want the same named application; rules 1 and 3 also
    // let a window whose application has no name of two characters take
    // the frame. A short name's own windows are all among those.
    Run* own = named && app ? &app->windows : nullptr;
    // For accuracy 2 or 4 with a short saved title, both runs stay null and the result is nullopt.
    Run* unnamed = accuracy == 1 || accuracy == 3 ? &unnamed_ : nullptr;
    if (own) skipTaken(*own);
    if (unnamed) skipTaken(*unnamed);
    std::size_t a = own ? own->start : 0, b = unnamed ? unnamed->start : 0;
    const std::size_t aEnd = own ? own->indices.size() : 0, bEnd = unnamed ? unnamed->indices.size() : 0;
    while (a < aEnd || b < bEnd) {
        std::size_t n;
        // Merges two ascending runs by smaller index: own {1, 4} and unnamed {0, 5} are tried as
        // 0, 1, 4, 5.
        if (b >= bEnd || (a < aEnd && own->indices[a] < unnamed->indices[b])) n = own->indices[a++];
        else n = unnamed->indices[b++];
        // skipTaken drops taken entries at the front only; later ones are passed over here.
        if (taken(n)) continue;
        if (shouldRestore(accuracy, s, current_[n].values, facts) && accept(n)) return n;
    }
    return std::nullopt;
}

void LayoutCandidates::take(std::size_t index) {
    // A repeated take must not lower the counts twice, as the unsigned untaken would wrap below
    // zero.
    if (index >= taken_.size() || taken(index)) return;
    taken_[index] = 1;
    const LayoutDescription& c = current_[index].values;
    App& app = apps_[layoutText(c, k::parentTitle)];
    --app.untaken;
    if (const std::string& doc = layoutText(c, k::document); !doc.empty())
        if (const auto it = app.documents.find(doc); it != app.documents.end() && it->second > 0) --it->second;
}

std::vector<QLNWindowLayoutDescription> LayoutCandidates::remaining() const {
    std::vector<QLNWindowLayoutDescription> out;
    out.reserve(current_.size());
    for (std::size_t i = 0; i < current_.size(); ++i)
        if (!taken(i)) out.push_back(current_[i]);
    return out;
}

} // namespace engine
