// Views: the tree, frames and bounds, appearance and animation.

#include "platform/appkit/View.h"

#include "platform/appkit/AnimationContext.h"
#include "platform/appkit/TrackingArea.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace ns {

View::View(const Rect& frame) : frame_(frame) {}

// Others may share ownership of a subview and keep it past this point, so its weak pointers to
// this view and the window are cleared.
View::~View() {
    for (auto& sub : subviews_) {
        sub->superview_ = nullptr;
        sub->setWindowRecursively(nullptr);
    }
}

// ------------------------------------------------------------------ hierarchy

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    // Either case would close the tree into a ring, and the walks up through superview_ would not
    // end. Null is ignored without a message.
    if (!view || view.get() == this || isDescendantOf(view.get())) {
        if (view) log("A view cannot become a subview of itself or of one of its descendants");
        return;
    }
    // Keep the view alive while it leaves its old superview.
    std::shared_ptr<View> keep = view;
    // Moving within the same superview: the erase shifts later views down, so an index beyond the
    // old place drops by one. With [A, B, C], moving A to index 3 erases it, makes the index 2 and
    // gives [B, C, A].
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const auto old = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        if (old < index) --index;
    } else if (view->superview_) {
        // This also takes the view out of its window, even if the new superview is in the same
        // one, so it loses first-responder status and gets the window callbacks for leaving and
        // joining.
        view->removeFromSuperview();
    }
    if (view->window_ != window_) view->viewWillMoveToWindow(window_);
    // Clamped only now, because the callbacks above may have changed the list.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    view->setWindowRecursively(window_);
    view->viewDidMoveToSuperview();
    setNeedsDisplay(true);
}

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

// With [A, B], Above A gives index 1 and Below A gives 0. When other is null or no subview here,
// Below means behind all and Above in front of all. The index counts the list as it stands;
// insertSubview() corrects it if the view is already in it.
void View::addSubview_positioned_relativeTo(std::shared_ptr<View> view, WindowOrderingMode place, View* other) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == other; });
    std::size_t index = 0;
    if (it == subviews_.end()) index = place == WindowOrderingMode::Below ? 0 : subviews_.size();
    else index = static_cast<std::size_t>(it - subviews_.begin()) + (place == WindowOrderingMode::Below ? 0 : 1);
    insertSubview(std::move(view), index);
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    // The superview's list may hold the last reference, and erasing it would destroy the view in
    // mid-call. The view must be owned by a shared_ptr for this to work.
    std::shared_ptr<View> keep = shared_from_this();
    if (window_) {
        // The callback and the change of first responder come while window_ is still set and the
        // view is still in the tree, so both can use them.
        viewWillMoveToWindow(nullptr);
        // A responder that leaves its window stops being its first responder.
        if (Window* w = window_)
            if (auto* r = w->firstResponder(); r != w && r)
                if (auto* v = dynamic_cast<View*>(r); v && (v == this || v->isDescendantOf(this))) w->makeFirstResponder(nullptr);
    }
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    superview_ = nullptr;
    setWindowRecursively(nullptr);
    viewDidMoveToSuperview();
    parent->setNeedsDisplay(true);
}

// The index is taken before the old view goes, so the replacement lands in its place in the order.
// A null replacement just removes the old view.
void View::replaceSubview_with(View* old, std::shared_ptr<View> replacement) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == old; });
    if (it == subviews_.end()) return;
    const auto index = static_cast<std::size_t>(it - subviews_.begin());
    (*it)->removeFromSuperview();
    insertSubview(std::move(replacement), index);
}

// Each view leaves through removeFromSuperview(), so that windows, responders and callbacks are
// dealt with. Views that are in both lists survive because the argument owns them. One listed
// twice ends up at its last position, as adding it again moves it to the front.
void View::setSubviews(std::vector<std::shared_ptr<View>> views) {
    while (!subviews_.empty()) subviews_.back()->removeFromSuperview();
    for (auto& v : views) addSubview(std::move(v));
}

