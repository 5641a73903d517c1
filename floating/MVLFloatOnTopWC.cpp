/*
 * Mirrors one real window into a floating copy by streaming its contents through the capture
 * framework and drawing each surface into the copy's layer. A start checks that the window is on
 * screen, looks it up asynchronously among the shareable windows, then sets up or reuses the
 * stream and places the copy. Frames and stop events arrive through a relay object and hop to the
 * main queue, where the controller's state is read and changed. Two flags steer later calls: one
 * marks the copy closed for good, the other marks it hidden until its window returns, which
 * restarts the capture.
 */
#include "floating/MVLFloatOnTopWC.h"

#include "engine/KDMacWinHandler.h"
#include "floating/MVLFloatOnTopContentView.h"
#include "floating/MVLFloatOnTopStoryboard.h"
#include "floating/MVLFloatOnTopWindow.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/Screen.h"
#include "platform/capture/ContentFilter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/quartz/WindowList.h"

#include <cmath>

namespace {

// On-screen windows without desktop elements.
constexpr cg::WindowListOption kListOptions = 17;

// How the platform prints an error object.
std::string describe(const ns::Error& e) {
    // Domain "Capture", code 3 and text "denied" give: Error Domain=Capture Code=3 "denied".
    return "Error Domain=" + e.domain + " Code=" + std::to_string(e.code) + " \"" + e.localizedDescription + "\"";
}

} // namespace

// The controller's relay_ member is the owning reference that keeps this object alive for as long
// as the controller lives. Both callbacks only pass the weak pointer on; locking it here could
// make this thread the one that drops the last reference and runs the destructor.
class MVLFloatOnTopWC::StreamRelay : public sc::StreamOutput, public sc::StreamDelegate {
public:
    explicit StreamRelay(std::weak_ptr<MVLFloatOnTopWC> controller) : controller_(std::move(controller)) {}
    void stream_didOutputSampleBuffer_ofType(sc::Stream&, const std::shared_ptr<sc::SampleBuffer>& buffer,
                                             sc::StreamOutputType) override {
        handOverFrame(controller_, buffer);
    }
    void stream_didStopWithError(sc::Stream&, const ns::Error&) override { handOverStop(controller_); }

private:
    std::weak_ptr<MVLFloatOnTopWC> controller_;
};

// The observer registered in windowDidLoad captures a raw this, so it has to be removed before the
// object goes. The delegate is cleared only if it is still this controller, as disable may already
// have cleared it.
MVLFloatOnTopWC::~MVLFloatOnTopWC() {
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    if (isWindowLoaded() && window()->delegate() == this) window()->setDelegate(nullptr);
    ns::log("dealloc ontopwc");
}

// ---- Window -------------------------------------------------------------------

void MVLFloatOnTopWC::loadWindow() {
    auto w = MVLFloatOnTopStoryboard::makeWindow();
    w->setDelegate(this);
    setWindow(std::move(w));
}

void MVLFloatOnTopWC::windowDidLoad() {
    ns::NotificationCenter::defaultCenter().addObserver(this, kAppChangedNotification, nullptr,
                                                        [this](const ns::Notification&) { reactivateOverlay(); });
}

// Null both when there is no window yet and when the window is of another class, so callers test
// the result before use.
MVLFloatOnTopWindow* MVLFloatOnTopWC::overlayWindow() { return dynamic_cast<MVLFloatOnTopWindow*>(window().get()); }

MVLFloatOnTopContentView* MVLFloatOnTopWC::overlayView() {
    MVLFloatOnTopWindow* w = overlayWindow();
    return w ? dynamic_cast<MVLFloatOnTopContentView*>(w->contentView().get()) : nullptr;
}

// The controller keeps its window after closing it, so that a later unpin
// still finds the window and its view; the window is closed only once.
void MVLFloatOnTopWC::closeOverlayWindow() {
    // The flag is set before close() runs, so a call that comes back here during the closing
    // returns at once.
    if (overlayClosed_) return;
    overlayClosed_ = true;
    if (const auto& w = window()) w->close();
}

