#include "platform/appkit/WindowServerBackend.h"

namespace ns {

namespace {

// Before any desktop exists: no windows, no displays; requests do nothing.
class NoWindowServer final : public WindowServerBackend {
public:
    ServerPid programPid() const override { return 0; }
    double primaryDisplayHeight() const override { return 0; }
    double titleBarHeight() const override { return 28; }
    ServerWindowNumber createWindow(const ServerWindowAttributes&) override { return 0; }
    void destroyWindow(ServerWindowNumber) override {}
    bool windowExists(ServerWindowNumber) const override { return false; }
    std::uint64_t orderGeneration() const override { return 0; }
    void orderWindow(ServerWindowNumber, WindowOrderingMode, ServerWindowNumber) override {}
    bool isWindowOrderedIn(ServerWindowNumber) const override { return false; }
    bool isWindowOnScreen(ServerWindowNumber) const override { return false; }
    void setWindowLevel(ServerWindowNumber, int) override {}
    void setProgramWindowFrame(ServerWindowNumber, const Rect&) override {}
    Rect windowFrame(ServerWindowNumber) const override { return {}; }
    void setWindowAlpha(ServerWindowNumber, double) override {}
    void setWindowIgnoresMouse(ServerWindowNumber, bool) override {}
    void setProgramWindowTitle(ServerWindowNumber, const std::string&) override {}
    void setWindowHasShadow(ServerWindowNumber, bool) override {}
    void setWindowOpaque(ServerWindowNumber, bool) override {}
    void setWindowAccessible(ServerWindowNumber, bool) override {}
    void setWindowParent(ServerWindowNumber, ServerWindowNumber) override {}
    void setWindowMinimized(ServerWindowNumber, bool) override {}
    bool isWindowMinimized(ServerWindowNumber) const override { return false; }
    std::vector<ServerWindowNumber> orderedWindowNumbers() const override { return {}; }
    std::optional<ServerWindowNumber> topWindowAt(Point) const override { return std::nullopt; }
    std::optional<ServerWindowNumber> topTrackingWindowAt(Point) const override { return std::nullopt; }
    std::optional<ServerPid> windowOwner(ServerWindowNumber) const override { return std::nullopt; }
    void setFocusedProgramWindow(ServerWindowNumber) override {}
    std::optional<ServerWindowNumber> focusedProgramWindow() const override { return std::nullopt; }
    bool programIsActive() const override { return false; }
    Point pointerLocation() const override { return {}; }
    std::uint32_t mouseButtonsDown() const override { return 0; }
    void setProgramGrabsKeyboard(bool) override {}
    bool programGrabsKeyboard() const override { return false; }
    void setSystemCursor(const std::string&, Point, Size) override {}
};

WindowServerBackend*& installed() {
    static WindowServerBackend* backend = nullptr;
    return backend;
}

std::uint64_t& generation() {
    static std::uint64_t g = 0;
    return g;
}

WindowServerClient*& client() {
    static WindowServerClient* c = nullptr;
    return c;
}

} // namespace

WindowServerBackend& windowServerBackend() {
    static NoWindowServer none;
    return installed() ? *installed() : none;
}

void installWindowServerBackend(WindowServerBackend* backend) {
    installed() = backend;
    ++generation();
}

bool hasWindowServerBackend() { return installed() != nullptr; }

std::uint64_t windowServerGeneration() { return generation(); }

WindowServerClient* windowServerClient() { return client(); }
void setWindowServerClient(WindowServerClient* c) { client() = c; }

} // namespace ns
