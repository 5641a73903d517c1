#pragma once
// The responder chain. Every event method passes the event on to the next
// responder by default, so a view that does not handle a click lets its
// superview (then its window, then the window's controller) see it. Key
// equivalents go down the view tree instead: performKeyEquivalent answers
// whether someone took the key.

#include "platform/appkit/Event.h"
#include "platform/foundation/UndoManager.h"

namespace ns {

class Responder {
public:
    virtual ~Responder() = default;

    virtual Responder* nextResponder() const { return nullptr; }

    virtual void mouseDown(const Event& e) { if (auto* n = nextResponder()) n->mouseDown(e); }
    virtual void mouseDragged(const Event& e) { if (auto* n = nextResponder()) n->mouseDragged(e); }
    virtual void mouseUp(const Event& e) { if (auto* n = nextResponder()) n->mouseUp(e); }
    virtual void mouseMoved(const Event& e) { if (auto* n = nextResponder()) n->mouseMoved(e); }
    virtual void mouseEntered(const Event& e) { if (auto* n = nextResponder()) n->mouseEntered(e); }
    virtual void mouseExited(const Event& e) { if (auto* n = nextResponder()) n->mouseExited(e); }
    virtual void rightMouseDown(const Event& e) { if (auto* n = nextResponder()) n->rightMouseDown(e); }
    virtual void rightMouseDragged(const Event& e) { if (auto* n = nextResponder()) n->rightMouseDragged(e); }
    virtual void rightMouseUp(const Event& e) { if (auto* n = nextResponder()) n->rightMouseUp(e); }
    virtual void otherMouseDown(const Event& e) { if (auto* n = nextResponder()) n->otherMouseDown(e); }
    virtual void otherMouseDragged(const Event& e) { if (auto* n = nextResponder()) n->otherMouseDragged(e); }
    virtual void otherMouseUp(const Event& e) { if (auto* n = nextResponder()) n->otherMouseUp(e); }
    virtual void scrollWheel(const Event& e) { if (auto* n = nextResponder()) n->scrollWheel(e); }
    virtual void keyDown(const Event& e) { if (auto* n = nextResponder()) n->keyDown(e); }
    virtual void keyUp(const Event& e) { if (auto* n = nextResponder()) n->keyUp(e); }
    virtual void flagsChanged(const Event& e) { if (auto* n = nextResponder()) n->flagsChanged(e); }

    virtual bool performKeyEquivalent(const Event&) { return false; }

    // The undo manager of the responder's window; none outside a window.
    virtual UndoManager* undoManager() {
        auto* n = nextResponder();
        return n ? n->undoManager() : nullptr;
    }

    virtual bool acceptsFirstResponder() const { return false; }
    // Asked when the responder is about to become, or stop being, its
    // window's first responder; false refuses.
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }
};

} // namespace ns
