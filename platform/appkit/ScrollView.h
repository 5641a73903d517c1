#pragma once
// Scroll views: a clip view that shows part of a larger document view,
// scrolled by the wheel or from code, with scrollers along the edges. The
// clip view's bounds origin is the document point shown at its origin; it
// never scrolls past the document's edges.

#include "platform/appkit/Color.h"
#include "platform/appkit/View.h"

#include <memory>

namespace ns {

class ClipView : public View {
public:
    explicit ClipView(const Rect& frame = {});
    std::string className() const override { return "NSClipView"; }

    const std::shared_ptr<View>& documentView() const { return document_; }
    void setDocumentView(std::shared_ptr<View> view);
    // The bounds origin that a request ends at, within the document.
    Point constrainScrollPoint(Point p) const;
    void scrollToPoint(Point p);
    Rect documentRect() const;
    Rect documentVisibleRect() const;
    bool isFlipped() const override;

    const Color& backgroundColor() const { return background_; }
    void setBackgroundColor(const Color& c) { background_ = c; setNeedsDisplay(true); }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool on) { drawsBackground_ = on; setNeedsDisplay(true); }

    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

private:
    std::shared_ptr<View> document_;
    Color background_ = Color::white(1);
    bool drawsBackground_ = true;
};

enum class BorderType { NoBorder = 0, LineBorder = 1, BezelBorder = 2, GrooveBorder = 3 };

class ScrollView : public View {
public:
    explicit ScrollView(const Rect& frame = {});

    std::string className() const override { return "NSScrollView"; }
    std::string uiSummary() const override;

    const std::shared_ptr<ClipView>& contentView() const { return clip_; }
    const std::shared_ptr<View>& documentView() const { return clip_->documentView(); }
    void setDocumentView(std::shared_ptr<View> view);
    Rect documentVisibleRect() const { return clip_->documentVisibleRect(); }
    Size contentSize() const { return clip_->frame().size; }

    bool hasVerticalScroller() const { return vertical_; }
    void setHasVerticalScroller(bool on);
    bool hasHorizontalScroller() const { return horizontal_; }
    void setHasHorizontalScroller(bool on);
    bool autohidesScrollers() const { return autohides_; }
    void setAutohidesScrollers(bool on) { autohides_ = on; tile(); }
    BorderType borderType() const { return border_; }
    void setBorderType(BorderType b) { border_ = b; tile(); }
    bool drawsBackground() const { return clip_->drawsBackground(); }
    void setDrawsBackground(bool on) { clip_->setDrawsBackground(on); }
    const Color& backgroundColor() const { return clip_->backgroundColor(); }
    void setBackgroundColor(const Color& c) { clip_->setBackgroundColor(c); }
    double lineScroll() const { return lineScroll_; }
    void setLineScroll(double v) { lineScroll_ = v; }

    // Lays the clip view and scrollers out again (after a resize or a
    // change of the document's size).
    void tile();
    void reflectScrolledClipView(ClipView&) { setNeedsDisplay(true); }

    void setFrame(const Rect& frame) override;
    void scrollWheel(const Event& event) override;
    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

private:
    bool showsVertical() const;
    bool showsHorizontal() const;

    std::shared_ptr<ClipView> clip_;
    bool vertical_ = false;
    bool horizontal_ = false;
    bool autohides_ = false;
    BorderType border_ = BorderType::NoBorder;
    double lineScroll_ = 10;
};

// The nearest clip view around the view, or null.
ClipView* enclosingClipView(const View& view);
// Scrolls the nearest clip view so that the point (in the view's
// coordinates) comes to the clip view's origin, as far as the document
// allows; nothing outside a scroll view.
void scrollPoint(View& view, Point p);

} // namespace ns
