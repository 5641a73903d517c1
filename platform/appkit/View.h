#pragma once
// Views: a tree of rectangles in a window. A view's frame is in its
// superview's coordinates, its bounds in its own; y runs upwards from the
// bottom left unless the view is flipped. A superview owns its subviews;
// a view knows its superview and window weakly.
//
// Drawing: display() draws the view, then its subviews in order (later
// ones on top), each clipped to its frame; a layer-backed view shows its
// layer's shadow, background and contents under its own drawing and the
// layer's border over everything. Hidden views and their subviews draw
// nothing and are not hit.
//
// Frame and alpha can animate (animator()); their value is defined at every
// time, and the end value is committed through setFrame / setAlphaValue
// when the duration has passed.

#include "platform/appkit/Animation.h"
#include "platform/appkit/Cursor.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/Layer.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/WindowServerBackend.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ns {

class Window;
class ViewController;
class TrackingArea;

// Autoresizing mask bits.
using AutoresizingMask = unsigned;
inline constexpr AutoresizingMask kViewNotSizable = 0;
inline constexpr AutoresizingMask kViewMinXMargin = 1;
inline constexpr AutoresizingMask kViewWidthSizable = 2;
inline constexpr AutoresizingMask kViewMaxXMargin = 4;
inline constexpr AutoresizingMask kViewMinYMargin = 8;
inline constexpr AutoresizingMask kViewHeightSizable = 16;
inline constexpr AutoresizingMask kViewMaxYMargin = 32;



class View : public Responder, public std::enable_shared_from_this<View> {
public:
    explicit View(const Rect& frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Class name as the program's interface shows it ("print ui").
    virtual std::string className() const { return "NSView"; }
    // Title or value and state, for the same listing; empty for plain views.
    virtual std::string uiSummary() const { return {}; }
    // Lines the listing shows under the view's own (a table's rows).
    virtual std::vector<std::string> uiDetailLines() const { return {}; }

    // ------------------------------------------------------------- hierarchy
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Leaves its old superview first. Adding a view to itself or to one of
    // its own descendants is refused.
    void addSubview(std::shared_ptr<View> view);
    // Above (in front of) or below another subview; none: all of them.
    void addSubview_positioned_relativeTo(std::shared_ptr<View> view, WindowOrderingMode place, View* other);
    void removeFromSuperview();
    void replaceSubview_with(View* old, std::shared_ptr<View> replacement);
    void setSubviews(std::vector<std::shared_ptr<View>> views);
    bool isDescendantOf(const View* view) const;
    // The window of the view's tree, or null.
    Window* window() const;
    std::shared_ptr<View> sharedFromThis() { return shared_from_this(); }

    virtual void viewWillMoveToWindow(Window*) {}
    virtual void viewDidMoveToWindow() {}
    virtual void viewDidMoveToSuperview() {}

    // Set by a view controller on its view.
    ViewController* viewController() const { return viewController_; }
    void setViewController(ViewController* controller) { viewController_ = controller; }
    Responder* nextResponder() const override;

    // -------------------------------------------------------------- geometry
    // The presented frame: a running animation's value now.
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    void setFrameOrigin(Point origin);
    void setFrameSize(Size size);
    Rect bounds() const;
    void setBounds(const Rect& bounds);
    void setBoundsOrigin(Point origin);
    virtual bool isFlipped() const { return false; }
    // The part of the bounds not clipped away by the superviews.
    Rect visibleRect() const;

    AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    virtual void resizeSubviewsWithOldSize(Size oldSize);
    virtual void resizeWithOldSuperviewSize(Size oldSize);

    // Conversions between this view and another view of the same window;
    // a null view stands for the window's base coordinates.
    Point convertPoint_fromView(Point p, const View* view) const;
    Point convertPoint_toView(Point p, const View* view) const;
    Rect convertRect_fromView(const Rect& r, const View* view) const;
    Rect convertRect_toView(const Rect& r, const View* view) const;
    // This view's coordinates to its window's base coordinates and back.
    Point convertPointToWindow(Point p) const { return convertPoint_toView(p, nullptr); }
    Point convertPointFromWindow(Point p) const { return convertPoint_fromView(p, nullptr); }

    // ------------------------------------------------------------ appearance
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    bool isHiddenOrHasHiddenAncestor() const;
    double alphaValue() const;
    void setAlphaValue(double alpha);

    bool wantsLayer() const { return layer_ != nullptr; }
    // Gives the view a layer (made by makeBackingLayer) or takes it away.
    void setWantsLayer(bool wants);
    const std::shared_ptr<Layer>& layer() const { return layer_; }
    void setLayer(std::shared_ptr<Layer> layer) { layer_ = std::move(layer); }
    virtual std::shared_ptr<Layer> makeBackingLayer() { return std::make_shared<Layer>(); }

    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string tip) { toolTip_ = std::move(tip); }

