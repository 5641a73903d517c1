#pragma once
// The current windows of a layout restore, indexed once by application, so
// that each saved window looks only at the windows that may take its frame
// and a matched window is marked taken rather than erased from the list.

#include "engine/QLNWindowLayoutDescription.h"
#include "engine/WindowLayoutRules.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class LayoutCandidates {
public:
    // The list must outlive the index and stay unchanged.
    explicit LayoutCandidates(const std::vector<QLNWindowLayoutDescription>& current);

    // The first window not yet taken, in list order, that the rule of the
    // accuracy lets take s's frame and that accept agrees to.
    std::optional<std::size_t> firstMatch(const LayoutDescription& s, int accuracy,
                                          const std::function<bool(std::size_t)>& accept);
    void take(std::size_t index);
    bool taken(std::size_t index) const { return taken_[index] != 0; }
    const std::vector<QLNWindowLayoutDescription>& windows() const { return current_; }
    // The windows not taken, in list order.
    std::vector<QLNWindowLayoutDescription> remaining() const;

private:
    // Indices in list order; the front ones already taken are skipped once.
    struct Run {
        std::vector<std::size_t> indices;
        std::size_t start = 0;
    };
    struct App {
        Run windows;
        std::size_t untaken = 0;
        std::unordered_map<std::string, std::size_t> documents; // untaken, by document
    };
    SameAppFacts factsFor(const LayoutDescription& s, const App* app, int accuracy) const;
    void skipTaken(Run& run) const;

    const std::vector<QLNWindowLayoutDescription>& current_;
    std::vector<char> taken_;
    std::unordered_map<std::string, App> apps_; // by "parentTitle"
    Run unnamed_;                                // "parentTitle" shorter than two characters
};

} // namespace engine
