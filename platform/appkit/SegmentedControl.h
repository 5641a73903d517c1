#pragma once
// Segmented controls: a row of segments, each with a label or image and a
// tag. The tracking mode decides what a click does: select one (the
// clicked segment becomes the only selected one), select any (the clicked
// segment flips), or momentary (the segment is selected only while the
// action runs). selectedSegment is -1 when none is selected. The
// "selectedIndex" binding reads and writes the selected segment,
// "selectedTag" its tag.

#include "platform/appkit/Control.h"
#include "platform/appkit/Image.h"

#include <vector>

namespace ns {

enum class SegmentSwitchTracking { SelectOne = 0, SelectAny = 1, Momentary = 2 };

class SegmentedControl : public Control {
public:
    explicit SegmentedControl(const Rect& frame = {});
    static std::shared_ptr<SegmentedControl> segmentedControlWithLabels(std::vector<std::string> labels,
                                                                        SegmentSwitchTracking mode,
                                                                        Action action = {},
                                                                        const void* target = nullptr);

    std::string className() const override { return "NSSegmentedControl"; }
    std::string uiSummary() const override;

    int segmentCount() const { return static_cast<int>(segments_.size()); }
    void setSegmentCount(int count);
    SegmentSwitchTracking trackingMode() const { return mode_; }
    void setTrackingMode(SegmentSwitchTracking mode) { mode_ = mode; }

    const std::string& labelForSegment(int segment) const;
    void setLabel_forSegment(std::string label, int segment);
    std::shared_ptr<Image> imageForSegment(int segment) const;
    void setImage_forSegment(std::shared_ptr<Image> image, int segment);
    std::int64_t tagForSegment(int segment) const;
    void setTag_forSegment(std::int64_t tag, int segment);
    bool isEnabledForSegment(int segment) const;
    void setEnabled_forSegment(bool enabled, int segment);
    // 0: the segments share what is left of the width equally.
    double widthForSegment(int segment) const;
    void setWidth_forSegment(double width, int segment);
    void setToolTip_forSegment(std::string tip, int segment);

    bool isSelectedForSegment(int segment) const;
    void setSelected_forSegment(bool selected, int segment);
    // The last selected segment; -1 for none.
    int selectedSegment() const;
    void setSelectedSegment(int segment);
    bool selectSegmentWithTag(std::int64_t tag);
    std::int64_t selectedTag() const;

    // The segment's rectangle in bounds coordinates.
    Rect rectForSegment(int segment) const;
    int segmentAtPoint(Point p) const;

    ObjectValue objectValue() const override { return ObjectValue(Value(selectedSegment())); }
    void setObjectValue(const ObjectValue& value) override { setSelectedSegment(static_cast<int>(integerValueOf(value))); }

    std::optional<Point> pressPointForTitle(std::string_view title) const override;
    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

protected:
    bool startTracking(Point p) override;
    void continueTracking(Point p, bool inside) override;
    void stopTracking(Point p, bool inside) override;
    void applyBoundValue(std::string_view binding, const ObjectValue& value) override;
    bool isTwoWayBinding(std::string_view binding) const override;

private:
    struct Segment {
        std::string label;
        std::shared_ptr<Image> image;
        std::int64_t tag = 0;
        bool enabled = true;
        bool selected = false;
        double width = 0;
        std::string toolTip;
    };
    bool valid(int segment) const { return segment >= 0 && segment < segmentCount(); }
    void pushSelection();

    std::vector<Segment> segments_;
    SegmentSwitchTracking mode_ = SegmentSwitchTracking::SelectOne;
    int lastSelected_ = -1;
    int pressed_ = -1;
};

} // namespace ns
