#pragma once
// A key window of the program on one display, with helpers that click its
// controls and type into them as a person would: through the desktop's
// event path, at the control's place on the screen.

#include "platform/appkit/Application.h"
#include "platform/appkit/Control.h"
#include "platform/appkit/Window.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/Typing.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <memory>
#include <optional>

namespace test {

class ControlFixture : public SimDesktopFixture {
protected:
    void SetUp() override {
        home_.emplace();
        SimDesktopFixture::SetUp();
        // Must follow the base SetUp, which resets the desktop and would drop a display added
        // earlier.
        addDisplay({0, 0, 1440, 900});
        window = std::make_shared<ns::Window>(ns::Rect{200, 200, 600, 400},
                                              ns::kWindowStyleMaskTitled | ns::kWindowStyleMaskClosable);
        ns::Application::shared().activateIgnoringOtherApps(true);
        window->makeKeyAndOrderFront();
    }
    void TearDown() override {
        // The window closes while its desktop is still up; the home goes last, after the base's
        // resets.
        if (window) window->close();
        window.reset();
        SimDesktopFixture::TearDown();
        home_.reset();
    }

    template <class T>
    std::shared_ptr<T> add(std::shared_ptr<T> view, const ns::Rect& frame) {
        view->setFrame(frame);
        window->contentView()->addSubview(view);
        return view;
    }

    using SimDesktopFixture::clickAt;
    void click(const ns::View& view) { clickAt(globalCentre(view)); }
    void clickAt(const ns::View& view, ns::Point inView) { clickAt(globalPoint(view, inView)); }
    void dragIn(const ns::View& view, ns::Point from, ns::Point to) {
        desk().moveMouse(globalPoint(view, from));
        desk().mouseDown();
        desk().moveMouse(globalPoint(view, to));
        desk().mouseUp();
    }

    // Counts the actions a control sends.
    struct ActionCounter {
        int count = 0;
        ns::Control* lastSender = nullptr;
        ns::Control::Action action(std::string selector = "count:") {
            // The action points at this counter, which must stay in place and outlive the action's
            // use.
            return {std::move(selector), [this](ns::Control& sender) {
                        ++count;
                        lastSender = &sender;
                    }};
        }
    };

    std::shared_ptr<ns::Window> window;

private:
    std::optional<TemporaryHome> home_;
};

} // namespace test
