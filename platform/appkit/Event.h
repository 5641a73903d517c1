#pragma once
// The application framework's view of input: the state now (the pointer in
// screen coordinates, the pressed mouse buttons and the modifier flags) and
// the events the program's windows receive, located in their window's base
// coordinates (origin at the bottom left of the window, y upwards).

#include "platform/foundation/Geometry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/quartz/EventType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ns {

using EventModifierFlags = std::uint64_t;
inline constexpr EventModifierFlags kEventModifierFlagCapsLock = 1 << 16;
inline constexpr EventModifierFlags kEventModifierFlagShift = 1 << 17;
inline constexpr EventModifierFlags kEventModifierFlagControl = 1 << 18;
inline constexpr EventModifierFlags kEventModifierFlagOption = 1 << 19;
inline constexpr EventModifierFlags kEventModifierFlagCommand = 1 << 20;
inline constexpr EventModifierFlags kEventModifierFlagNumericPad = 1 << 21;
inline constexpr EventModifierFlags kEventModifierFlagHelp = 1 << 22;
inline constexpr EventModifierFlags kEventModifierFlagFunction = 1 << 23;
inline constexpr EventModifierFlags kEventModifierFlagDeviceIndependentFlagsMask = 0xFFFF0000ull;

// Events of the program's windows carry the window server's type numbers.
using EventType = cg::EventType;

using EventMask = cg::EventMask;
constexpr EventMask eventMaskFromType(EventType type) { return cg::eventMaskBit(type); }
inline constexpr EventMask kEventMaskLeftMouseDown = eventMaskFromType(EventType::LeftMouseDown);
inline constexpr EventMask kEventMaskLeftMouseUp = eventMaskFromType(EventType::LeftMouseUp);
inline constexpr EventMask kEventMaskRightMouseDown = eventMaskFromType(EventType::RightMouseDown);
inline constexpr EventMask kEventMaskRightMouseUp = eventMaskFromType(EventType::RightMouseUp);
inline constexpr EventMask kEventMaskMouseMoved = eventMaskFromType(EventType::MouseMoved);
inline constexpr EventMask kEventMaskLeftMouseDragged = eventMaskFromType(EventType::LeftMouseDragged);
inline constexpr EventMask kEventMaskRightMouseDragged = eventMaskFromType(EventType::RightMouseDragged);
inline constexpr EventMask kEventMaskMouseEntered = eventMaskFromType(EventType::MouseEntered);
inline constexpr EventMask kEventMaskMouseExited = eventMaskFromType(EventType::MouseExited);
inline constexpr EventMask kEventMaskKeyDown = eventMaskFromType(EventType::KeyDown);
inline constexpr EventMask kEventMaskKeyUp = eventMaskFromType(EventType::KeyUp);
inline constexpr EventMask kEventMaskFlagsChanged = eventMaskFromType(EventType::FlagsChanged);
inline constexpr EventMask kEventMaskScrollWheel = eventMaskFromType(EventType::ScrollWheel);
inline constexpr EventMask kEventMaskOtherMouseDown = eventMaskFromType(EventType::OtherMouseDown);
inline constexpr EventMask kEventMaskOtherMouseUp = eventMaskFromType(EventType::OtherMouseUp);
inline constexpr EventMask kEventMaskOtherMouseDragged = eventMaskFromType(EventType::OtherMouseDragged);
inline constexpr EventMask kEventMaskAny = ~EventMask{0};

class Window;
class TrackingArea;

class Event {
public:
    Event() = default;
    Event(EventType type, Point locationInWindow, EventModifierFlags flags = 0)
        : type_(type), location_(locationInWindow), flags_(flags) {}

    EventType type() const { return type_; }
    // Base coordinates of the event's window; screen coordinates for an
    // event that belongs to no window of the program.
    Point locationInWindow() const { return location_; }
    // The modifier flags the event carries (the state now is the static
    // modifierFlags()).
    EventModifierFlags eventModifierFlags() const { return flags_; }
    std::int64_t clickCount() const { return clickCount_; }
    int buttonNumber() const { return buttonNumber_; }
    int keyCode() const { return keyCode_; }
    const std::string& characters() const { return characters_; }
    const std::string& charactersIgnoringModifiers() const { return charactersIgnoringModifiers_; }
    double scrollingDeltaX() const { return scrollDeltaX_; }
    double scrollingDeltaY() const { return scrollDeltaY_; }
    double timestamp() const { return timestamp_; }
    // The program window it is meant for; null for input to other
    // applications (what global monitors see) and for a window that is gone.
    Window* window() const;
    std::int64_t windowNumber() const { return windowNumber_; }
    // Entered and exited events: the area and its user data.
    const std::shared_ptr<TrackingArea>& trackingArea() const { return trackingArea_; }
    bool isMouseEvent() const;
    // The pointer at the event, in screen coordinates.
    Point locationInScreen() const;

    void setType(EventType type) { type_ = type; }
    void setLocationInWindow(Point p) { location_ = p; }
    void setModifierFlags(EventModifierFlags flags) { flags_ = flags; }
    void setClickCount(std::int64_t count) { clickCount_ = count; }
    void setButtonNumber(int number) { buttonNumber_ = number; }
    void setKeyCode(int code) { keyCode_ = code; }
    void setCharacters(std::string characters, std::string ignoringModifiers) {
        characters_ = std::move(characters);
        charactersIgnoringModifiers_ = std::move(ignoringModifiers);
    }
    void setScrollingDeltas(double dx, double dy) {
        scrollDeltaX_ = dx;
        scrollDeltaY_ = dy;
    }
    void setTimestamp(double t) { timestamp_ = t; }
    void setWindow(const std::shared_ptr<Window>& window);
    void setTrackingArea(std::shared_ptr<TrackingArea> area) { trackingArea_ = std::move(area); }
    // Entered and exited events made by the program itself carry their user
    // data here; null when there is none.
    const Dictionary* userData() const { return userData_.get(); }
    void setUserData(Dictionary data) { userData_ = std::make_shared<const Dictionary>(std::move(data)); }


    // Screen coordinates (y upwards from the bottom of the first screen).
    static Point mouseLocation();
    // Bit n set while button n is down (bit 0 left, 1 right, 2 other).
    static std::uint64_t pressedMouseButtons();
    static EventModifierFlags modifierFlags();
    static double doubleClickInterval();

private:
    EventType type_ = EventType::MouseMoved;
    Point location_;
    EventModifierFlags flags_ = 0;
    std::int64_t clickCount_ = 0;
    int buttonNumber_ = 0;
    int keyCode_ = -1;
    std::string characters_;
    std::string charactersIgnoringModifiers_;
    double scrollDeltaX_ = 0;
    double scrollDeltaY_ = 0;
    double timestamp_ = 0;
    std::weak_ptr<Window> window_;
    std::int64_t windowNumber_ = 0;
    std::shared_ptr<TrackingArea> trackingArea_;
    std::shared_ptr<const Dictionary> userData_;
};

} // namespace ns
