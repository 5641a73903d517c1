// What controls draw, read back from a recording context: titles and
// texts where they belong, states that show, wrapped labels in their width.

#include "platform/appkit/Button.h"
#include "platform/appkit/ControlDrawing.h"
#include "tests/support/RecordingContext.h"
#include "platform/appkit/TextField.h"
#include "tests/support/ControlFixture.h"

#include <gtest/gtest.h>

using test::DrawOperation;

namespace {

class ControlDrawingTest : public test::ControlFixture {
protected:
    std::unique_ptr<test::RecordingContext> draw() {
        auto ctx = std::make_unique<test::RecordingContext>(window->frame().size);
        window->drawContent(*ctx);
        return ctx;
    }
};

} // namespace

TEST_F(ControlDrawingTest, ControlsDrawTheirTitlesStatesAndWrappedText) {
    auto on = add(ns::Button::checkboxWithTitle("Show icon"), {20, 20, 150, 18});
    on->setState(ns::kControlStateValueOn);
    auto off = add(ns::Button::checkboxWithTitle("Hide icon"), {20, 50, 150, 18});
    auto disabled = add(ns::Button::buttonWithTitle("Quit"), {200, 20, 80, 24});
    disabled->setEnabled(false);
    auto label = add(ns::TextField::wrappingLabelWithString("one two three four five six seven eight"),
                     {20, 100, 90, 80});

    const auto recorded = draw();
    const test::RecordingContext& ctx = *recorded;
    for (const char* title : {"Show icon", "Hide icon", "Quit"}) EXPECT_GE(ctx.indexOfText(title), 0) << title;

    // The box of the checked one is filled with the accent colour, the other's is not.
    const auto accentFills = [&](const test::RecordingContext& c) {
        int n = 0;
        for (const auto& op : c.operations(DrawOperation::Kind::Fill)) n += op.color == ns::controlcolors::kAccent;
        return n;
    };
    EXPECT_EQ(accentFills(ctx), 1);
    off->setState(ns::kControlStateValueOn);
    EXPECT_EQ(accentFills(*draw()), 2);

    // A disabled button draws its title in the disabled colour.
    const auto texts = ctx.operations(DrawOperation::Kind::Text);
    const auto quit = std::find_if(texts.begin(), texts.end(), [](const DrawOperation& op) { return op.text == "Quit"; });
    ASSERT_NE(quit, texts.end());
    EXPECT_EQ(quit->color, ns::controlcolors::kDisabledText);

    // The wrapped label breaks into lines that fit its width, in order.
    const auto lines = label->wrappedLines(86);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(label->font().measure(l).width, 86) << l;
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, "one two three four five six seven eight");
    for (const auto& l : lines) EXPECT_GE(ctx.indexOfText(l), 0) << l;
}
