#pragma once
// One window of a window layout: its texts by key, as saved, and for the
// current windows of a restore the window's Accessibility element ("axRef"),
// which is never saved.

#include "engine/WindowLayoutRules.h"
#include "platform/accessibility/Element.h"

#include <optional>

struct QLNWindowLayoutDescription {
    engine::LayoutDescription values;
    std::optional<ax::Element> axRef;

    // Equal keys, values and element.
    friend bool operator==(const QLNWindowLayoutDescription&, const QLNWindowLayoutDescription&) = default;
};
