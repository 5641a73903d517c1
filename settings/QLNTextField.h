#pragma once
// The settings window's text field: it draws as any text field, so that
// the command it holds can be read, and it gives the field being edited in
// its window the editing shortcuts (Command-Z, -X, -C, -V), which a program
// without an Edit menu would otherwise not have.

#include "platform/appkit/TextField.h"

class QLNTextField final : public ns::TextField {
public:
    using ns::TextField::TextField;

    // Only key-down events with Command, while a field of the window is
    // being edited: by key code, 6 undo (when there is something to undo),
    // 7 cut and 8 copy (when text is selected), 9 paste. Everything else
    // answers false without passing the event on.
    bool performKeyEquivalent(const ns::Event& event) override;
};
