#pragma once
// Text fields: labels (not editable, no bezel, no background) and fields
// the user types into.
//
// An editable field starts editing when it becomes its window's first
// responder (a click on it, a tab into it, makeFirstResponder): the text is
// held in an edit buffer with a caret (all of it selected when the field was
// entered by the keyboard or by code). Typing replaces the selection,
// delete and forward delete remove, the arrows move the caret, Command-A
// selects all. Each change tells the delegate (controlTextDidChange) and
// posts "NSControlTextDidChangeNotification"; with a formatter, a keystroke
// that would make the text invalid beeps and is not taken.
//
// Editing ends with Return (the action is sent), Tab and Shift-Tab (the
// next or previous editable field of the window is entered), or the field
// losing first responder (a click elsewhere); the delegate's
// control_textShouldEndEditing may refuse. At the end the text becomes the
// value (through the formatter: a text it refuses beeps and editing goes
// on), the "value" binding takes it, and the delegate hears
// controlTextDidEndEditing with "NSTextMovement" in the user info. With
// the binding option continuouslyUpdatesValue the binding takes every
// change as it is typed.

#include "platform/appkit/Control.h"
#include "platform/foundation/UndoManager.h"
#include "platform/appkit/Formatter.h"
#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <optional>
#include <string>

namespace ns {

inline constexpr const char* kControlTextDidBeginEditingNotification = "NSControlTextDidBeginEditingNotification";
inline constexpr const char* kControlTextDidChangeNotification = "NSControlTextDidChangeNotification";
inline constexpr const char* kControlTextDidEndEditingNotification = "NSControlTextDidEndEditingNotification";

// Why editing ended ("NSTextMovement" of the end notification).
enum class TextMovement { Other = 0, Return = 0x10, Tab = 0x11, Backtab = 0x12, Cancel = 0x17 };

class Control;

// The notifications carry the field as their object; controlOf gives it back.
class ControlTextEditingDelegate {
public:
    virtual ~ControlTextEditingDelegate() = default;
    virtual void controlTextDidBeginEditing(const Notification&) {}
    virtual void controlTextDidChange(const Notification&) {}
    virtual void controlTextDidEndEditing(const Notification&) {}
    virtual bool control_textShouldBeginEditing(Control&) { return true; }
    virtual bool control_textShouldEndEditing(Control&) { return true; }

    static Control* controlOf(const Notification& note) {
        return static_cast<Control*>(const_cast<void*>(note.object));
    }
};

class TextField : public Control {
public:
    explicit TextField(const Rect& frame = {});

    // A label: not editable or selectable, no bezel, no background.
    static std::shared_ptr<TextField> labelWithString(std::string text);
    // A label that wraps onto as many lines as it needs.
    static std::shared_ptr<TextField> wrappingLabelWithString(std::string text);
    // An editable field with a bezel.
    static std::shared_ptr<TextField> textFieldWithString(std::string text);

    std::string className() const override { return "NSTextField"; }
    std::string uiSummary() const override;

    bool isEditable() const { return editable_; }
    void setEditable(bool on);
    bool isSelectable() const { return selectable_ || editable_; }
    void setSelectable(bool on) { selectable_ = on; }
    bool isBezeled() const { return bezeled_; }
    void setBezeled(bool on) { bezeled_ = on; setNeedsDisplay(true); }
    bool isBordered() const { return bordered_; }
    void setBordered(bool on) { bordered_ = on; setNeedsDisplay(true); }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool on) { drawsBackground_ = on; setNeedsDisplay(true); }
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& c) { backgroundColor_ = c; setNeedsDisplay(true); }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; setNeedsDisplay(true); }
    const std::string& placeholderString() const { return placeholder_; }
    void setPlaceholderString(std::string s) { placeholder_ = std::move(s); setNeedsDisplay(true); }
    // 0: as many as the text needs (wrapping labels); 1 for one line.
    int maximumNumberOfLines() const { return maxLines_; }
    void setMaximumNumberOfLines(int n) { maxLines_ = n; setNeedsDisplay(true); }
    // Sends the action whenever editing ends, not only on Return.
    bool sendsActionOnEndEditing() const { return sendsOnEnd_; }
    void setSendsActionOnEndEditing(bool on) { sendsOnEnd_ = on; }

    ControlTextEditingDelegate* delegate() const { return delegate_; }
    void setDelegate(ControlTextEditingDelegate* d) { delegate_ = d; }
    const std::shared_ptr<Formatter>& formatter() const { return formatter_; }
    void setFormatter(std::shared_ptr<Formatter> f) { formatter_ = std::move(f); }

    // The value, or what is typed while editing (as the platform's field
    // editor shows it).
    ObjectValue objectValue() const override;
    void setObjectValue(const ObjectValue& value) override;

    // ---------------------------------------------------------------- editing
    bool isEditing() const { return editing_; }
    // The caret's place and the selection, in bytes of the edit buffer.
    std::size_t selectionStart() const { return selStart_; }
    std::size_t selectionLength() const { return selEnd_ - selStart_; }
    void selectText(const void* sender = nullptr);
    // Types the text as the user would, keystroke by keystroke (through the
    // formatter and the delegate); only while editing.
    void insertText(std::string_view text);
    void deleteBackward();
    // Ends editing as a click elsewhere would; false when it was refused.
    bool endEditing(TextMovement movement = TextMovement::Other);
    void abortEditing();
    // The field editor's commands while editing: the selection to and from
    // the general pasteboard as plain text, and every edit undoable, one
    // keystroke at a time, until editing ends.
    std::string selectedText() const;
    void cut();
    void copy();
    void paste();
    UndoManager* undoManager() override { return &undo_; }

    // Text fields are entered by a click; labels are not.
    bool acceptsFirstResponder() const override { return editable_ && isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void keyDown(const Event& event) override;
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event&) override {}
    void mouseUp(const Event&) override {}

    std::string pressTitle() const override { return editable_ ? std::string() : stringValue(); }
    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

    // The lines a wrapping label breaks its text into for a width.
    std::vector<std::string> wrappedLines(double width) const;
    Size fittingSize() const;
    void sizeToFit();

protected:
    void applyBoundValue(std::string_view binding, const ObjectValue& value) override;

private:
    void beginEditing(bool selectAll);
    void replaceSelection(std::string_view text);
    void editChanged();
    // What undo brings back: the text and selection before this edit.
    void registerEditUndo();
    void post(const char* name, const Dictionary& info = {});
    void moveToNextField(bool backwards);
    std::string displayedString() const;

    bool editable_ = false;
    bool selectable_ = false;
    bool bezeled_ = false;
    bool bordered_ = false;
    bool drawsBackground_ = false;
    Color backgroundColor_ = Color::white(1);
    Color textColor_ = Color::rgb(0, 0, 0, 0.85);
    std::string placeholder_;
    int maxLines_ = 1;
    bool sendsOnEnd_ = false;
    ControlTextEditingDelegate* delegate_ = nullptr;
    std::shared_ptr<Formatter> formatter_;

    bool editing_ = false;
    bool ending_ = false;
    bool clickedIn_ = false;
    std::string buffer_;
    std::size_t selStart_ = 0;
    std::size_t selEnd_ = 0;
    UndoManager undo_;
};

} // namespace ns
