/*
 * Acts on the window's first responder, not on this field, so one such field anywhere in the
 * window serves whichever text field is being edited. The answer is true only when an editing
 * command was really carried out.
 */
#include "settings/QLNTextField.h"

#include "platform/appkit/Event.h"
#include "platform/appkit/Window.h"

bool QLNTextField::performKeyEquivalent(const ns::Event& event) {
    if (event.type() != ns::EventType::KeyDown) return false;
    if (!(event.eventModifierFlags() & ns::kEventModifierFlagCommand)) return false;
    // A field that is in no window has no editor to serve and answers false.
    ns::Window* w = window();
    auto* editor = w ? dynamic_cast<ns::TextField*>(w->firstResponder()) : nullptr;
    if (!editor || !editor->isEditing()) return false;
    // Key codes name key positions, so the choice does not depend on the character the layout
    // gives the key.
    switch (event.keyCode()) {
    case 6:
        if (!editor->undoManager()->canUndo()) return false;
        editor->undoManager()->undo();
        return true;
    case 7:
        if (editor->selectedText().empty()) return false;
        editor->cut();
        return true;
    case 8:
        if (editor->selectedText().empty()) return false;
        editor->copy();
        return true;
    case 9:
        editor->paste();
        return true;
    default: return false;
    }
}
