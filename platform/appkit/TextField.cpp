#include "platform/appkit/TextField.h"

#include "platform/appkit/Beep.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/UTF8.h"

#include <algorithm>

namespace ns {

namespace {

constexpr double kInset = 4;

// Gathers fields depth first, a view before its subviews, and this order is the one Tab follows. A
// hidden view cuts off its whole subtree. The pointers do not own the fields.
void collectFields(View& view, std::vector<TextField*>& out) {
    if (view.isHidden()) return;
    if (auto* field = dynamic_cast<TextField*>(&view); field && field->acceptsFirstResponder()) out.push_back(field);
    for (const auto& sub : view.subviews()) collectFields(*sub, out);
}

} // namespace

TextField::TextField(const Rect& frame) : Control(frame) {
    storeValue(ObjectValue(Value(std::string())));
}

std::shared_ptr<TextField> TextField::labelWithString(std::string text) {
    auto f = std::make_shared<TextField>();
    f->setStringValue(std::move(text));
    // Measures the text, so it has to come after the text is set.
    f->sizeToFit();
    return f;
}

std::shared_ptr<TextField> TextField::wrappingLabelWithString(std::string text) {
    auto f = std::make_shared<TextField>();
    // With 0 lines drawRect takes the wrapping path. The frame is left to the caller, since the
    // width decides where the lines break.
    f->setMaximumNumberOfLines(0);
    f->setStringValue(std::move(text));
    return f;
}

std::shared_ptr<TextField> TextField::textFieldWithString(std::string text) {
    auto f = std::make_shared<TextField>();
    f->setEditable(true);
    f->setSelectable(true);
    f->setBezeled(true);
    f->setDrawsBackground(true);
    f->setStringValue(std::move(text));
    // Text width plus 12, but at least 96: a text 100 wide gives 112, one 50 wide gives 96.
    f->setFrameSize({std::max(96.0, f->font().measure(f->stringValue()).width + 2 * kInset + 4), 22});
    return f;
}

std::string TextField::uiSummary() const {
    std::string s = "\"" + stringValue() + "\"";
    if (editable_) s += editing_ ? " editing" : " editable";
    if (!isEnabled()) s += " disabled";
    return s;
}

void TextField::setEditable(bool on) {
    editable_ = on;
    // Commits what has been typed instead of dropping it.
    if (!on && editing_) endEditing();
}

ObjectValue TextField::objectValue() const {
    // The raw typed text, not yet parsed by the formatter; the parsed value exists once endEditing
    // has accepted it.
    if (editing_) return ObjectValue(Value(buffer_));
    return Control::objectValue();
}

std::string TextField::displayedString() const {
    // The buffer was formatted when editing began, so it must not go through the formatter again.
    if (editing_) return buffer_;
    const ObjectValue v = Control::objectValue();
    if (formatter_) return formatter_->stringForObjectValue(v);
    return stringValueOf(v);
}

void TextField::setObjectValue(const ObjectValue& value) {
    Control::setObjectValue(value);
    // A value set during an edit replaces what was typed and puts the caret at its end.
    if (editing_) {
        buffer_ = formatter_ ? formatter_->stringForObjectValue(value) : stringValueOf(value);
        selStart_ = selEnd_ = buffer_.size();
    }
}

void TextField::applyBoundValue(std::string_view binding, const ObjectValue& value) {
    // While the user types, the model's echo of the same text must not move
    // the caret.
    if (binding == kValueBinding && editing_ && stringValueOf(value) == buffer_) {
        // Calls the base directly, because this class's setObjectValue would rewrite the buffer
        // and send the caret to the end.
        Control::setObjectValue(value);
        return;
    }
    Control::applyBoundValue(binding, value);
}

// ------------------------------------------------------------------ editing

void TextField::beginEditing(bool selectAll) {
    if (editing_ || !editable_) return;
    // A refusal leaves the field as it was. Nothing is returned, so callers test editing_
    // afterwards.
    if (delegate_ && !delegate_->control_textShouldBeginEditing(*this)) return;
    // Must run before editing_ is set: from then on displayedString returns buffer_ itself, and
    // the stored value would never be loaded.
    buffer_ = displayedString();
    // Undo steps of an earlier edit hold that edit's text and must not be restored into this one.
    undo_.removeAllActions();
    editing_ = true;
    selStart_ = selectAll ? 0 : buffer_.size();
    selEnd_ = buffer_.size();
    setNeedsDisplay(true);
    post(kControlTextDidBeginEditingNotification);
    if (delegate_) {
        Notification note{kControlTextDidBeginEditingNotification, this, {}};
        delegate_->controlTextDidBeginEditing(note);
    }
}

void TextField::selectText(const void*) {
    // Becoming first responder starts the edit through becomeFirstResponder. A field that already
    // has that role, or has no window, starts it directly.
    if (Window* w = window(); w && w->firstResponder() != this) {
        w->makeFirstResponder(this);
    } else {
        beginEditing(true);
    }
    // Needed for an edit already under way, where beginEditing returns at once; skipped if the
    // delegate refused.
    if (editing_) {
        selStart_ = 0;
        selEnd_ = buffer_.size();
        setNeedsDisplay(true);
    }
}

void TextField::post(const char* name, const Dictionary& info) {
    NotificationCenter::defaultCenter().post(name, this, info);
}

void TextField::replaceSelection(std::string_view text) {
    // The whole resulting text is built and checked first, so a refusal leaves buffer, selection
    // and undo untouched. With "hello" and bytes 1 to 3 selected, typing "a" gives "halo" and the
    // caret goes to 2.
    std::string candidate = buffer_.substr(0, selStart_) + std::string(text) + buffer_.substr(selEnd_);
    if (formatter_ && !formatter_->isPartialStringValid(candidate)) {
        beep();
        return;
    }
    // Has to precede the change, as it copies the buffer and selection as they are now.
    registerEditUndo();
    buffer_ = std::move(candidate);
    selStart_ = selEnd_ = selStart_ + text.size();
    editChanged();
}

void TextField::registerEditUndo() {
    undo_.registerUndoWithAction([this, before = buffer_, start = selStart_, end = selEnd_] {
        // Steps can outlive the edit, since ending it does not clear undo_; they then do nothing.
        if (!editing_) return;
        // Records the present state before restoring the older one, so that the undo can itself be
        // reversed.
        registerEditUndo();
        buffer_ = before;
        selStart_ = std::min(start, buffer_.size());
        selEnd_ = std::min(end, buffer_.size());
        editChanged();
    });
}

std::string TextField::selectedText() const {
    if (!editing_ || selEnd_ <= selStart_) return {};
    return buffer_.substr(selStart_, selEnd_ - selStart_);
}

void TextField::copy() {
    const std::string text = selectedText();
    // Leaves the pasteboard's content alone when nothing is selected.
    if (text.empty()) return;
    Pasteboard& board = Pasteboard::generalPasteboard();
    board.declareTypes_owner({kPasteboardTypeString}, this);
    board.setString_forType(text, kPasteboardTypeString);
}

void TextField::cut() {
    if (selectedText().empty()) return;
    copy();
    // Goes through replaceSelection, so the formatter has its say on the shortened text too.
    replaceSelection("");
}

void TextField::paste() {
    if (!editing_) return;
    const std::optional<std::string> text = Pasteboard::generalPasteboard().stringForType(kPasteboardTypeString);
    if (!text || text->empty()) return;
    // One field holds one line: a pasted line break ends the text there.
    const std::string line = text->substr(0, text->find_first_of("\r\n"));
    // Inserted in one piece, hence one formatter check and one undo step, unlike insertText.
    // "ab\ncd" pastes "ab"; text that starts with a line break pastes nothing.
    if (!line.empty()) replaceSelection(line);
}

void TextField::editChanged() {
    setNeedsDisplay(true);
    // The binding is served before the notification and the delegate, so listeners that read the
    // model find the new text there.
    if (auto info = infoForBinding(kValueBinding); info && info->options.continuouslyUpdatesValue) {
        if (formatter_) {
            // Text that does not parse yet is not pushed; the model keeps its last value until it
            // does.
            if (auto v = formatter_->objectValueForString(buffer_)) pushBoundValue(kValueBinding, *v);
        } else {
            pushBoundValue(kValueBinding, ObjectValue(Value(buffer_)));
        }
    }
    post(kControlTextDidChangeNotification);
    if (delegate_) {
        Notification note{kControlTextDidChangeNotification, this, {}};
        delegate_->controlTextDidChange(note);
    }
}

void TextField::insertText(std::string_view text) {
    if (!editing_) return;
    // Keystroke by keystroke, so that each one is checked and reported.
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t next = nextCharacterIndex(text, i);
        replaceSelection(text.substr(i, next - i));
        if (!editing_) return; // the delegate ended it
        i = next;
    }
}