// The number goes to the window first, which also takes the level for that number, and only then
// does the view decide what to show.
void MVLFloatOnTopWC::reactivateOverlay() {
    MVLFloatOnTopWindow* w = overlayWindow();
    if (!w) return;
    w->setRepresentedWindowNumber(representedWindowNumber);
    if (MVLFloatOnTopContentView* v = overlayView()) v->reactivateOverlay();
}

// ---- Capture ------------------------------------------------------------------

sc::StreamConfiguration MVLFloatOnTopWC::configurationForWindow(const sc::Window& shareable) {
    return configurationForFrame(shareable.frame());
}

// The frame is in points and the stream wants pixels, so both sides are multiplied by the scale of
// the screen holding the window and cut to whole pixels: 333.3 by 200 points at scale 2 gives 666
// by 400. With no screen found the scale is 0, and so are both sizes.
sc::StreamConfiguration MVLFloatOnTopWC::configurationForFrame(const ns::Rect& globalFrame) {
    const auto screen = KDMacWinHandler::sharedInstance().screenWithWindowRect(globalFrame);
    const double scale = screen ? screen->backingScaleFactor() : 0;
    sc::StreamConfiguration c;
    c.width = static_cast<int>(std::trunc(globalFrame.width() * scale));
    c.height = static_cast<int>(std::trunc(globalFrame.height() * scale));
    c.backgroundColor = ns::Color::controlAccentColor();
    c.queueDepth = kQueueDepth;
    c.showsCursor = false;
    c.minimumFrameInterval = kMinimumFrameInterval;
    return c;
}

void MVLFloatOnTopWC::startRecordWindow(std::int64_t windowNumber) { startRecordWindow_ignoreFocused(windowNumber, false); }

// The on-screen check looks for the number already stored in representedWindowNumber, not for the
// argument, so that field has to be set before the first start. If it is not listed, the copy
// closes for good. The focus check comes before any state changes, so a start refused there leaves
// a running capture and the stored number as they were.
void MVLFloatOnTopWC::startRecordWindow_ignoreFocused(std::int64_t windowNumber, bool ignoreFocused) {
    bool listed = false;
    for (const cg::WindowInfo& info : cg::windowListCopyWindowInfo(kListOptions, 0))
        if (static_cast<std::int64_t>(info.number) == representedWindowNumber) listed = true;
    if (!listed) {
        recording = false;
        closeOverlayWindow();
        return;
    }
    if (!ignoreFocused) {
        KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
        if (handler.getWindowNumberForAXUIElementRef(handler.getCurrentlyFocusedWindow()) == windowNumber) return;
    }
    representedWindowNumber = windowNumber;
    recording = true;
    // Has to exist before the stream gets its output in continueWithShareableWindow; stopRecording
    // drops it, so a restart makes a new one.
    if (!queue) queue = std::make_shared<ns::SerialQueue>(kFrameQueueLabel);
    if (MVLFloatOnTopContentView* v = overlayView()) v->setRecording(true);
    if (MVLFloatOnTopWindow* w = overlayWindow()) w->setRepresentedWindowNumber(windowNumber);

    // The lookup may outlive the controller, so its handler holds only a weak pointer and locks it
    // on the main queue. The match is found by window number; no content or no match leaves it
    // null and ends in noteNoShareableWindow.
    std::weak_ptr<MVLFloatOnTopWC> weak = weak_from_this();
    sc::ShareableContent::getShareableContentWithCompletionHandler(
        [weak, windowNumber](std::shared_ptr<sc::ShareableContent> content, std::optional<ns::Error>) {
            std::shared_ptr<sc::Window> match;
            if (content)
                for (const auto& w : content->windows())
                    if (static_cast<std::int64_t>(w->windowID()) == windowNumber) match = w;
            ns::dispatchMain([weak, match] {
                auto self = weak.lock();
                if (!self) return;
                if (match) self->continueWithShareableWindow(match);
                else self->noteNoShareableWindow();
            });
        });
}

// Nothing to capture: the copy does not claim to record.
void MVLFloatOnTopWC::noteNoShareableWindow() {
    recording = false;
    if (MVLFloatOnTopContentView* v = overlayView()) v->setRecording(false);
}

