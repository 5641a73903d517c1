/*
 * Declares a view that holds one content view as a subview and fits it to the space left by the
 * title, border and margins. The appearance setters written inline store their value and ask for a
 * redraw, while the setters for title, title position, margins, content and frame also lay the
 * content out again.
 */
#pragma once
// Boxes: a frame with an optional title round a content view, or a
// separator line. A custom box draws its fill and border colours with its
// corner radius; a transparent box draws nothing.

#include "platform/appkit/Color.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/View.h"

namespace ns {

// Primary boxes have rounded corners of a fixed radius of 5, and a separator is a single line
// without title or border.
enum class BoxType { Primary = 0, Separator = 2, Custom = 4 };
enum class TitlePosition { NoTitle = 0, AboveTop = 1, AtTop = 2, BelowTop = 3 };

class Box : public View {
public:
    explicit Box(const Rect& frame = {});

    std::string className() const override { return "NSBox"; }
    std::string uiSummary() const override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    TitlePosition titlePosition() const { return titlePosition_; }
    void setTitlePosition(TitlePosition p);
    BoxType boxType() const { return type_; }
    void setBoxType(BoxType type) { type_ = type; setNeedsDisplay(true); }
    bool isTransparent() const { return transparent_; }
    // Stops only the box's own drawing; the content view keeps its frame and its place in the
    // tree.
    void setTransparent(bool on) { transparent_ = on; setNeedsDisplay(true); }
    const Color& fillColor() const { return fill_; }
    void setFillColor(const Color& c) { fill_ = c; setNeedsDisplay(true); }
    const Color& borderColor() const { return border_; }
    void setBorderColor(const Color& c) { border_ = c; setNeedsDisplay(true); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; setNeedsDisplay(true); }
    double cornerRadius() const { return cornerRadius_; }
    // The radius is stored for each type but drawn only for a Custom box.
    void setCornerRadius(double r) { cornerRadius_ = r; setNeedsDisplay(true); }
    Size contentViewMargins() const { return margins_; }
    // The width insets the content at left and right and the height at top and bottom, both in
    // addition to the border width.
    void setContentViewMargins(Size m);

    // Made with the box, filling the area inside the border and title.
    const std::shared_ptr<View>& contentView() const { return content_; }
    void setContentView(std::shared_ptr<View> view);
    // The whole bounds when no title shows, otherwise the bounds less the title strip.
    Rect borderRect() const;
    // Empty when no title shows. The width follows the measured text but stops at 12 less than the
    // box's width.
    Rect titleRect() const;

    void setFrame(const Rect& frame) override;
    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

private:
    void layoutContent();
    // Layout and drawing share this test, so an empty title or a separator takes up no title
    // strip, whatever the position says.
    bool showsTitle() const { return titlePosition_ != TitlePosition::NoTitle && !title_.empty() && type_ != BoxType::Separator; }

    std::string title_ = "Box";
    TitlePosition titlePosition_ = TitlePosition::AtTop;
    BoxType type_ = BoxType::Primary;
    bool transparent_ = false;
    Color fill_ = Color::rgb(0, 0, 0, 0.04);
    Color border_ = Color::rgb(0, 0, 0, 0.15);
    double borderWidth_ = 1;
    double cornerRadius_ = 5;
    Size margins_{5, 5};
    Font titleFont_ = Font::systemFont(11);
    std::shared_ptr<View> content_;
};

} // namespace ns