void TextField::deleteBackward() {
    if (!editing_) return;
    if (selStart_ == selEnd_ && selStart_ == 0) {
        beep();
        return;
    }
    registerEditUndo();
    if (selStart_ == selEnd_) selStart_ = previousCharacterIndex(buffer_, selStart_);
    buffer_.erase(selStart_, selEnd_ - selStart_);
    selEnd_ = selStart_;
    editChanged();
}

bool TextField::endEditing(TextMovement movement) {
    // Having nothing to end counts as success, so resignFirstResponder lets go of the field. It
    // also lets a nested call from one of the callbacks below return at once.
    if (!editing_ || ending_) return true;
    // Both refusals, this one and the formatter's, come before any state changes, so the edit
    // simply continues.
    if (delegate_ && !delegate_->control_textShouldEndEditing(*this)) return false;
    ObjectValue value{Value(buffer_)};
    if (formatter_) {
        auto parsed = formatter_->objectValueForString(buffer_);
        if (!parsed) {
            beep();
            return false;
        }
        value = *parsed;
    }
    ending_ = true;
    // Cleared before the value is stored and announced, because objectValue and displayedString
    // would otherwise still answer from the buffer.
    editing_ = false;
    Control::setObjectValue(value);
    pushBoundValue(kValueBinding, value);
    Dictionary info{{"NSTextMovement", Value(static_cast<int>(movement))}};
    post(kControlTextDidEndEditingNotification, info);
    if (delegate_) {
        Notification note{kControlTextDidEndEditingNotification, this, info};
        delegate_->controlTextDidEndEditing(note);
    }
    ending_ = false;
    // Comes last, so the action's target finds the value stored, the binding updated and the
    // delegate informed.
    if (movement == TextMovement::Return || sendsOnEnd_) sendAction();
    return true;
}

