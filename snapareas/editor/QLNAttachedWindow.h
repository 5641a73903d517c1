#pragma once
// A callout: a borderless window that shows a view in a rounded body with
// an arrow whose tip touches a point of another window. The arrow stands
// at the top of the body and points up at the point; the body hangs below
// it, centred under the point, pushed sideways to stay on the screen that
// holds the point (the arrow moves along the body so that its tip stays
// on the point). Where the body would reach below the bottom of that
// screen and there is room above the point, it stands on the point instead,
// the arrow at its bottom pointing down.
//
// The body holds the view with a margin all round and, when the callout
// has a title, the title in a strip above the view. Changing the view's
// size (setWindowAndViewFrame) or the title grows or shrinks the window;
// the arrow's tip stays where it is.
//
// The callout becomes key only when a click lands on a view that takes the
// keyboard (its text fields and text views), as a panel that becomes key
// only if needed; it is never main.

#include "platform/appkit/ColorObject.h"
#include "platform/appkit/View.h"
#include "platform/appkit/Window.h"

#include <memory>
#include <optional>
#include <string>

class QLNAttachedWindow : public ns::Window {
public:
    static constexpr double kArrowHeight = 15;
    static constexpr double kArrowBaseWidth = 26;
    static constexpr double kCornerRadius = 8;
    static constexpr double kViewMargin = 6;
    static constexpr double kTitleHeight = 22;

    // The point is in the window's base coordinates (screen coordinates
    // without a window).
    QLNAttachedWindow(std::shared_ptr<ns::View> view, ns::Point pointInWindowBase, ns::Window* window);
    static std::shared_ptr<QLNAttachedWindow> initWithView_attachedToPoint_inWindow(std::shared_ptr<ns::View> view,
                                                                                   ns::Point pointInWindowBase,
                                                                                   ns::Window* window);

    std::string className() const override { return "QLNAttachedWindow"; }
    bool canBecomeKeyWindow() const override { return true; }
    bool becomesKeyOnlyIfNeeded() const override { return true; }
    bool canBecomeMainWindow() const override { return false; }

    const std::shared_ptr<ns::View>& view() const { return view_; }
    // Where the arrow's tip is, in screen coordinates (it moves with the
    // window, as a child moves with its parent).
    ns::Point attachedPoint() const { return convertBaseToScreen(arrowTipInWindow()); }
    // The arrow's tip in the callout's own base coordinates.
    ns::Point arrowTipInWindow() const;

    const ns::ColorObject& backgroundColor() const { return background_; }
    void setBackgroundColor(const ns::ColorObject& color);
    const ns::ColorObject& borderColor() const { return border_; }
    void setBorderColor(const ns::ColorObject& color);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    // Shown above the view when not empty.
    void setTitle(std::string title);

    // The view's frame in the callout's base coordinates.
    ns::Rect viewFrame() const;
    // The view takes the size of the rectangle (its origin is the callout's
    // to choose); the window is laid out again around it, the tip kept.
    void setWindowAndViewFrame(const ns::Rect& viewFrame);
    // The body covers no part of the rectangle (screen coordinates) where
    // the screen leaves room: when it would, it hangs below the rectangle or
    // else stands on top of it, the arrow still at the tip's x. The window
    // is laid out again at once and at every later layout.
    void keepClearOf(const ns::Rect& screenRect);

private:
    void layout();

    std::shared_ptr<ns::View> view_;
    ns::Point tip_; // where the first layout put the tip
    bool laidOut_ = false;
    ns::Size viewSize_;
    // The arrow's distance from the window's left edge.
    double arrowX_ = 0;
    // The body stands above the tip (near a screen's bottom edge).
    bool arrowBelow_ = false;
    std::optional<ns::Rect> keepClear_;
    ns::ColorObject background_ = ns::ColorObject::calibratedWhite(1, 0.94);
    ns::ColorObject border_ = ns::ColorObject::calibratedWhite(0, 0.84);
    double borderWidth_ = 1;

    friend class QLNAttachedWindowBody;
};