// Runs on the main queue once the lookup has found the window. A first start creates the stream
// and attaches the relay as output and delegate; a restart finds the stream that stopRecording
// left and only updates its configuration, so the output is not added twice.
void MVLFloatOnTopWC::continueWithShareableWindow(const std::shared_ptr<sc::Window>& shareable) {
    if (MVLFloatOnTopWindow* w = overlayWindow()) w->setRepresentedWindow(shareable);
    auto filter = sc::ContentFilter::initWithDesktopIndependentWindow(shareable);
    const sc::StreamConfiguration configuration = configurationForWindow(*shareable);

    std::weak_ptr<MVLFloatOnTopWC> weak = weak_from_this();
    // Placing waits for a later turn of the main queue, so it runs after the capture has been
    // asked to start. By then the copy may have closed or been hidden, which
    // placeOverlayOverWindow checks again.
    ns::dispatchMain([weak, shareable] {
        if (auto self = weak.lock()) self->placeOverlayOverWindow(shareable);
    });

    if (stream) {
        stream->updateConfiguration_completionHandler(configuration, {});
    } else {
        if (!relay_) relay_ = std::make_shared<StreamRelay>(weak_from_this());
        stream = sc::Stream::initWithFilter_configuration_delegate(filter, configuration, relay_);
        stream->addStreamOutput_type_sampleHandlerQueue_error(relay_, sc::StreamOutputType::Screen, queue, nullptr);
    }
    stream->startCaptureWithCompletionHandler([](std::optional<ns::Error> error) {
        if (error) ns::log("error " + describe(*error));
    });
    recording = true;
}

// The copy goes over the real window, one point narrower.
ns::Rect MVLFloatOnTopWC::overlayFrameFor(const ns::Rect& globalFrame) {
    // A window 800 points wide gets a copy 799 wide at the same height; the result is then flipped
    // from global to screen coordinates.
    ns::Rect frame = globalFrame;
    frame.size.width -= 1;
    return KDMacWinHandler::sharedInstance().flippedScreenBounds(frame);
}

void MVLFloatOnTopWC::placeOverlayOverWindow(const std::shared_ptr<sc::Window>& shareable) {
    MVLFloatOnTopWindow* w = overlayWindow();
    if (!w || overlayClosed_ || hiddenWithWindow_) return;
    w->setFrame_display(overlayFrameFor(shareable->frame()), true);
    w->setLevel(static_cast<ns::WindowLevel>(windowLevelToUse));
    // Undoes the alpha of 0 that stopRecording leaves, without which a restarted copy would stay
    // invisible.
    w->setAlphaValue(1);
    w->orderFront();
}

// Three cases: the window left the screen, it came back, or it moved or changed size while
// visible. Repeated off-screen reports stop the capture only once, and an unchanged frame costs
// nothing.
void MVLFloatOnTopWC::followWindow(const ns::Rect& globalFrame, bool onScreen) {
    MVLFloatOnTopWindow* w = overlayWindow();
    if (!w || overlayClosed_) return;
    if (!onScreen) {
        if (hiddenWithWindow_) return;
        hiddenWithWindow_ = true;
        // Comes before orderOut because stopRecording ends by ordering the window to the back,
        // which would put it on the screen list again.
        stopRecording();
        w->orderOut();
        return;
    }
    if (hiddenWithWindow_) {
        // Back on screen: the restarted capture places the copy again.
        hiddenWithWindow_ = false;
        // The focus is ignored because a window coming back often has it; a start refused for that
        // reason would leave the copy hidden although the flag is already cleared.
        startRecordWindow_ignoreFocused(representedWindowNumber, true);
        return;
    }
    const ns::Rect target = overlayFrameFor(globalFrame);
    if (w->frame() == target) return;
    // Compared before the frame is set, since afterwards the sizes would be equal. A plain move
    // keeps the stream's configuration; going from 800 by 600 to 900 by 600 asks for a new one,
    // worked out from the real window's full width, not the narrowed one.
    const bool resized = w->frame().size != target.size;
    w->setFrame_display(target, true);
    // Frames of the new size, so that the copy shows the window unstretched.
    if (resized && stream) stream->updateConfiguration_completionHandler(configurationForFrame(globalFrame), {});
}