void TextField::abortEditing() {
    if (!editing_) return;
    // The stored value shows again. Nothing is parsed or pushed, and neither observers nor the
    // delegate are told.
    editing_ = false;
    setNeedsDisplay(true);
}

bool TextField::becomeFirstResponder() {
    if (!acceptsFirstResponder()) return false;
    // Entry by keyboard or code selects the whole text; a click does not, as mouseDown places the
    // caret itself. True is returned even if the delegate refused the edit, and keyDown then asks
    // again.
    beginEditing(!clickedIn_);
    return true;
}

// A false result keeps the field first responder, so a refused text holds the user there.
bool TextField::resignFirstResponder() { return endEditing(TextMovement::Other); }

void TextField::moveToNextField(bool backwards) {
    Window* w = window();
    if (!w || !w->contentView()) return;
    std::vector<TextField*> fields;
    collectFields(*w->contentView(), fields);
    auto it = std::find(fields.begin(), fields.end(), this);
    // With no other field to go to, this one starts editing again with its text selected.
    if (it == fields.end() || fields.size() < 2) {
        selectText();
        return;
    }
    const std::size_t i = static_cast<std::size_t>(it - fields.begin());
    const std::size_t n = fields.size();
    // Wraps at both ends: of 3 fields, going back from 0 gives (0 + 3 - 1) % 3 = 2. Adding n first
    // keeps the unsigned sum from going below zero.
    TextField* next = fields[backwards ? (i + n - 1) % n : (i + 1) % n];
    w->makeFirstResponder(next);
}

