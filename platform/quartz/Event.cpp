#include "platform/quartz/Event.h"

namespace cg {

const char* eventTypeName(EventType type) {
    switch (type) {
    case EventType::Null: return "null";
    case EventType::LeftMouseDown: return "leftMouseDown";
    case EventType::LeftMouseUp: return "leftMouseUp";
    case EventType::RightMouseDown: return "rightMouseDown";
    case EventType::RightMouseUp: return "rightMouseUp";
    case EventType::MouseMoved: return "mouseMoved";
    case EventType::LeftMouseDragged: return "leftMouseDragged";
    case EventType::RightMouseDragged: return "rightMouseDragged";
    case EventType::MouseEntered: return "mouseEntered";
    case EventType::MouseExited: return "mouseExited";
    case EventType::KeyDown: return "keyDown";
    case EventType::KeyUp: return "keyUp";
    case EventType::FlagsChanged: return "flagsChanged";
    case EventType::ScrollWheel: return "scrollWheel";
    case EventType::OtherMouseDown: return "otherMouseDown";
    case EventType::OtherMouseUp: return "otherMouseUp";
    case EventType::OtherMouseDragged: return "otherMouseDragged";
    case EventType::TapDisabledByTimeout: return "tapDisabledByTimeout";
    case EventType::TapDisabledByUserInput: return "tapDisabledByUserInput";
    }
    return "unknown";
}

} // namespace cg
