/*
 * Works out the parts of a simulated window: which exist, where they lie, which one is under a
 * point and what roles they report. Geometry is computed from the window's current frame at each
 * call, so nothing needs updating when it moves. hasPart is the common gate: partFrame, childParts
 * and the lookups of extra children ask it before they trust a part. Handles pack a PartRef into
 * one number and unpack it again, without checking it against a window.
 */
#include "platform/sim/WindowParts.h"

#include <algorithm>

namespace sim {

namespace {

// Offsets from the window's top-left corner, in points. The three buttons start at x 7, 27 and 47,
// each 14 wide.
constexpr double kButtonLeft = 7;
constexpr double kButtonPitch = 20;
constexpr double kButtonTop = 6;
constexpr ns::Size kButtonSize{14, 16};
constexpr double kTitleCharWidth = 7;

int buttonIndex(WindowPart p) {
    switch (p) {
    case WindowPart::CloseButton: return 0;
    case WindowPart::MinimizeButton: return 1;
    case WindowPart::GreenButton: return 2;
    default: return -1;
    }
}

} // namespace

// The low 8 bits hold the part and the bits above them child + 1, so that a child of -1 leaves
// them zero. Child 2 is stored as 3 << 8 = 768 plus the part's number, and partFromHandle takes
// the 1 off again.
ax::PartHandle partHandle(PartRef part) {
    return static_cast<ax::PartHandle>(part.part) |
           (static_cast<ax::PartHandle>(static_cast<std::uint32_t>(part.child + 1)) << 8);
}

PartRef partFromHandle(ax::PartHandle handle) {
    const auto kind = handle & 0xFF;
    // An unknown kind becomes a child of index -1, which hasPart refuses for every window. The
    // test needs Child to stay the highest value of WindowPart.
    if (kind > static_cast<ax::PartHandle>(WindowPart::Child)) return {WindowPart::Child, -1};
    return {static_cast<WindowPart>(kind), static_cast<int>(static_cast<std::uint32_t>(handle >> 8)) - 1};
}

// Differs from hasPart, which ignores full screen: a full-screen window still has its buttons and
// title, but partAt doesn't find them.
bool titleBarShown(const Window& w) { return w.hasTitleBar && !w.fullScreen; }

bool hasPart(const Window& w, PartRef part) {
    switch (part.part) {
    case WindowPart::Window: return true;
    case WindowPart::CloseButton: return w.hasTitleBar && w.closeButton;
    case WindowPart::MinimizeButton: return w.hasTitleBar && w.minimizeButton;
    case WindowPart::GreenButton: return w.hasTitleBar && (w.zoomButton || w.fullScreenButton);
    case WindowPart::Title: return w.hasTitleBar;
    case WindowPart::Content: return true;
    case WindowPart::Child: return part.child >= 0 && static_cast<std::size_t>(part.child) < w.children.size();
    }
    return false;
}

// A part the window lacks gives an empty rectangle; the check also keeps the child index below in
// range.
ns::Rect partFrame(const Window& w, PartRef part) {
    if (!hasPart(w, part)) return {};
    const ns::Rect& f = w.frame;
    const double bar = titleBarShown(w) ? kTitleBarHeight : 0;
    switch (part.part) {
    case WindowPart::Window: return f;
    case WindowPart::CloseButton:
    case WindowPart::MinimizeButton:
    case WindowPart::GreenButton:
        return ns::Rect({f.minX() + kButtonLeft + kButtonPitch * buttonIndex(part.part), f.minY() + kButtonTop},
                        kButtonSize);
    case WindowPart::Title: {
        // The title is centred and estimated at 7 points per byte, with 140 points kept free. In a
        // window 800 wide, 10 bytes give a width of 70 starting at 365; a window of 140 or less
        // leaves a width of 0.
        const double room = std::max(0.0, f.width() - 140);
        const double width = std::min(room, kTitleCharWidth * static_cast<double>(w.title.size()));
        return ns::Rect(f.minX() + (f.width() - width) / 2, f.minY() + kButtonTop, width, kButtonSize.height);
    }
    case WindowPart::Content:
        // Clamped because a window may be lower than its title bar: a height of 20 less 28 gives
        // 0, not -8.
        return ns::Rect(f.minX(), f.minY() + bar, f.width(), std::max(0.0, f.height() - bar));
    case WindowPart::Child: {
        const ns::Rect& c = w.children[static_cast<std::size_t>(part.child)].frame;
        return ns::Rect(f.minX() + c.minX(), f.minY() + c.minY(), c.width(), c.height());
    }
    }
    return {};
}

// The order is fixed: title-bar parts, then the extra children in their own order, and the content
// last.
std::vector<PartRef> childParts(const Window& w) {
    std::vector<PartRef> out;
    for (WindowPart p : {WindowPart::CloseButton, WindowPart::MinimizeButton, WindowPart::GreenButton, WindowPart::Title})
        if (hasPart(w, {p})) out.push_back({p});
    for (std::size_t i = 0; i < w.children.size(); ++i) out.push_back({WindowPart::Child, static_cast<int>(i)});
    out.push_back({WindowPart::Content});
    return out;
}

std::optional<PartRef> partAt(const Window& w, ns::Point p) {
    // Tested first, so an extra child that sticks out of the window isn't hit there.
    if (!ns::pointInRect(p, w.frame)) return std::nullopt;
    // Runs from the last child to the first, so the later one wins where two overlap. Children
    // also come before the title bar and can cover its buttons.
    for (std::size_t i = w.children.size(); i-- > 0;) {
        PartRef c{WindowPart::Child, static_cast<int>(i)};
        if (ns::pointInRect(p, partFrame(w, c))) return c;
    }
    if (titleBarShown(w) && p.y < w.frame.minY() + kTitleBarHeight) {
        for (WindowPart b : {WindowPart::CloseButton, WindowPart::MinimizeButton, WindowPart::GreenButton, WindowPart::Title})
            if (hasPart(w, {b}) && ns::pointInRect(p, partFrame(w, {b}))) return PartRef{b};
        // Bare title bar, including the place of a button the window lacks, counts as the window
        // itself.
        return PartRef{WindowPart::Window};
    }
    return PartRef{WindowPart::Content};
}

// Full screen wins when the window has both buttons, as they share one place.
std::string greenButtonSubrole(const Window& w) {
    return w.fullScreenButton ? "AXFullScreenButton" : "AXZoomButton";
}

// Only Child is checked against the window, since its role is read from the list by index. The
// other parts get their role whether or not the window has them, and partSubrole works the same
// way.
std::string partRole(const Window& w, PartRef part) {
    switch (part.part) {
    case WindowPart::Window: return w.role;
    case WindowPart::CloseButton:
    case WindowPart::MinimizeButton:
    case WindowPart::GreenButton: return "AXButton";
    case WindowPart::Title: return "AXStaticText";
    case WindowPart::Content: return "AXScrollArea";
    case WindowPart::Child:
        return hasPart(w, part) ? w.children[static_cast<std::size_t>(part.child)].role : std::string();
    }
    return {};
}

std::string partSubrole(const Window& w, PartRef part) {
    switch (part.part) {
    case WindowPart::Window: return w.subrole;
    case WindowPart::CloseButton: return "AXCloseButton";
    case WindowPart::MinimizeButton: return "AXMinimizeButton";
    case WindowPart::GreenButton: return greenButtonSubrole(w);
    case WindowPart::Title:
    case WindowPart::Content: return {};
    case WindowPart::Child:
        return hasPart(w, part) ? w.children[static_cast<std::size_t>(part.child)].subrole : std::string();
    }
    return {};
}

} // namespace sim