void TextField::keyDown(const Event& event) {
    if (!editable_ || !isEnabled()) {
        Control::keyDown(event);
        return;
    }
    if (!editing_) beginEditing(false);
    if (!editing_) return;
    const int code = event.keyCode();
    const EventModifierFlags flags = event.eventModifierFlags();
    const std::string& chars = event.characters();
    if (code == keycode::kReturn || code == keycode::kEnter || chars == "\r") {
        endEditing(TextMovement::Return);
        return;
    }
    if (code == keycode::kTab || chars == "\t" || chars == "\x19") {
        const bool back = (flags & kEventModifierFlagShift) != 0;
        if (endEditing(back ? TextMovement::Backtab : TextMovement::Tab)) moveToNextField(back);
        return;
    }
    if (code == keycode::kEscape) return;
    if (code == keycode::kDelete || chars == "\x7f" || chars == "\b") {
        deleteBackward();
        return;
    }
    if (code == keycode::kForwardDelete) {
        if (selStart_ == selEnd_) selEnd_ = nextCharacterIndex(buffer_, selEnd_);
        if (selStart_ == selEnd_) return;
        registerEditUndo();
        buffer_.erase(selStart_, selEnd_ - selStart_);
        selEnd_ = selStart_;
        editChanged();
        return;
    }
    if (code == keycode::kLeftArrow) {
        selStart_ = selEnd_ = selStart_ == selEnd_ ? previousCharacterIndex(buffer_, selStart_) : selStart_;
        setNeedsDisplay(true);
        return;
    }
    if (code == keycode::kRightArrow) {
        selStart_ = selEnd_ = selStart_ == selEnd_ ? nextCharacterIndex(buffer_, selEnd_) : selEnd_;
        setNeedsDisplay(true);
        return;
    }
    if (flags & kEventModifierFlagCommand) {
        if (event.charactersIgnoringModifiers() == "a") {
            selStart_ = 0;
            selEnd_ = buffer_.size();
            setNeedsDisplay(true);
            return;
        }
        Control::keyDown(event);
        return;
    }
    if (flags & kEventModifierFlagControl) {
        Control::keyDown(event);
        return;
    }
    // Printable text only: the arrows and function keys type control characters.
    if (chars.empty() || static_cast<unsigned char>(chars[0]) < 0x20) return;
    insertText(chars);
}

void TextField::mouseDown(const Event& event) {
    if (!editable_ || !isEnabled()) {
        Control::mouseDown(event);
        return;
    }
    Window* w = window();
    if (w && w->firstResponder() != this) {
        clickedIn_ = true;
        w->makeFirstResponder(this);
        clickedIn_ = false;
    }
    if (!editing_) beginEditing(false);
    // The caret goes where the click is.
    if (editing_) {
        const double x = localPoint(event).x - kInset;
        std::size_t i = 0;
        while (i < buffer_.size()) {
            const std::size_t next = nextCharacterIndex(buffer_, i);
            const double mid = (font().measure(buffer_.substr(0, i)).width + font().measure(buffer_.substr(0, next)).width) / 2;
            if (mid > x) break;
            i = next;
        }
        selStart_ = selEnd_ = i;
        setNeedsDisplay(true);
    }
}

// ------------------------------------------------------------------ drawing

