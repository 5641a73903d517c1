#pragma once
// What a person needs of a window's layout: every shown control lies
// inside the view that holds it, and no two shown controls side by side
// cover each other. A scrolling document may be larger than the view
// showing it, and a backdrop lies behind everything by design.

#include "platform/appkit/ScrollView.h"
#include "platform/appkit/TextField.h"
#include "platform/appkit/View.h"
#include "platform/appkit/VisualEffectView.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

inline std::string describeView(const ns::View& view) {
    std::string text = view.className();
    if (const auto* field = dynamic_cast<const ns::TextField*>(&view)) text += " \"" + field->stringValue() + "\"";
    const ns::Rect f = view.frame();
    return text + " at " + std::to_string(f.minX()) + " " + std::to_string(f.minY()) + " " +
           std::to_string(f.width()) + " " + std::to_string(f.height());
}

inline void expectNothingOverlaps(const ns::View& parent, const std::string& where) {
    const bool scrolls = dynamic_cast<const ns::ScrollView*>(&parent) != nullptr || parent.className() == "NSClipView";
    const ns::Rect bounds = parent.bounds();
    std::vector<const ns::View*> shown;
    for (const auto& sub : parent.subviews())
        if (!sub->isHidden() && !dynamic_cast<const ns::VisualEffectView*>(sub.get())) shown.push_back(sub.get());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const ns::Rect f = shown[i]->frame();
        if (!scrolls) {
            EXPECT_TRUE(ns::containsRect(bounds, f))
                << where << ": " << describeView(*shown[i]) << " lies outside " << describeView(parent);
        }
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const ns::Rect common = ns::intersection(f, shown[j]->frame());
            EXPECT_FALSE(common.width() > 0 && common.height() > 0)
                << where << ": " << describeView(*shown[i]) << " overlaps " << describeView(*shown[j]);
        }
        expectNothingOverlaps(*shown[i], where);
    }
}

} // namespace test