    // --------------------------------------------------------------- drawing
    bool needsDisplay() const { return needsDisplay_; }
    void setNeedsDisplay(bool needs);
    void setNeedsDisplayInRect(const Rect& rect);
    // Draws the view in its own coordinates; the context is set up for them
    // and clipped to the view. Plain views draw nothing.
    virtual void drawRect(const Rect& dirtyRect, GraphicsContext& context);
    // Draws the view and its subviews into a context whose user space is
    // this view's superview's coordinates (the window's base coordinates
    // for a content view, set up by the window).
    void displayInContext(GraphicsContext& context);
    // How often the view was drawn, for tests and the benchmark.
    std::uint64_t drawCount() const { return drawCount_; }

    // ----------------------------------------------------------- hit testing
    // The farthest descendant (or this view) under a point given in the
    // superview's coordinates; null outside, hidden, or through a view
    // that lets the mouse pass.
    virtual View* hitTest(Point pointInSuperview);
    // Whether the first click on an inactive window reaches the view.
    virtual bool acceptsFirstMouse(const Event&) const { return false; }
    bool performKeyEquivalent(const Event& event) override;

    // --------------------------------------------------------- tracking areas
    void addTrackingArea(std::shared_ptr<TrackingArea> area);
    void removeTrackingArea(const TrackingArea* area);
    const std::vector<std::shared_ptr<TrackingArea>>& trackingAreas() const { return trackingAreas_; }
    // The window calls it when the geometry changed; the default keeps the
    // areas that follow the visible rectangle in step.
    virtual void updateTrackingAreas();

    // ------------------------------------------------ cursor and tool-tip rects
    // Over a cursor rectangle of the topmost view under the pointer, the
    // system shows that rectangle's cursor; leaving them all gives the arrow
    // back. Tool-tip rectangles name their owner, which gives the text.
    struct CursorRect {
        Rect rect;
        Cursor cursor;
    };
    void addCursorRect_cursor(const Rect& rect, const Cursor& cursor) { cursorRects_.push_back({rect, cursor}); }
    void discardCursorRects() { cursorRects_.clear(); }
    const std::vector<CursorRect>& cursorRects() const { return cursorRects_; }
    struct ToolTipRect {
        std::int64_t tag = 0;
        Rect rect;
        const void* owner = nullptr;
    };
    std::int64_t addToolTipRect_owner_userData(const Rect& rect, const void* owner, const void* userData = nullptr);
    void removeAllToolTips() { toolTipRects_.clear(); }
    const std::vector<ToolTipRect>& toolTipRects() const { return toolTipRects_; }

    // -------------------------------------------------------------- animator
    class Animator {
    public:
        explicit Animator(View& view) : view_(view) {}
        void setFrame(const Rect& frame);
        void setFrameOrigin(Point origin);
        void setFrameSize(Size size);
        void setAlphaValue(double alpha);

    private:
        View& view_;
    };
    Animator animator() { return Animator(*this); }
    bool isAnimatingFrame() const;

protected:
    // Window tree bookkeeping.
    friend class Window;
    void setWindowRecursively(Window* window);

private:
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void animateFrameTo(const Rect& frame);
    void animateAlphaTo(double alpha);
    // Transform from this view's coordinates to the window's base ones.
    AffineTransform transformToWindow() const;
    AffineTransform transformToSuperview() const;

    Rect frame_;
    std::optional<Rect> bounds_; // none: origin 0, size of the frame
    std::optional<AnimatedValue<Rect>> frameAnimation_;
    std::uint64_t frameGeneration_ = 0;
    double alpha_ = 1;
    std::optional<AnimatedValue<double>> alphaAnimation_;
    std::uint64_t alphaGeneration_ = 0;
    bool hidden_ = false;
    bool needsDisplay_ = true;
    bool autoresizesSubviews_ = true;
    AutoresizingMask autoresizingMask_ = kViewNotSizable;
    std::int64_t tag_ = 0;
    std::string identifier_;
    std::string toolTip_;
    std::uint64_t drawCount_ = 0;

    View* superview_ = nullptr;
    Window* window_ = nullptr;
    ViewController* viewController_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::shared_ptr<Layer> layer_;
    std::vector<std::shared_ptr<TrackingArea>> trackingAreas_;
    std::vector<CursorRect> cursorRects_;
    std::vector<ToolTipRect> toolTipRects_;
    std::int64_t lastToolTipTag_ = 0;
    // Lets pending commits see that the view is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace ns
