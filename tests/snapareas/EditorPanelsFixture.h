#pragma once
// One display in edit mode with an area open in the rectangle editor, as a
// person gets there: "Edit Snap Areas", then a click on the area. Helpers
// click the editor's bar buttons and the panels' controls where they are on
// the screen, and type into them.

#include "platform/appkit/Application.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/Window.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/Typing.h"
#include "snapareas/QLNDragPointWindow.h"
#include "snapareas/editor/QLNAttachedWindow.h"
#include "snapareas/editor/RubberBandView.h"
#include "snapareas/editor/ThinButtonBar.h"
#include "snapareas/panels/QLNDragPointViewController.h"
#include "tests/snapareas/DragPointWindowFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace test {

class EditorPanelsFixture : public DragPointWindowFixture {
protected:
    void SetUp() override {
        DragPointWindowFixture::SetUp();
        main = addDisplay({0, 0, 1440, 900}, true);
        const sim::Pid editor = addApp("Editor", "com.example.editor");
        desk().focusWindow(addWindow(editor, "Notes", {500, 400, 300, 200}));
        start();
    }

    // The stored area at a global top-left frame of the main display, with
    // its target.
    std::shared_ptr<QLNDragPoint> area(const ns::Rect& frame = {100, 60, 400, 200},
                                       const ns::Rect& target = {0, 25, 720, 875}) {
        return addArea(Area(main, frame, target));
    }

    // Edit mode, and a click on the area opens it in the editor.
    std::shared_ptr<QLNDragPointWindowController> openInEditor(const std::shared_ptr<QLNDragPoint>& a) {
        if (!center().currentlyEditing()) center().editSnappingPoints();
        settle();
        wc = controllerOf(main);
        for (const auto& v : wc->dragPointViews())
            if (v->representedDragPoint() == a) clickCentre(*v);
        settle();
        return wc;
    }

    // Each step at the desktop settles before the next.
    void clickAt(ns::Point global) {
        SimDesktopFixture::clickAt(global);
        settle();
    }
    void clickCentre(const ns::View& view) { clickAt(globalCentre(view)); }
    void type(std::string_view text) {
        SimDesktopFixture::type(text);
        settle();
    }
    void pressKey(const char* name) {
        SimDesktopFixture::pressKey(name);
        settle();
    }

    // The bar button with the tag, at its centre on the screen.
    // The middle of a bar button in the Snap Area window.
    ns::Point barButtonPointInWindow(std::uint32_t tag) {
        const auto& bar = wc->rubberBand()->buttonBar();
        for (const auto& b : bar->buttons())
            if (b->tag() == tag) {
                const ns::Rect f = b->frame();
                return bar->convertPoint_toView({f.midX(), f.midY()}, nullptr);
            }
        ADD_FAILURE() << "no bar button " << tag;
        return {};
    }
    ns::Point barButtonPoint(std::uint32_t tag) {
        const ns::Window* w = wc->rubberBand()->window();
        return desk().globalFromScreen(w->convertPointToScreen(barButtonPointInWindow(tag)));
    }
    void clickBarButton(std::uint32_t tag) { clickAt(barButtonPoint(tag)); }

    QLNAttachedWindow* callout() { return wc ? wc->attachedWindow().get() : nullptr; }
    QLNDragPointViewController* panel() { return wc ? wc->currentDragPointVC().get() : nullptr; }
    // The editor's rectangle and the edited area's stored target, in the
    // display window's coordinates.
    ns::Rect editorRect() { return wc->rubberBand()->getRubberRect(); }
    static ns::Rect storedTarget(const QLNDragPoint& a) { return ns::rectFromString(a.previewFrame().value_or("")); }

    sim::DisplayID main = 0;
    std::shared_ptr<QLNDragPointWindowController> wc;
};

} // namespace test
