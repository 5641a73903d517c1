// Sliders, steppers and segmented controls through the event path: their
// limits, what a drag or click sends, and their bindings.

#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/Slider.h"
#include "platform/appkit/Stepper.h"
#include "platform/appkit/UserDefaultsController.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ControlFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using ns::Point;
using ns::Rect;

namespace {

// Adds nothing to the shared fixture and gives these tests a suite name of their own.
class ValueControlsTest : public test::ControlFixture {};

} // namespace

TEST_F(ValueControlsTest, ASliderKeepsItsValueWithinItsLimits) {
    auto slider = add(ns::Slider::sliderWithValue(5, 0, 10), {20, 20, 216, 21});
    struct Case {
        double set;
        double expected;
    };
    // NaN fails every ordered comparison, so ordinary clamping could let it through. The slider
    // has to turn it into the minimum, here 0.
    for (const Case c : {Case{-3, 0}, Case{12, 10}, Case{7.25, 7.25}, Case{std::nan(""), 0}}) {
        slider->setDoubleValue(c.set);
        EXPECT_EQ(slider->doubleValue(), c.expected) << c.set;
    }
    slider->setDoubleValue(8);
    slider->setMaxValue(6); // limits moved past the value take it along
    EXPECT_EQ(slider->doubleValue(), 6);
    slider->setMaxValue(10);
    // The value is still 6 at this point, since raising the maximum does not bring back the
    // earlier 8. The new minimum lifts it to 7.
    slider->setMinValue(7);
    EXPECT_EQ(slider->doubleValue(), 7);

    // Tick marks only: values snap to the nearest mark.
    slider->setMinValue(0);
    slider->setMaxValue(100);
    // Five marks over 0 to 100 stand at 0, 25, 50, 75 and 100. Halfway between 50 and 75 is 62.5,
    // so 62 goes down and 63 goes up.
    slider->setNumberOfTickMarks(5);
    slider->setAllowsTickMarkValuesOnly(true);
    slider->setDoubleValue(62);
    EXPECT_EQ(slider->doubleValue(), 50);
    slider->setDoubleValue(63);
    EXPECT_EQ(slider->doubleValue(), 75);
}

TEST_F(ValueControlsTest, DraggingASliderWritesItsSettingAndActsAsItGoesAndEndsAtTheLimit) {
    ns::UserDefaults::standard().setDouble_forKey(2, "QLNBorderWidth");
    ActionCounter counter;
    auto slider = add(ns::Slider::sliderWithValue(0, 0, 10, counter.action()), {20, 20, 216, 21});
    // Binding pulls the stored 2 into the slider at once, replacing the 0 it was created with.
    slider->bind("value", ns::UserDefaultsController::shared(), "values.QLNBorderWidth");
    EXPECT_EQ(slider->doubleValue(), 2);

    // From the knob to the middle of the track, then far past its right end.
    const Point knob{slider->knobRect().midX(), 10};
    desk().moveMouse(globalPoint(*slider, knob));
    desk().mouseDown();
    EXPECT_EQ(counter.count, 0) << "a press on the knob keeps the value";
    // The slider is 216 wide, so x = 108 is the middle of the track and gives 5 on a scale of 0 to
    // 10.
    desk().moveMouse(globalPoint(*slider, {108, 10}));
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 5);
    EXPECT_DOUBLE_EQ(ns::UserDefaults::standard().doubleForKey("QLNBorderWidth"), 5);
    EXPECT_EQ(counter.count, 1);
    // Far outside the control, yet the drag still belongs to the slider and the value stops at the
    // maximum.
    desk().moveMouse(globalPoint(*slider, {900, 10}));
    desk().mouseUp();
    EXPECT_EQ(slider->doubleValue(), 10);
    EXPECT_EQ(ns::UserDefaults::standard().doubleForKey("QLNBorderWidth"), 10);
    EXPECT_EQ(counter.count, 3); // two changes and the release

    // A click on the track jumps there; a change of the setting moves the knob.
    clickAt(*slider, {8, 10});
    EXPECT_EQ(slider->doubleValue(), 0);
    // No mouse event is involved: the change reaches the slider through its binding.
    ns::UserDefaults::standard().setDouble_forKey(4, "QLNBorderWidth");
    EXPECT_EQ(slider->doubleValue(), 4);
}