// A view counts as its own descendant; setHidden() relies on that to catch the case where the view
// itself is first responder.
bool View::isDescendantOf(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

Window* View::window() const { return window_; }

// The subviews are done first, so viewDidMoveToWindow() runs from the leaves up, and only for
// views whose window really changed.
void View::setWindowRecursively(Window* window) {
    const bool changed = window_ != window;
    window_ = window;
    for (auto& sub : subviews_) sub->setWindowRecursively(window);
    if (changed) viewDidMoveToWindow();
}

// A controller comes before the superview, and the window is reached only from the top of the
// tree.
Responder* View::nextResponder() const {
    if (viewController_) return viewController_;
    if (superview_) return superview_;
    return window_;
}

// ------------------------------------------------------------------- geometry

Rect View::frame() const {
    // While an animation runs, frame_ still holds the last committed rectangle; only setFrame()
    // changes it.
    if (frameAnimation_) return frameAnimation_->valueAt(now());
    return frame_;
}

// Dropping the animation and raising the generation makes a pending commit do nothing. The old
// size comes from frame_, not the presented frame, so a commit from width 100 to 160 resizes the
// subviews once, by the full 60. frame_ must be set before that, because they read the new size
// through bounds().
void View::setFrame(const Rect& frame) {
    frameAnimation_.reset();
    ++frameGeneration_;
    const Size oldSize = frame_.size;
    frame_ = frame;
    if (oldSize != frame.size) resizeSubviewsWithOldSize(oldSize);
    if (superview_) superview_->setNeedsDisplay(true);
    setNeedsDisplay(true);
    updateTrackingAreas();
}

// The part not given is taken from the presented frame, so during an animation it stays at the
// value it has at this moment.
void View::setFrameOrigin(Point origin) { setFrame(Rect(origin, frame().size)); }
void View::setFrameSize(Size size) { setFrame(Rect(frame().origin, size)); }

// The size is the frame's in both cases; of stored bounds only the origin has effect.
Rect View::bounds() const {
    const Rect f = frame();
    if (!bounds_) return Rect({0, 0}, f.size);
    return Rect(bounds_->origin, f.size);
}

// Bounds do not scale the contents: a different size resizes the frame instead.
void View::setBounds(const Rect& bounds) {
    bounds_ = bounds;
    if (bounds.size != frame_.size) setFrameSize(bounds.size);
    setNeedsDisplay(true);
}

void View::setBoundsOrigin(Point origin) {
    bounds_ = Rect(origin, frame_.size);
    setNeedsDisplay(true);
}

Rect View::visibleRect() const {
    Rect visible = bounds();
    const View* child = this;
    for (const View* v = superview_; v; child = v, v = v->superview_) {
        const Rect inChild = child->convertRect_fromView(v->bounds(), v);
        visible = intersection(visible, inChild);
        if (visible.isEmpty()) return {};
    }
    return visible;
}

void View::resizeSubviewsWithOldSize(Size oldSize) {
    if (!autoresizesSubviews_) return;
    for (auto& sub : subviews_) sub->resizeWithOldSuperviewSize(oldSize);
}

// The superview grew by (dw, dh); every flexible part of the mask (left
// margin, width, right margin, and so for the height) takes an equal share.
void View::resizeWithOldSuperviewSize(Size oldSize) {
    if (!superview_ || autoresizingMask_ == kViewNotSizable) return;
    const Size now = superview_->bounds().size;
    Rect f = frame();
    // Example: the width grows from 200 to 260 with the left margin and width flexible. That makes
    // 2 parts of 30, so the origin moves by 30, the length grows by 30 and the right margin stays.
    // A flexible right margin only counts as a part, since it is whatever is left over. When
    // shrinking, the length stops at 0.
    auto share = [](double delta, bool minMargin, bool sizable, bool maxMargin, double& origin, double& length) {
        const int parts = int(minMargin) + int(sizable) + int(maxMargin);
        if (parts == 0 || delta == 0) return;
        const double each = delta / parts;
        if (minMargin) origin += each;
        if (sizable) length = std::max(0.0, length + each);
    };
    const AutoresizingMask m = autoresizingMask_;
    share(now.width - oldSize.width, m & kViewMinXMargin, m & kViewWidthSizable, m & kViewMaxXMargin, f.origin.x,
          f.size.width);
    // In a flipped superview the bottom margin is the one at larger y.
    const bool flipped = superview_->isFlipped();
    // Example: the height grows from 100 to 140 with only kViewMinYMargin set. Unflipped, origin.y
    // moves up by 40; flipped, the bit is passed as the far margin and origin.y stays. Both keep
    // the distance to the top edge.
    share(now.height - oldSize.height, flipped ? (m & kViewMaxYMargin) : (m & kViewMinYMargin), m & kViewHeightSizable,
          flipped ? (m & kViewMinYMargin) : (m & kViewMaxYMargin), f.origin.y, f.size.height);
    setFrame(f);
}

// ----------------------------------------------------------------- appearance

void View::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    // A hidden view must not go on receiving keys, nor may anything inside it. The cast gives null
    // when the window itself is first responder.
    if (hidden && window_)
        if (auto* v = dynamic_cast<View*>(window_->firstResponder()); v && v->isDescendantOf(this))
            window_->makeFirstResponder(nullptr);
    if (superview_) superview_->setNeedsDisplay(true);
}

bool View::isHiddenOrHasHiddenAncestor() const {
    for (const View* v = this; v; v = v->superview_)
        if (v->hidden_) return true;
    return false;
}

