#pragma once
// The controller of one floating copy: it owns the copy's window, the
// capture stream of the real window and the serial queue its frames arrive
// on, and remembers which application was active before the pointer came
// onto the copy, to hand the user back to it afterwards.
//
// Made by the interface "MVLFloatOnTop" (MVLFloatOnTopStoryboard.h) and
// owned by MVLFloatOnTopManager. Main thread, except the stream callbacks:
// frames arrive on "frame-handling" and the stream's stop on a framework
// thread; both hand over to the main queue and hold the controller weakly,
// so a callback that comes late finds it gone and does nothing, and the
// controller always ends on the main thread.

#include "platform/accessibility/Element.h"
#include "platform/appkit/WindowController.h"
#include "platform/appkit/WindowDelegate.h"
#include "platform/capture/ShareableContent.h"
#include "platform/capture/Stream.h"
#include "platform/capture/StreamConfiguration.h"
#include "platform/foundation/SerialQueue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MVLFloatOnTopWindow;
class MVLFloatOnTopContentView;

class MVLFloatOnTopWC : public ns::WindowController,
                        public ns::WindowDelegate,
                        public sc::StreamOutput,
                        public sc::StreamDelegate,
                        public std::enable_shared_from_this<MVLFloatOnTopWC> {
public:
    static constexpr const char* kFrameQueueLabel = "frame-handling";
    static constexpr const char* kAppChangedNotification = "MVLAppChanged";
    static constexpr int kQueueDepth = 5;
    static constexpr double kMinimumFrameInterval = 1.0 / 60;

    MVLFloatOnTopWC() = default;
    ~MVLFloatOnTopWC() override;

    // ---- Fields -------------------------------------------------------------
    std::int64_t representedWindowNumber = 0;
    std::int64_t windowLevelToUse = 0;
    // A capture is running or being started.
    bool recording = false;
    std::shared_ptr<sc::Stream> stream;
    std::shared_ptr<ns::SerialQueue> queue;
    std::int32_t previousPid = 0;
    std::optional<std::string> lastActiveBundleIdentifier;
    // The focused window of the application last saved.
    std::optional<ax::Element> lastActiveWindow;
    // Kept for the interface; nothing reads or sets it.
    std::int64_t windowIDToPin = 0;

    // ---- Capture --------------------------------------------------------------
    void startRecordWindow(std::int64_t windowNumber);
    // Starts or restarts the capture of the window; without ignoreFocused
    // nothing starts while the window itself has the focus.
    void startRecordWindow_ignoreFocused(std::int64_t windowNumber, bool ignoreFocused);
    // Hides the copy and stops its capture; the stream stays for the next start.
    void stopRecording();
    // Detaches and closes the window and lets the stream go, stopped.
    void disable();
    // Whether the stream delivers frames now.
    bool isCapturing() const;

    // ---- Previous application -------------------------------------------------
    void savePid();
    void restorePid();

    // ---- The copy's window ----------------------------------------------------
    // The copy's window and view; null before the window is loaded.
    MVLFloatOnTopWindow* overlayWindow();
    MVLFloatOnTopContentView* overlayView();
    // Closes the copy's window once; closing it again does nothing.
    void closeOverlayWindow();
    bool isOverlayClosed() const { return overlayClosed_; }
    // Hands the window number to the copy and lets its view decide.
    void reactivateOverlay();
    // The real window's global frame now and whether it is on screen: the
    // copy goes where the window went, at its size, and hides while the
    // window is off screen.
    void followWindow(const ns::Rect& globalFrame, bool onScreen);
    // The real window has closed: the copy closes and its capture stops.
    void windowClosed();

    // The configuration a start uses for a shareable window.
    static sc::StreamConfiguration configurationForWindow(const sc::Window& window);
    static sc::StreamConfiguration configurationForFrame(const ns::Rect& globalFrame);

    // ---- Stream callbacks (framework threads) -------------------------------------
    void stream_didOutputSampleBuffer_ofType(sc::Stream& stream, const std::shared_ptr<sc::SampleBuffer>& sampleBuffer,
                                             sc::StreamOutputType type) override;
    void stream_didStopWithError(sc::Stream& stream, const ns::Error& error) override;

    // ---- Window controller and delegate ----------------------------------------
    // The window comes from the interface "MVLFloatOnTop".
    void loadWindow() override;
    void windowDidLoad() override;
    void windowDidEndLiveResize(const ns::Notification&) override {}

private:
    // What the stream holds (weakly) as its output and delegate: it hands
    // over to the main thread with the controller held weakly, so that the
    // controller is never kept, nor let go of, on a framework thread.
    class StreamRelay;
    static void handOverFrame(std::weak_ptr<MVLFloatOnTopWC> controller, const std::shared_ptr<sc::SampleBuffer>& buffer);
    static void handOverStop(std::weak_ptr<MVLFloatOnTopWC> controller);

    void continueWithShareableWindow(const std::shared_ptr<sc::Window>& window);
    void placeOverlayOverWindow(const std::shared_ptr<sc::Window>& window);
    void showFrame(const std::shared_ptr<sc::Surface>& surface);
    void noteNoShareableWindow();

    // The copy frame over a window of that global frame, in screen coordinates.
    static ns::Rect overlayFrameFor(const ns::Rect& globalFrame);

    bool overlayClosed_ = false;
    // The copy was hidden because its window went off screen.
    bool hiddenWithWindow_ = false;
    std::shared_ptr<StreamRelay> relay_;
};
