#pragma once
// A panel: an auxiliary window. It hides while the application is not
// active unless told otherwise, may float above normal windows, and may
// become key only when a view in it needs the keyboard. A utility panel
// has the small title bar.

#include "platform/appkit/Window.h"

namespace ns {

class Panel : public Window {
public:
    Panel(const Rect& contentRect, WindowStyleMask style, BackingStoreType backing = BackingStoreType::Buffered,
          bool defer = false)
        : Window(contentRect, style, backing, defer) {
        setHidesOnDeactivate(true);
        setReleasedWhenClosed(false);
    }

    std::string className() const override { return "NSPanel"; }

    bool isFloatingPanel() const { return level() == kFloatingWindowLevel; }
    void setFloatingPanel(bool on) { setLevel(on ? kFloatingWindowLevel : kNormalWindowLevel); }
    bool becomesKeyOnlyIfNeeded() const override { return becomesKeyOnlyIfNeeded_; }
    void setBecomesKeyOnlyIfNeeded(bool on) { becomesKeyOnlyIfNeeded_ = on; }
    bool worksWhenModal() const { return worksWhenModal_; }
    void setWorksWhenModal(bool on) { worksWhenModal_ = on; }
    // A panel can become key even without a title bar.
    bool canBecomeKeyWindow() const override { return true; }
    bool canBecomeMainWindow() const override { return false; }

private:
    bool becomesKeyOnlyIfNeeded_ = false;
    bool worksWhenModal_ = false;
};

} // namespace ns
