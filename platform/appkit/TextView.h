#pragma once
// Text views: multi-line rich text the user types into. The text storage
// is an attributed string; the selection is a character range (a caret
// when empty). New text takes the typing attributes: those of the
// character before the caret, or the view's font and text colour when
// there is none.
//
// The user types when the view is its window's first responder (a click
// on it): keys insert at the selection, Return a line break, Delete
// removes the character before the caret (or the selection), the arrows
// move the caret, Command-A selects all, Command-X, -C and -V cut, copy and
// paste plain text through the general pasteboard (pasted text takes the
// typing attributes). Each change by the user tells the
// delegate (textDidChange) and posts "NSTextDidChangeNotification", object
// the view. Text set from code tells nobody.
//
// While a text view is first responder of a shown window, the user's picks
// in the shared font panel and colour panel (when no colour well takes
// them) apply to its selection, or to the typing attributes at a caret,
// and count as changes by the user.
//
// Binding "attributedString" (two-way): the model's attributed string,
// passed through the binding's value transformer (nil shows no text); each
// change by the user is written back at once, reverse-transformed.

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/Bindable.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/View.h"
#include "platform/foundation/NotificationCenter.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ns {

class ColorPanel;
class FontPanel;

inline constexpr const char* kTextDidBeginEditingNotification = "NSTextDidBeginEditingNotification";
inline constexpr const char* kTextDidChangeNotification = "NSTextDidChangeNotification";
inline constexpr const char* kTextDidEndEditingNotification = "NSTextDidEndEditingNotification";
inline constexpr std::string_view kAttributedStringBinding = "attributedString";

// A character range of a text (location and length in characters).
using Range = TextRange;

class TextView;

// The notifications carry the text view as their object; textViewOf gives
// it back.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual void textDidBeginEditing(const Notification&) {}
    virtual void textDidChange(const Notification&) {}
    virtual void textDidEndEditing(const Notification&) {}

    static TextView* textViewOf(const Notification& note) {
        return static_cast<TextView*>(const_cast<void*>(note.object));
    }
};

class TextView : public View, public Bindable {
public:
    explicit TextView(const Rect& frame = {});
    ~TextView() override;

    std::string className() const override { return "NSTextView"; }
    // The text (line breaks as "\n"), the selection, and "editing" while
    // first responder.
    std::string uiSummary() const override;
    bool isFlipped() const override { return true; }

    // ------------------------------------------------------------- storage
    const AttributedString& attributedString() const { return text_; }
    void setAttributedString(AttributedString text);
    std::string string() const { return text_.string(); }
    // The whole text in the typing attributes.
    void setString(std::string_view text);

    // ----------------------------------------------------------- selection
    Range selectedRange() const { return selection_; }
    // Clipped to the text.
    void setSelectedRange(Range range);
    void selectAll(const void* sender = nullptr);

    // -------------------------------------------------------------- looks
    // The font of the whole text and of what is typed next.
    Font font() const;
    void setFont(const Font& font);
    // The colour of the whole text and of what is typed next.
    Color textColor() const;
    void setTextColor(const Color& color);
    const TextAttributes& typingAttributes() const { return typing_; }
    void setTypingAttributes(const TextAttributes& attributes) { typing_ = attributes; }
    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool on) { drawsBackground_ = on; setNeedsDisplay(true); }
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& c) { backgroundColor_ = c; setNeedsDisplay(true); }
    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    bool isSelectable() const { return selectable_ || editable_; }
    void setSelectable(bool on) { selectable_ = on; }
    bool isRichText() const { return richText_; }
    void setRichText(bool on) { richText_ = on; }
    bool isRulerVisible() const { return rulerVisible_; }
    void setRulerVisible(bool on) { rulerVisible_ = on; setNeedsDisplay(true); }
    // The layout manager's typesetter behaviour (1: that of macOS 10.2,
    // with compatibility). Lines are laid out the same either way.
    int typesetterBehavior() const { return typesetterBehavior_; }
    void setTypesetterBehavior(int behavior) { typesetterBehavior_ = behavior; }

    TextViewDelegate* delegate() const { return delegate_; }
    void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }

    // -------------------------------------------------------------- editing
    // What the user's keys do: the text replaces the selection, in the
    // typing attributes; the delegate hears of it.
    void insertText(std::string_view text);
    void insertNewline();
    void deleteBackward();
    std::string selectedText() const;
    void cut();
    void copy();
    void paste();
    // The font and colour panels' picks for the selection.
    void changeFont(const FontPanel& panel);
    void changeColor(const ColorPanel& panel);
    // The attributes over the selection, or the typing attributes at a
    // caret, as a change by the user.
    void applyAttributesToSelection(const TextAttributes& attributes);

    // The text view that takes the font and colour panels' picks now: the
    // first responder of a shown window; null when there is none.
    static TextView* activeTextView();

    // The character nearest a point of the view.
    std::size_t characterIndexForPoint(Point p) const;

    // ---------------------------------------------------------------- events
    bool acceptsFirstResponder() const override { return isSelectable(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool acceptsFirstMouse(const Event&) const override { return true; }
    void keyDown(const Event& event) override;
    void mouseDown(const Event& event) override;
    void mouseDragged(const Event& event) override;
    void mouseUp(const Event&) override {}
    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

protected:
    void applyBoundValue(std::string_view binding, const ObjectValue& value) override;
    bool isTwoWayBinding(std::string_view binding) const override;

private:
    void replaceSelection(std::string_view text);
    void userChanged();
    void updateTypingAttributes();
    void showSelectionInFontPanel();
    void moveCaret(bool forward);

    AttributedString text_;
    Range selection_;
    TextAttributes typing_;
    Font font_ = Font::systemFont(12);
    Color textColor_ = Color::black();
    Color backgroundColor_ = Color::white(1);
    bool drawsBackground_ = true;
    bool editable_ = true;
    bool selectable_ = true;
    bool richText_ = true;
    bool rulerVisible_ = false;
    int typesetterBehavior_ = -1;
    bool firstResponder_ = false;
    std::size_t dragAnchor_ = 0;
    TextViewDelegate* delegate_ = nullptr;
};

} // namespace ns
