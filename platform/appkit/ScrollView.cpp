/*
 * Shows a movable window onto a larger view. Wheel events, scrollPoint() and a new document all
 * end in ClipView::scrollToPoint(), which clamps the request, moves the bounds origin and asks the
 * enclosing scroll view to redraw. ScrollView::tile() divides the area between clip view and
 * scrollers. The scrollers are not views: drawRect() works out tracks and knobs from the clip's
 * frame and the document's rectangle, so no knob position is stored.
 */
#include "platform/appkit/ScrollView.h"

#include "platform/appkit/ControlDrawing.h"

#include <algorithm>

namespace ns {

namespace {
// Thickness of a scroller. tile() reserves this strip and drawRect() fills it, so both must use
// the same value.
constexpr double kScroller = 15;
} // namespace

ClipView::ClipView(const Rect& frame) : View(frame) {}

// Follows the document, so that y runs the same way in both and a scroll position needs no
// conversion between them.
bool ClipView::isFlipped() const { return document_ ? document_->isFlipped() : false; }

void ClipView::setDocumentView(std::shared_ptr<View> view) {
    if (document_) document_->removeFromSuperview();
    document_ = std::move(view);
    if (!document_) return;
    // The clamping range starts at the document's frame origin, so this makes {0, 0} the first
    // valid scroll position.
    document_->setFrameOrigin({0, 0});
    addSubview(document_);
    // A flipped document starts at its top; an unflipped one shows its
    // bottom-left corner first, as the framework does.
    scrollToPoint({0, 0});
}

Rect ClipView::documentRect() const { return document_ ? document_->frame() : Rect{}; }

Point ClipView::constrainScrollPoint(Point p) const {
    const Rect doc = documentRect();
    const Size size = frame().size;
    // The outer max covers a document smaller than the clip, where std::clamp would otherwise get
    // a low bound above its high one. A 500-point document in a 200-point clip scrolls from 0 to
    // 300; a 100-point one stays at 0.
    const double maxX = std::max(doc.minX(), doc.maxX() - size.width);
    const double maxY = std::max(doc.minY(), doc.maxY() - size.height);
    return {std::clamp(p.x, doc.minX(), maxX), std::clamp(p.y, doc.minY(), maxY)};
}

void ClipView::scrollToPoint(Point p) {
    setBoundsOrigin(constrainScrollPoint(p));
    setNeedsDisplay(true);
    // A clip view also works without a scroll view around it; then there are no scrollers to
    // refresh.
    if (auto* scroll = dynamic_cast<ScrollView*>(superview())) scroll->reflectScrolledClipView(*this);
}

Rect ClipView::documentVisibleRect() const {
    if (!document_) return bounds();
    return intersection(bounds(), documentRect());
}

void ClipView::drawRect(const Rect& dirtyRect, GraphicsContext& ctx) {
    if (drawsBackground_) ctx.fillRect(dirtyRect, background_);
}

ScrollView::ScrollView(const Rect& frame) : View(frame), clip_(std::make_shared<ClipView>()) {
    addSubview(clip_);
    tile();
}

std::string ScrollView::uiSummary() const {
    const Rect r = documentVisibleRect();
    return "showing " + stringFromRect(r);
}

void ScrollView::setDocumentView(std::shared_ptr<View> view) {
    clip_->setDocumentView(std::move(view));
    // Autohiding depends on the document's size, so a new document can change the layout.
    tile();
}

void ScrollView::setHasVerticalScroller(bool on) {
    vertical_ = on;
    tile();
}

void ScrollView::setHasHorizontalScroller(bool on) {
    horizontal_ = on;
    tile();
}

bool ScrollView::showsVertical() const {
    if (!vertical_) return false;
    if (!autohides_) return true;
    // Compares with the clip's current frame, so the answer depends on what tile() last set.
    return clip_->documentRect().height() > clip_->frame().height();
}

bool ScrollView::showsHorizontal() const {
    if (!horizontal_) return false;
    if (!autohides_) return true;
    return clip_->documentRect().width() > clip_->frame().width();
}

void ScrollView::tile() {
    const double inset = border_ == BorderType::NoBorder ? 0 : 1;
    Rect r = insetRect(bounds(), inset, inset);
    // Decide with the full size first, then with the room the scrollers leave.
    clip_->setFrame(r);
    const bool v = showsVertical();
    const bool h = showsHorizontal();
    if (v) r.size.width = std::max(0.0, r.width() - kScroller);
    if (h) {
        r.size.height = std::max(0.0, r.height() - kScroller);
        // Unflipped, the bottom edge is at the low y, so the clip must move up to make room for
        // the horizontal scroller. Flipped, the shorter height is enough.
        if (!isFlipped()) r.origin.y += kScroller;
    }
    // Scrolling to the same origin clamps it again for the new clip size; after the view grows,
    // the old position may lie past the document's end.
    const Point origin = clip_->bounds().origin;
    clip_->setFrame(r);
    clip_->scrollToPoint(origin);
    setNeedsDisplay(true);
}

void ScrollView::setFrame(const Rect& frame) {
    // The base class goes first because tile() lays out from bounds().
    View::setFrame(frame);
    tile();
}

void ScrollView::scrollWheel(const Event& event) {
    if (!documentView()) {
        View::scrollWheel(event);
        return;
    }
    // A wheel turned towards the user moves the content up: the visible
    // part moves down the document.
    const Point origin = clip_->bounds().origin;
    const double dy = event.scrollingDeltaY() * lineScroll_;
    const double dx = event.scrollingDeltaX() * lineScroll_;
    // A delta of 3 with a line scroll of 10 moves 30 points. Towards the top means a smaller y in
    // a flipped document and a larger one in an unflipped one, hence the sign.
    const double docDy = clip_->isFlipped() ? -dy : dy;
    clip_->scrollToPoint({origin.x - dx, origin.y + docDy});
}

void ScrollView::drawRect(const Rect&, GraphicsContext& ctx) {
    using namespace controlcolors;
    const Rect b = bounds();
    // The half-point inset keeps the one-point line inside the margin tile() leaves for a border.
    if (border_ != BorderType::NoBorder) ctx.strokeRect(insetRect(b, 0.5, 0.5), kBorder, line(1));
    const Rect clip = clip_->frame();
    const Rect doc = clip_->documentRect();
    const Rect visible = clip_->documentVisibleRect();
    if (showsVertical() && doc.height() > 0) {
        const Rect track{clip.maxX(), clip.minY(), kScroller, clip.height()};
        ctx.fillRect(track, Color::white(0.97));
        const double f = std::min(1.0, clip.height() / doc.height());
        // The scrolled share of the hidden part, from 0 to 1. Clip 200, document 800, scrolled
        // 300: f = 0.25, the knob is 50 long and t = 300 / 600 = 0.5, so it sits mid-track.
        double t = doc.height() > clip.height() ? (visible.minY() - doc.minY()) / (doc.height() - clip.height()) : 0;
        if (!clip_->isFlipped()) t = 1 - t; // the knob sits at the top when the top shows
        // Very long documents would shrink the knob to nothing, so 20 points is the minimum. The
        // travel below subtracts the knob's real length, which keeps it inside a track longer than
        // that.
        const double h = std::max(20.0, track.height() * f);
        const double y = track.maxY() - h - t * (track.height() - h);
        ctx.fill(BezierPath::roundedRect({track.minX() + 4, y, 7, h}, 3.5, 3.5), Color::rgb(0, 0, 0, 0.35));
    }
    if (showsHorizontal() && doc.width() > 0) {
        // The same strip tile() freed: past maxY when flipped, below minY when not.
        const double y = isFlipped() ? clip.maxY() : clip.minY() - kScroller;
        const Rect track{clip.minX(), y, clip.width(), kScroller};
        ctx.fillRect(track, Color::white(0.97));
        const double f = std::min(1.0, clip.width() / doc.width());
        const double t = doc.width() > clip.width() ? (visible.minX() - doc.minX()) / (doc.width() - clip.width()) : 0;
        const double w = std::max(20.0, track.width() * f);
        ctx.fill(BezierPath::roundedRect({track.minX() + t * (track.width() - w), track.minY() + 4, w, 7}, 3.5, 3.5),
                 Color::rgb(0, 0, 0, 0.35));
    }
}

ClipView* enclosingClipView(const View& view) {
    // Starts at the superview, so a clip view passed in finds the one around it, not itself.
    for (View* v = view.superview(); v; v = v->superview()) {
        if (auto* clip = dynamic_cast<ClipView*>(v)) return clip;
    }
    return nullptr;
}

void scrollPoint(View& view, Point p) {
    ClipView* clip = enclosingClipView(view);
    if (!clip) return;
    // The view may sit deep inside the document, so its point is first expressed in the clip's
    // coordinates, which scrollToPoint() expects.
    clip->scrollToPoint(view.convertPoint_toView(p, clip));
}

} // namespace ns
