#pragma once
// The content view of a floating copy. Its layer shows the latest captured
// frame; it watches the pointer and hands the user back to the real window:
// when the pointer comes onto the copy (or moves or clicks on it) the copy
// hides and the real window comes forward; when the pointer leaves, the
// copy shows again, its capture restarts and, 0.1 s later, the application
// that was active before is active again.

#include "platform/appkit/TrackingArea.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Geometry.h"

class MVLFloatOnTopWC;
class MVLFloatOnTopWindow;

class MVLFloatOnTopContentView : public ns::View {
public:
    static constexpr ns::TrackingAreaOptions kTrackingOptions = 131; // entered/exited, moved, always
    static constexpr double kRestoreDelay = 0.1;

    explicit MVLFloatOnTopContentView(const ns::Rect& frame = {});
    ~MVLFloatOnTopContentView() override;

    std::string className() const override { return "MVLFloatOnTopContentView"; }
    std::string uiSummary() const override;

    bool recording() const { return recording_; }
    void setRecording(bool recording) { recording_ = recording; }

    void updateTrackingAreas() override;
    void mouseEntered(const ns::Event& event) override;
    void mouseMoved(const ns::Event& event) override;
    void mouseDown(const ns::Event& event) override;
    void mouseExited(const ns::Event& event) override;
    // A click on the copy reaches it even while the program is not active.
    bool acceptsFirstMouse(const ns::Event&) const override { return true; }

    // Stops the copy's capture while the copied window's application is
    // frontmost, starts it otherwise.
    void reactivateOverlay();

    // The pointer crosses the copy while the user resizes a window: the left
    // button is down and the system shows the resize cursor, at single or
    // double size.
    static bool resizeDragInProgress();
    static bool isResizeCursor(ns::Point hotSpot, ns::Size imageSize);

private:
    MVLFloatOnTopWindow* copyWindow() const;
    // The controller the manager keeps for this copy's window number.
    MVLFloatOnTopWC* controller() const;
    void bringRealWindowForward() const;
    void handBack();

    bool recording_ = false;
};