TEST_F(ValueControlsTest, AStepperStepsByItsIncrementAndWrapsOrStopsAtItsLimits) {
    ActionCounter counter;
    auto stepper = add(std::make_shared<ns::Stepper>(), {20, 20, 19, 28});
    stepper->setAction(counter.action());
    stepper->setMinValue(0);
    stepper->setMaxValue(3);
    stepper->setIncrement(1.5);
    EXPECT_EQ(stepper->maxValue(), 3);
    // The control is 28 high and y runs upwards, so 21 falls in the upper half, which steps up,
    // and 7 in the lower half, which steps down.
    const Point up{9, 21}, down{9, 7};

    std::vector<double> values;
    // From 0 the clicks give 1.5 and 3. The third would reach 4.5, past the maximum of 3, and so
    // lands on 0.
    for (int i = 0; i < 3; ++i) {
        clickAt(*stepper, up);
        values.push_back(stepper->doubleValue());
    }
    EXPECT_EQ(values, (std::vector<double>{1.5, 3, 0})) << "past the maximum it wraps to the minimum";
    clickAt(*stepper, down);
    EXPECT_EQ(stepper->doubleValue(), 3) << "below the minimum it wraps to the maximum";
    // A click that wraps sends its action like any other: three up and one down.
    EXPECT_EQ(counter.count, 4);

    stepper->setValueWraps(false);
    // The value is already 3 from the last wrap, so with wrapping off another step up leaves it
    // there.
    clickAt(*stepper, up);
    EXPECT_EQ(stepper->doubleValue(), 3);
    stepper->setDoubleValue(0);
    clickAt(*stepper, down);
    EXPECT_EQ(stepper->doubleValue(), 0);
}

TEST_F(ValueControlsTest, SegmentsFollowTheirTrackingModeAndBinding) {
    ns::UserDefaults::standard().setInteger_forKey(1, "QLNMode");
    ActionCounter counter;
    auto one = add(ns::SegmentedControl::segmentedControlWithLabels({"Left", "Centre", "Right"},
                                                                    ns::SegmentSwitchTracking::SelectOne,
                                                                    counter.action()),
                   {20, 20, 240, 24});
    one->bind("selectedIndex", ns::UserDefaultsController::shared(), "values.QLNMode");
    EXPECT_EQ(one->selectedSegment(), 1);
    // Three equal segments share a width of 240, so each is 80 wide and x = 200 is the centre of
    // the third.
    clickAt(*one, {200, 12});
    EXPECT_EQ(one->selectedSegment(), 2);
    EXPECT_FALSE(one->isSelectedForSegment(1));
    EXPECT_EQ(ns::UserDefaults::standard().integerForKey("QLNMode"), 2);
    ns::UserDefaults::standard().setInteger_forKey(0, "QLNMode");
    EXPECT_EQ(one->selectedSegment(), 0);
    // A disabled segment takes no click.
    one->setEnabled_forSegment(false, 1);
    clickAt(*one, {120, 12});
    EXPECT_EQ(one->selectedSegment(), 0);
    // Only the click on the third segment counts. A change that comes from the setting and a click
    // on a disabled segment send no action.
    EXPECT_EQ(counter.count, 1);

    auto any = add(ns::SegmentedControl::segmentedControlWithLabels({"B", "I", "U"},
                                                                    ns::SegmentSwitchTracking::SelectAny),
                   {20, 60, 120, 24});
    // In this mode each click toggles its own segment: the first is switched on and off again,
    // while the third stays on.
    clickAt(*any, {20, 12});
    clickAt(*any, {100, 12});
    clickAt(*any, {20, 12});
    EXPECT_FALSE(any->isSelectedForSegment(0));
    EXPECT_TRUE(any->isSelectedForSegment(2));

    // No segment has the index -2, so finding it afterwards would mean that the action did not
    // run.
    int seenDuringAction = -2;
    bool selectedDuringAction = false;
    std::shared_ptr<ns::SegmentedControl> momentary = add(
        ns::SegmentedControl::segmentedControlWithLabels({"<", ">"}, ns::SegmentSwitchTracking::Momentary),
        {20, 100, 80, 24});
    // A momentary segment is selected just while its action runs, so the state has to be recorded
    // in here. After the click it is already gone.
    momentary->setAction({"navigate:", [&](ns::Control& c) {
                              auto& s = static_cast<ns::SegmentedControl&>(c);
                              seenDuringAction = s.selectedSegment();
                              selectedDuringAction = s.isSelectedForSegment(seenDuringAction);
                          }});
    clickAt(*momentary, {60, 12});
    EXPECT_EQ(seenDuringAction, 1);
    EXPECT_TRUE(selectedDuringAction);
    EXPECT_FALSE(momentary->isSelectedForSegment(1));
    // Two segments share a width of 80, so the second runs from 40 to 80 and its centre is at 60.
    EXPECT_EQ(momentary->pressPointForTitle(">"), (Point{60, 12}));
}