void MVLFloatOnTopWC::windowClosed() {
    if (overlayClosed_) return;
    // Stops first, because stopRecording touches the window only while the copy is not yet marked
    // closed.
    stopRecording();
    closeOverlayWindow();
}

bool MVLFloatOnTopWC::isCapturing() const { return stream && stream->isCapturing(); }

// ---- Stopping -----------------------------------------------------------------

void MVLFloatOnTopWC::stopRecording() {
    // Tested before the flag is cleared below, so a second call does not ask the stream to stop
    // again.
    if (recording && stream) stream->stopCaptureWithCompletionHandler({});
    if (MVLFloatOnTopContentView* v = overlayView()) v->setRecording(false);
    recording = false;
    if (MVLFloatOnTopWindow* w = overlayWindow(); w && !overlayClosed_) {
        w->setAlphaValue(0);
        w->orderBack();
    }
    queue.reset();
}

// The stream is let go of only once its stop has run: a stream dropped while
// running would keep capturing for nobody.
void MVLFloatOnTopWC::disable() {
    if (MVLFloatOnTopWindow* w = overlayWindow()) {
        // Cleared before closing, so that the closing window no longer reports to this controller.
        w->setDelegate(nullptr);
        if (const auto& v = w->contentView()) v->removeFromSuperview();
    }
    closeOverlayWindow();
    if (stream) {
        // The handler's own reference keeps the stream alive after the reset below, until the stop
        // has completed and the handler is released.
        std::shared_ptr<sc::Stream> stopping = stream;
        stopping->stopCaptureWithCompletionHandler([stopping](std::optional<ns::Error>) {});
    }
    stream.reset();
}

// ---- Stream callbacks ------------------------------------------------------------

void MVLFloatOnTopWC::stream_didOutputSampleBuffer_ofType(sc::Stream&, const std::shared_ptr<sc::SampleBuffer>& sampleBuffer,
                                                          sc::StreamOutputType) {
    handOverFrame(weak_from_this(), sampleBuffer);
}

// Shared by the relay and the controller's own callback. Buffers that are null, invalid or without
// a surface are dropped, and the last frame stays visible. Only the surface travels to the main
// queue, kept alive by the closure, not the whole sample buffer.
void MVLFloatOnTopWC::handOverFrame(std::weak_ptr<MVLFloatOnTopWC> controller,
                                    const std::shared_ptr<sc::SampleBuffer>& sampleBuffer) {
    if (!sampleBuffer || !sampleBuffer->isValid()) return;
    const auto& imageBuffer = sampleBuffer->imageBuffer();
    if (!imageBuffer) return;
    std::shared_ptr<sc::Surface> surface = imageBuffer->ioSurface();
    if (!surface) return;
    ns::dispatchMain([controller = std::move(controller), surface] {
        if (auto self = controller.lock()) self->showFrame(surface);
    });
}

// The layer shows the surface itself: nothing is copied or scaled here.
void MVLFloatOnTopWC::showFrame(const std::shared_ptr<sc::Surface>& surface) {
    MVLFloatOnTopContentView* v = overlayView();
    if (!v || !v->layer()) return;
    // The size is in the surface's pixels, so an 800 by 600 point window captured at scale 2 makes
    // a 1600 by 1200 image. The drawing closure holds the surface for as long as the layer keeps
    // the image.
    const ns::Size size{static_cast<double>(surface->width()), static_cast<double>(surface->height())};
    v->layer()->setContents(ns::Image::imageWithSize(size, [surface](ns::GraphicsContext& ctx, const ns::Rect& rect,
                                                                      const ns::Color&) {
        if (const ns::CairoContext* pixels = surface->image()) ctx.drawBitmap(*pixels, rect);
    }));
    v->setNeedsDisplay(true);
}

void MVLFloatOnTopWC::stream_didStopWithError(sc::Stream&, const ns::Error&) { handOverStop(weak_from_this()); }

// The flag is the main thread's: the framework's thread only hands over.
void MVLFloatOnTopWC::handOverStop(std::weak_ptr<MVLFloatOnTopWC> controller) {
    // Only the flag changes: the stream object and the copy's window stay, so a later start can
    // reuse them.
    ns::dispatchMain([controller = std::move(controller)] {
        if (auto self = controller.lock()) self->recording = false;
    });
}
