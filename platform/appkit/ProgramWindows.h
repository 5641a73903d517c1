#pragma once
// The program's window list and its connection to the window server: it
// knows every window of the program by its server number, keeps the
// windows that are ordered in alive, tracks the key and main window, and
// receives what the server hands the program: input (run through the
// event monitors, the key equivalents and the tracking areas, then into the
// window), drawing requests, close presses and frame changes.

#include "platform/appkit/Event.h"
#include "platform/appkit/WindowServerBackend.h"

#include <functional>
#include <memory>
#include <vector>

namespace ns {

class Window;

class ProgramWindows final : public WindowServerClient {
public:
    static ProgramWindows& shared();

    // Every window of the program that has a server window, front to back
    // as the server orders them; ordered-out windows last.
    std::vector<Window*> windows() const;
    // Only those ordered in, front to back.
    std::vector<Window*> orderedWindows() const;
    Window* windowWithNumber(std::int64_t number) const;

    // The key window while the program is active; null otherwise.
    Window* keyWindow() const;
    // The window that was made key last, active or not.
    Window* focusedWindow() const { return key_; }
    Window* mainWindow() const { return main_; }

    // Key equivalents the windows did not take (the main menu's): answers
    // whether the key was taken.
    using KeyEquivalentHandler = std::function<bool(const Event&)>;
    void setKeyEquivalentHandler(KeyEquivalentHandler handler) { keyEquivalents_ = std::move(handler); }

    // Every key goes to the program while it holds the keyboard, active or
    // not (a menu it tracks reads the keys through a local monitor).
    void beginKeyboardGrab();
    void endKeyboardGrab();

    // Sends an event as if the server had handed it over.
    void sendEvent(const Event& event);

    // Closes every window without telling delegates or controllers (when
    // the program ends they are gone), forgets the key and main window and
    // the handler.
    void closeAll();

    // WindowServerClient
    void serverDeliverEvent(ServerWindowNumber window, const ServerEvent& event) override;
    void serverDrawWindow(ServerWindowNumber window, GraphicsContext& context) override;
    void serverCloseRequested(ServerWindowNumber window) override;
    void serverFrameChanged(ServerWindowNumber window) override;
    // Deactivation: the key window resigns, windows that hide on
    // deactivation (panels) go out; activation brings both back.
    void serverActivationChanged(bool active) override;

private:
    friend class Window;
    friend class ProcessState;
    ProgramWindows();
    ~ProgramWindows() override;

    void registerWindow(Window* window, ServerWindowNumber number);
    void unregisterWindow(Window* window);
    void noteOrderedIn(Window* window);
    void noteOrderedOut(Window* window);
    void setKey(Window* window);
    void passOnKeyAndMain(Window* leaving);
    void setMain(Window* window);
    void updateTrackingAreas(const Event& pointerEvent, Point screenPoint, bool forProgramWindow);
    // The cursor of the cursor rectangle under the pointer, in the topmost
    // window that takes the pointer; views later in the tree win.
    void updateCursorRects(Point screenPoint);
    void startAnimationTicks();

    struct Entry {
        Window* window = nullptr;
        ServerWindowNumber number = 0;
        std::uint64_t generation = 0;
    };
    std::vector<Entry> entries_;
    std::uint64_t entriesGeneration_ = 0; // moves on with every change of entries_
    // The program's windows in order, as last found, and what they held for.
    struct OrderKey {
        std::uint64_t server = 0, order = 0, entries = 0;
        friend bool operator==(const OrderKey&, const OrderKey&) = default;
    };
    mutable std::vector<Window*> order_;
    mutable OrderKey orderKey_;
    mutable bool orderKnown_ = false;
    std::vector<std::shared_ptr<Window>> retained_; // ordered in
    std::vector<std::shared_ptr<Window>> hiddenOnDeactivate_; // kept while out
    bool hidingForDeactivation_ = false;
    void forgetHidden(Window* window);
    Window* key_ = nullptr;
    Window* main_ = nullptr;
    KeyEquivalentHandler keyEquivalents_;
    // A cursor rectangle's cursor is showing; leaving gives the arrow back.
    bool cursorRectCursorShown_ = false;
};

} // namespace ns
