#pragma once
// The layer behind a layer-backed view: what the view shows beneath its
// own drawing (shadow, background, contents) and above it (the border),
// with the view's bounds as its bounds. Values are plain: the layer keeps
// device colours. Opacity can animate over a duration on the virtual
// clock; it has a value at every time.

#include "platform/appkit/Animation.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/GraphicsContext.h"

#include <functional>
#include <memory>
#include <optional>

namespace ns {

class Image;

class Layer {
public:
    Layer() = default;
    virtual ~Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }
    // Opaque black until set, as the platform's layers start.
    const std::optional<Color>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<Color> color) { borderColor_ = color; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool on) { masksToBounds_ = on; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }

    // The presented opacity: the running animation's value now.
    double opacity() const;
    // Sets the value at once and ends a running animation.
    void setOpacity(double opacity);
    // Animates from the presented value; the completion runs on the main
    // loop when the duration has passed, and not when a later change
    // replaced this animation.
    void animateOpacity(double to, TimeInterval duration, TimingFunction curve = TimingFunction::Default,
                        std::function<void()> completion = {});
    bool isAnimatingOpacity() const;

    const std::optional<Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> color) { shadowColor_ = color; }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity) { shadowOpacity_ = opacity; }
    // Positive height moves the shadow up the screen.
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset) { shadowOffset_ = offset; }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius) { shadowRadius_ = radius; }

    // An image shown over the background, scaled to the bounds.
    const std::shared_ptr<Image>& contents() const { return contents_; }
    void setContents(std::shared_ptr<Image> image) { contents_ = std::move(image); }

    // Draws what lies under the view's drawing, in the view's bounds.
    void drawBackground(GraphicsContext& ctx, const Rect& bounds) const;
    // Draws the border, over the view's drawing and its subviews.
    void drawBorder(GraphicsContext& ctx, const Rect& bounds) const;
    // The outline: the bounds with the corner radius.
    BezierPath outline(const Rect& bounds) const;

private:
    std::optional<Color> backgroundColor_;
    std::optional<Color> borderColor_ = Color::black();
    double borderWidth_ = 0;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    bool hidden_ = false;
    double opacity_ = 1;
    std::optional<AnimatedValue<double>> opacityAnimation_;
    std::uint64_t opacityGeneration_ = 0;
    std::optional<Color> shadowColor_ = Color::black();
    double shadowOpacity_ = 0;
    Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    std::shared_ptr<Image> contents_;
    // Lets pending commits see that the layer is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace ns
