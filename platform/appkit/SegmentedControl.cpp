/*
 * Runs a row of segments that can be chosen by mouse, by code or through bindings. Selection lives
 * in two places, a flag on each segment and lastSelected_, which setSelected_forSegment() keeps in
 * step. A click goes through startTracking(), continueTracking() and stopTracking(); the last
 * changes the selection, pushes it to the bindings unless the mode is momentary, and then sends
 * the action. Hit testing, drawing and press points all take their geometry from rectForSegment(),
 * so they agree on where a segment is.
 */
#include "platform/appkit/SegmentedControl.h"

#include "platform/appkit/ControlDrawing.h"

#include <algorithm>

namespace ns {

namespace {
// labelForSegment() returns a reference, so an invalid index needs a string that outlives the
// call.
const std::string kEmpty;
} // namespace

SegmentedControl::SegmentedControl(const Rect& frame) : Control(frame) {}

std::shared_ptr<SegmentedControl> SegmentedControl::segmentedControlWithLabels(std::vector<std::string> labels,
                                                                               SegmentSwitchTracking mode,
                                                                               Action action, const void* target) {
    auto s = std::make_shared<SegmentedControl>();
    s->setSegmentCount(static_cast<int>(labels.size()));
    double width = 0;
    for (int i = 0; i < s->segmentCount(); ++i) {
        // Text width plus 20, and at least 32. The label is measured before the next statement
        // moves it away. The sum only sets the control's total width; the single widths are not
        // stored in the segments.
        width += std::max(s->font().measure(labels[static_cast<std::size_t>(i)]).width + 20, 32.0);
        s->setLabel_forSegment(std::move(labels[static_cast<std::size_t>(i)]), i);
    }
    s->setTrackingMode(mode);
    s->setAction(std::move(action));
    s->setTarget(target);
    s->setFrameSize({width, 24});
    return s;
}

std::string SegmentedControl::uiSummary() const {
    std::string s;
    for (int i = 0; i < segmentCount(); ++i) {
        if (i) s += " | ";
        s += "\"" + segments_[static_cast<std::size_t>(i)].label + "\"";
        if (segments_[static_cast<std::size_t>(i)].selected) s += " on";
    }
    if (!isEnabled()) s += " disabled";
    return s;
}

void SegmentedControl::setSegmentCount(int count) {
    // A negative count is treated as 0. Segments that stay keep their settings, and those past the
    // new end are dropped.
    segments_.resize(static_cast<std::size_t>(std::max(0, count)));
    // With three segments and the last one chosen, a count of 2 leaves index 2 invalid, so it
    // becomes -1.
    if (!valid(lastSelected_)) lastSelected_ = -1;
    setNeedsDisplay(true);
}

const std::string& SegmentedControl::labelForSegment(int segment) const {
    return valid(segment) ? segments_[static_cast<std::size_t>(segment)].label : kEmpty;
}

void SegmentedControl::setLabel_forSegment(std::string label, int segment) {
    if (!valid(segment)) return;
    segments_[static_cast<std::size_t>(segment)].label = std::move(label);
    setNeedsDisplay(true);
}

std::shared_ptr<Image> SegmentedControl::imageForSegment(int segment) const {
    return valid(segment) ? segments_[static_cast<std::size_t>(segment)].image : nullptr;
}

void SegmentedControl::setImage_forSegment(std::shared_ptr<Image> image, int segment) {
    if (!valid(segment)) return;
    segments_[static_cast<std::size_t>(segment)].image = std::move(image);
    setNeedsDisplay(true);
}

std::int64_t SegmentedControl::tagForSegment(int segment) const {
    return valid(segment) ? segments_[static_cast<std::size_t>(segment)].tag : 0;
}

void SegmentedControl::setTag_forSegment(std::int64_t tag, int segment) {
    if (valid(segment)) segments_[static_cast<std::size_t>(segment)].tag = tag;
}

bool SegmentedControl::isEnabledForSegment(int segment) const {
    return valid(segment) && segments_[static_cast<std::size_t>(segment)].enabled;
}

void SegmentedControl::setEnabled_forSegment(bool enabled, int segment) {
    if (!valid(segment)) return;
    segments_[static_cast<std::size_t>(segment)].enabled = enabled;
    setNeedsDisplay(true);
}

double SegmentedControl::widthForSegment(int segment) const {
    return valid(segment) ? segments_[static_cast<std::size_t>(segment)].width : 0;
}

void SegmentedControl::setWidth_forSegment(double width, int segment) {
    if (!valid(segment)) return;
    // Zero marks a flexible segment in rectForSegment(), so a negative width also means flexible.
    segments_[static_cast<std::size_t>(segment)].width = std::max(0.0, width);
    setNeedsDisplay(true);
}

void SegmentedControl::setToolTip_forSegment(std::string tip, int segment) {
    if (valid(segment)) segments_[static_cast<std::size_t>(segment)].toolTip = std::move(tip);
}

bool SegmentedControl::isSelectedForSegment(int segment) const {
    return valid(segment) && segments_[static_cast<std::size_t>(segment)].selected;
}

void SegmentedControl::setSelected_forSegment(bool selected, int segment) {
    if (!valid(segment)) return;
    // Outside SelectAny at most one flag may be on, so the others are cleared before the new one
    // is set.
    if (selected && mode_ != SegmentSwitchTracking::SelectAny) {
        for (auto& s : segments_) s.selected = false;
    }
    segments_[static_cast<std::size_t>(segment)].selected = selected;
    if (selected) {
        lastSelected_ = segment;
    } else if (lastSelected_ == segment) {
        lastSelected_ = -1;
        // The segment just turned off was the remembered one, so the highest index still selected
        // takes its place. With 0, 2 and 3 on and 3 remembered, turning 3 off gives 2; turning 0
        // off instead leaves 3.
        for (int i = segmentCount() - 1; i >= 0; --i) {
            if (segments_[static_cast<std::size_t>(i)].selected) {
                lastSelected_ = i;
                break;
            }
        }
    }
    setNeedsDisplay(true);
}

// In SelectAny several segments may be on; this gives only the remembered one, and -1 when there
// is none.
int SegmentedControl::selectedSegment() const { return lastSelected_; }

void SegmentedControl::setSelectedSegment(int segment) {
    // An invalid index such as -1 is the way to clear the whole selection.
    if (!valid(segment)) {
        for (auto& s : segments_) s.selected = false;
        lastSelected_ = -1;
        setNeedsDisplay(true);
        return;
    }
    // In SelectAny this adds the segment to those already selected.
    setSelected_forSegment(true, segment);
}

// The first segment with the tag wins. Without a match the selection stays as it was, and the
// caller decides what to do.
bool SegmentedControl::selectSegmentWithTag(std::int64_t tag) {
    for (int i = 0; i < segmentCount(); ++i) {
        if (segments_[static_cast<std::size_t>(i)].tag == tag) {
            setSelectedSegment(i);
            return true;
        }
    }
    return false;
}

std::int64_t SegmentedControl::selectedTag() const { return valid(lastSelected_) ? tagForSegment(lastSelected_) : -1; }

Rect SegmentedControl::rectForSegment(int segment) const {
    const Rect b = bounds();
    if (!valid(segment)) return {};
    double fixed = 0;
    int flexible = 0;
    for (const auto& s : segments_) {
        if (s.width > 0) {
            fixed += s.width;
        } else {
            ++flexible;
        }
    }
    // Flexible segments share what the fixed ones leave. With a width of 300 and segments of 60, 0
    // and 0, the share is 120 and the third segment starts at 60 + 120 = 180. When fixed widths
    // use up the room the share is 0, and with no flexible segment the division is skipped.
    const double share = flexible ? std::max(0.0, b.width() - fixed) / flexible : 0;
    double x = b.minX();
    for (int i = 0; i < segment; ++i) {
        const auto& s = segments_[static_cast<std::size_t>(i)];
        x += s.width > 0 ? s.width : share;
    }
    const auto& s = segments_[static_cast<std::size_t>(segment)];
    return {x, b.minY(), s.width > 0 ? s.width : share, b.height()};
}

int SegmentedControl::segmentAtPoint(Point p) const {
    for (int i = 0; i < segmentCount(); ++i) {
        if (pointInRect(p, rectForSegment(i))) return i;
    }
    // Reached for points outside the control and for space left over when fixed widths do not fill
    // it.
    return -1;
}

std::optional<Point> SegmentedControl::pressPointForTitle(std::string_view title) const {
    for (int i = 0; i < segmentCount(); ++i) {
        // An empty title is refused, since it would otherwise match a segment that has only an
        // image.
        if (!title.empty() && segments_[static_cast<std::size_t>(i)].label == title && isEnabledForSegment(i)) {
            const Rect r = rectForSegment(i);
            return Point{r.midX(), r.midY()};
        }
    }
    return std::nullopt;
}

bool SegmentedControl::startTracking(Point p) {
    pressed_ = segmentAtPoint(p);
    // Also covers a press that hit no segment, because -1 is never enabled.
    if (!isEnabledForSegment(pressed_)) {
        pressed_ = -1;
        return false;
    }
    setHighlighted(true);
    return true;
}

void SegmentedControl::continueTracking(Point p, bool inside) {
    // The highlight goes out when the pointer slides to a neighbour and comes back when it returns
    // to the pressed segment.
    setHighlighted(inside && segmentAtPoint(p) == pressed_);
}

void SegmentedControl::stopTracking(Point p, bool inside) {
    setHighlighted(false);
    // Copied and reset before anything else, so no press is left pending on the early return or
    // while the action runs.
    const int segment = pressed_;
    pressed_ = -1;
    // Releasing elsewhere cancels the click: no change, no action.
    if (!inside || segmentAtPoint(p) != segment || !isEnabledForSegment(segment)) return;
    switch (mode_) {
    case SegmentSwitchTracking::SelectOne:
        setSelectedSegment(segment);
        // Pushed before the action, so that a handler reading the bound value finds the new one.
        // The same order holds in SelectAny.
        pushSelection();
        sendAction();
        break;
    case SegmentSwitchTracking::SelectAny:
        // Turning a segment off can move lastSelected_ elsewhere. With 0 and 2 on, a click on 2
        // makes it 0 here, and the assignment below puts it back to 2.
        setSelected_forSegment(!isSelectedForSegment(segment), segment);
        // The segment clicked is what the action reads, selected or not.
        lastSelected_ = segment;
        pushSelection();
        sendAction();
        break;
    case SegmentSwitchTracking::Momentary:
        // The flag is on only while the action runs, so the handler can see which segment was
        // clicked. lastSelected_ keeps the index afterwards, and nothing is pushed to the
        // bindings.
        segments_[static_cast<std::size_t>(segment)].selected = true;
        lastSelected_ = segment;
        sendAction();
        // The action may have reduced the number of segments, so the index is checked again before
        // use.
        if (valid(segment)) segments_[static_cast<std::size_t>(segment)].selected = false;
        setNeedsDisplay(true);
        break;
    }
}

// Called only from stopTracking(), so selections made from code or by an incoming bound value are
// not sent from here.
void SegmentedControl::pushSelection() {
    pushBoundValue(kSelectedIndexBinding, ObjectValue(Value(selectedSegment())));
    pushBoundValue(kSelectedTagBinding, ObjectValue(Value(selectedTag())));
}

bool SegmentedControl::isTwoWayBinding(std::string_view binding) const {
    return binding == kSelectedIndexBinding || binding == kSelectedTagBinding;
}

void SegmentedControl::applyBoundValue(std::string_view binding, const ObjectValue& value) {
    if (binding == kSelectedIndexBinding) {
        // Nil clears the selection.
        setSelectedSegment(isNil(value) ? -1 : static_cast<int>(integerValueOf(value)));
    } else if (binding == kSelectedTagBinding) {
        // A tag that no segment has clears the selection instead of leaving the old one showing.
        if (!selectSegmentWithTag(integerValueOf(value))) setSelectedSegment(-1);
    } else {
        Control::applyBoundValue(binding, value);
    }
}

void SegmentedControl::drawRect(const Rect&, GraphicsContext& ctx) {
    using namespace controlcolors;
    const Rect b = insetRect(bounds(), 1, 1);
    const auto outline = BezierPath::roundedRect(b, 5, 5);
    ctx.fill(outline, kBezel);
    for (int i = 0; i < segmentCount(); ++i) {
        const auto& s = segments_[static_cast<std::size_t>(i)];
        // Cut to the inset outline, since the first and last segments reach the edge of the
        // bounds.
        const Rect r = intersection(insetRect(rectForSegment(i), 0, 1), b);
        const bool lit = s.selected || (isHighlighted() && pressed_ == i);
        Color text = (isEnabled() && s.enabled) ? kText : kDisabledText;
        if (lit) {
            ctx.fill(BezierPath::roundedRect(insetRect(r, 1, 1), 4, 4), s.selected ? kAccent : kBezelPressed);
            // White is for the accent fill only; a pressed but unselected segment keeps its normal
            // text colour.
            if (s.selected) text = Color::white(1);
        }
        // A half-point divider centred on the boundary with the previous segment, hence none
        // before the first.
        if (i > 0) ctx.fillRect({r.minX() - 0.25, r.minY() + 3, 0.5, r.height() - 6}, kBorder);
        // The image shows only when there is no label; a segment with both draws its label.
        if (s.image && s.label.empty()) {
            const Size sz = s.image->size();
            s.image->drawInRect(ctx, {r.midX() - sz.width / 2, r.midY() - sz.height / 2, sz.width, sz.height},
                                isFlipped(), text);
        } else {
            ctx.drawTextCentered(s.label, r, font(), text);
        }
    }
    // Stroked last so that the segment fills do not cover the border.
    ctx.stroke(outline, kBorder, line(0.5));
}

} // namespace ns