double View::alphaValue() const {
    if (alphaAnimation_) return alphaAnimation_->valueAt(now());
    return alpha_;
}

// Works as setFrame() does: a running animation ends and its pending commit is made void by the
// new generation.
void View::setAlphaValue(double alpha) {
    alphaAnimation_.reset();
    ++alphaGeneration_;
    alpha_ = alpha;
    setNeedsDisplay(true);
}

void View::setWantsLayer(bool wants) {
    if (wants == wantsLayer()) return;
    layer_ = wants ? makeBackingLayer() : nullptr;
    // An override of makeBackingLayer() may return null; a plain layer then stands in, because
    // wantsLayer() is judged by the pointer alone.
    if (wants && !layer_) layer_ = std::make_shared<Layer>();
    setNeedsDisplay(true);
}

void View::setNeedsDisplay(bool needs) { needsDisplay_ = needs; }
void View::setNeedsDisplayInRect(const Rect&) { needsDisplay_ = true; }

// ------------------------------------------------------------------ animation

void View::Animator::setFrame(const Rect& frame) { view_.animateFrameTo(frame); }
// The missing part is the presented value, and each call replaces the animation before it. To
// animate origin and size together, use setFrame().
void View::Animator::setFrameOrigin(Point origin) { view_.animateFrameTo(Rect(origin, view_.frame().size)); }
void View::Animator::setFrameSize(Size size) { view_.animateFrameTo(Rect(view_.frame().origin, size)); }
void View::Animator::setAlphaValue(double alpha) { view_.animateAlphaTo(alpha); }

// The animation object stays until its commit clears it, so its presence alone does not mean that
// it is still moving.
bool View::isAnimatingFrame() const { return frameAnimation_ && !frameAnimation_->finishedAt(now()); }

void View::animateFrameTo(const Rect& frame) {
    const AnimationContext& group = AnimationContext::currentContext();
    if (group.duration() <= 0) {
        setFrame(frame);
        return;
    }
    // Read before the animation is replaced, so that a new one starts from where the view appears
    // now and does not jump.
    const Rect from = this->frame();
    // If this animation gets number 5 and a later one 6, the first commit finds 6, not 5, and
    // leaves the frame alone. A direct setFrame() outdates it in the same way.
    const std::uint64_t generation = ++frameGeneration_;
    frameAnimation_ = group.animation(from, frame);
    // The end value arrives through setFrame, so that a view that rounds
    // or records its frame sees it.
    scheduleAnimationCommit(group.duration(), alive_, [this, generation, frame] {
        if (frameGeneration_ == generation) setFrame(frame);
    });
}

void View::animateAlphaTo(double alpha) {
    const AnimationContext& group = AnimationContext::currentContext();
    if (group.duration() <= 0) {
        setAlphaValue(alpha);
        return;
    }
    const std::uint64_t generation = ++alphaGeneration_;
    alphaAnimation_ = group.animation(alphaValue(), alpha);
    // The closure holds a raw this, so alive_ has to go along with it.
    scheduleAnimationCommit(group.duration(), alive_, [this, generation, alpha] {
        if (alphaGeneration_ == generation) setAlphaValue(alpha);
    });
}

// ------------------------------------------------------------- tracking areas

void View::addTrackingArea(std::shared_ptr<TrackingArea> area) {
    // An area is held once however often it is added; null is ignored.
    if (!area) return;
    if (std::find(trackingAreas_.begin(), trackingAreas_.end(), area) == trackingAreas_.end())
        trackingAreas_.push_back(std::move(area));
}

void View::removeTrackingArea(const TrackingArea* area) {
    trackingAreas_.erase(std::remove_if(trackingAreas_.begin(), trackingAreas_.end(),
                                        [&](const auto& a) { return a.get() == area; }),
                         trackingAreas_.end());
}

void View::updateTrackingAreas() {
    for (auto& a : trackingAreas_)
        if (a->options() & kTrackingInVisibleRect) a->setRect(visibleRect());
}

// -------------------------------------------------------------- key equivalent

bool View::performKeyEquivalent(const Event& event) {
    if (hidden_) return false;
    // Copy: a view may change the tree while it handles the key.
    const auto subviews = subviews_;
    // Asked in list order, from back to front, and the first view to take the key ends the search.
    for (const auto& sub : subviews)
        if (sub->performKeyEquivalent(event)) return true;
    return false;
}

std::int64_t View::addToolTipRect_owner_userData(const Rect& rect, const void* owner, const void*) {
    // Tags start at 1 and are not reused, since removeAllToolTips() leaves the counter alone. The
    // owner is kept as a bare pointer, and the user data is dropped.
    toolTipRects_.push_back({++lastToolTipTag_, rect, owner});
    return lastToolTipTag_;
}

} // namespace ns