std::vector<std::string> TextField::wrappedLines(double width) const {
    std::vector<std::string> lines;
    const std::string text = displayedString();
    std::size_t start = 0;
    // The <= lets empty text give one empty line, and a trailing line break a last empty one.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string paragraph = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        std::size_t i = 0;
        while (i <= paragraph.size()) {
            const std::size_t sp = paragraph.find(' ', i);
            const std::string word = paragraph.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // Words are added while they fit. A word wider than the whole width gets a line of its
            // own and is not split, since an empty line takes any word.
            if (!line.empty() && font().measure(candidate).width > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

Size TextField::fittingSize() const {
    // An empty field is sized for its placeholder.
    const std::string text = displayedString().empty() ? placeholder_ : displayedString();
    const TextMetrics m = font().measure(text);
    // Covers the insets drawRect takes off the text box: 12 against 2 * 4 with a frame, 4 against
    // 2 * 2 without.
    const double pad = bezeled_ || bordered_ ? 2 * kInset + 4 : 4;
    return {m.width + pad, m.height() + (bezeled_ || bordered_ ? 6 : 2)};
}

void TextField::sizeToFit() { setFrameSize(fittingSize()); }

void TextField::drawRect(const Rect&, GraphicsContext& ctx) {
    using namespace controlcolors;
    const Rect b = bounds();
    if (drawsBackground_ || bezeled_) ctx.fillRect(b, drawsBackground_ ? backgroundColor_ : kFieldBackground);
    // Half a unit in, so the one-wide stroke lies wholly inside the bounds.
    if (bezeled_ || bordered_) ctx.strokeRect(insetRect(b, 0.5, 0.5), kBorder, line(1));
    if (editing_) ctx.strokeRect(insetRect(b, -1, -1), kFocusRing, line(2));

    const Color color = isEnabled() ? textColor_ : kDisabledText;
    const Rect textBox = insetRect(b, bezeled_ || bordered_ ? kInset : 2, 0);
    const std::string text = displayedString();
    if (text.empty() && !placeholder_.empty() && !editing_) {
        ctx.drawTextInRect(placeholder_, textBox, font(), kPlaceholder);
        return;
    }
    // Any limit other than 1 wraps. This path returns before the alignment, selection and caret
    // steps below.
    if (maxLines_ != 1) {
        const auto lines = wrappedLines(textBox.width());
        // A sample with an ascender and a descender gives all lines the same height, whatever
        // letters they hold.
        const double lineHeight = font().measure("Ag").height() + 2;
        // Lines past the limit are not drawn: 5 lines with a limit of 3 show 3, with 0 all 5.
        const std::size_t shown = maxLines_ > 0 ? std::min<std::size_t>(lines.size(), maxLines_) : lines.size();
        for (std::size_t i = 0; i < shown; ++i) {
            // Lines run down from the top whichever way y runs.
            const double top = isFlipped() ? b.minY() + i * lineHeight : b.maxY() - (i + 1) * lineHeight;
            ctx.drawTextInRect(lines[i], {textBox.minX(), top, textBox.width(), lineHeight}, font(), color);
        }
        return;
    }
    // Only the origin moves for alignment: a box from 4 to 104 has its middle at 54, so centered
    // text 40 wide starts at 34. Left, Justified and Natural keep the left edge.
    Rect line = textBox;
    const double width = font().measure(text).width;
    if (alignment() == TextAlignment::Center) {
        line.origin.x = textBox.midX() - width / 2;
    } else if (alignment() == TextAlignment::Right) {
        line.origin.x = textBox.maxX() - width;
    }
    // Filled before the text is drawn, so the glyphs stay on top.
    if (editing_ && selEnd_ > selStart_) {
        const double x0 = line.minX() + font().measure(text.substr(0, selStart_)).width;
        const double x1 = line.minX() + font().measure(text.substr(0, selEnd_)).width;
        ctx.fillRect({x0, b.midY() - 8, x1 - x0, 16}, kFocusRing);
    }
    ctx.drawTextInRect(text, line, font(), color);
    // The caret appears only when the selection is empty, at the width of the text before it.
    if (editing_ && selEnd_ == selStart_) {
        const double x = line.minX() + font().measure(text.substr(0, selStart_)).width;
        ctx.fillRect({x, b.midY() - 7, 1, 14}, color);
    }
}

} // namespace ns
