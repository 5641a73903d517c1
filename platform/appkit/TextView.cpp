/*
 * Holds the editing, mouse handling and drawing of a multi-line text view whose positions are
 * character indices into text_, not bytes. A user edit changes text_ through selection_, moves the
 * caret and then calls userChanged, which tells the binding, the observers and the delegate;
 * setters called by code skip that last step. Lines are not kept: hit testing and drawing each
 * call layout afresh, so they agree on where a character stands. typing_ carries the attributes
 * for the next insertion and is recomputed from the neighbouring text when setSelectedRange runs.
 * The view with the focus is recorded in process state, where activeTextView finds it.
 */
#include "platform/appkit/TextView.h"

#include "platform/foundation/ProcessState.h"

#include "platform/appkit/Beep.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/FontPanel.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/UTF8.h"

#include <algorithm>
#include <cmath>

namespace ns {

namespace {

// The text's distance from the view's left and right edges.
constexpr double kLinePadding = 5;
constexpr double kTopInset = 2;
// Stands in for a run that has no font attribute, and gives an empty line its height.
const Font kDefaultFont = Font::systemFont(12);

struct ActiveView {
    TextView* view = nullptr;
};

// Returns a reference to the slot, so callers assign through it. The pointer owns nothing, which
// is why the destructor has to clear it.
TextView*& activeView() { return processState("AppKit").piece<ActiveView>().view; }

// The text cut into characters, each with its font.
struct Character {
    std::string text;
    Font font;
};

// A character's position in the result is the index that Line and selection_ use.
std::vector<Character> characters(const AttributedString& s) {
    std::vector<Character> out;
    for (const auto& run : s.runs()) {
        const Font font = run.attributes.font.value_or(kDefaultFont);
        for (std::size_t i = 0; i < run.text.size();) {
            const std::size_t next = nextCharacterIndex(run.text, i);
            out.push_back({run.text.substr(i, next - i), font});
            i = next;
        }
    }
    return out;
}

// One line of the laid-out text, as AttributedString draws it: lines break
// at line breaks, each as high as its tallest font.
struct Line {
    std::size_t start = 0; // first character
    std::size_t end = 0;   // past the last one, before the line break
    double top = 0;
    double height = 0;
    // Has end - start + 1 entries, so an empty line still has one; subtract start from a character
    // index before looking it up here.
    std::vector<double> x; // the caret's x before each character, and after the last
};

// Returns at least one line, even for empty text, because finish also runs after the loop. "ab\n"
// gives two lines, 0 to 2 and an empty one at 3, so the caret can stand after a final line break.
std::vector<Line> layout(const AttributedString& s, double left, double top) {
    const std::vector<Character> chars = characters(s);
    std::vector<Line> lines;
    Line line;
    line.top = top;
    auto finish = [&](std::size_t end) {
        line.end = end;
        double ascent = 0, descent = 0;
        double x = left;
        line.x.assign(1, x);
        // Widths are measured run by run, as the text is drawn.
        std::size_t i = line.start;
        while (i < end) {
            std::size_t j = i;
            std::string piece;
            // Each step measures the whole piece from the start of the font run instead of adding
            // up single characters, so kerning counts. With x at 5, "A" 8 wide and "AV" 15 wide,
            // the entries are 5, 13 and 20.
            while (j < end && chars[j].font == chars[i].font) {
                piece += chars[j].text;
                const TextMetrics m = chars[i].font.measure(piece);
                line.x.push_back(x + m.width);
                ascent = std::max(ascent, m.ascent);
                descent = std::max(descent, m.descent);
                ++j;
            }
            x = line.x.back();
            i = j;
        }
        // No character was measured on an empty line, so its ascent and descent would stay 0 and
        // the line would have no height.
        if (end == line.start) {
            const TextMetrics m = kDefaultFont.measure("X");
            ascent = m.ascent;
            descent = m.descent;
        }
        line.height = ascent + descent;
        lines.push_back(line);
        line = Line{};
        // Skips the line break itself, which belongs to no line's range: after a line ending at 2,
        // the next starts at 3.
        line.start = end + 1;
        line.top = lines.back().top + lines.back().height;
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].text == "\n") finish(i);
    }
    finish(chars.size());
    return lines;
}

// Keeps the summary on one line and its closing quote unambiguous.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '"' || c == '\\') (out += '\\') += c;
        else out += c;
    }
    return out;
}

} // namespace

TextView::TextView(const Rect& frame) : View(frame) { typing_ = {font_, textColor_, {}, {}, {}}; }

TextView::~TextView() {
    if (activeView() == this) activeView() = nullptr;
    unbindAll();
}

std::string TextView::uiSummary() const {
    std::string s = "\"" + escaped(string()) + "\" selection " + std::to_string(selection_.location) + "+" +
                    std::to_string(selection_.length);
    if (firstResponder_) s += " editing";
    return s;
}

// ------------------------------------------------------------------ storage

void TextView::setAttributedString(AttributedString text) {
    text_ = std::move(text);
    setSelectedRange(selection_);
    setNeedsDisplay(true);
}

void TextView::setString(std::string_view text) { setAttributedString(AttributedString(std::string(text), typing_)); }

// ---------------------------------------------------------------- selection

void TextView::setSelectedRange(Range range) {
    const std::size_t len = text_.length();
    const std::size_t from = std::min(range.location, len);
    selection_ = {from, std::min(range.length, len - from)};
    updateTypingAttributes();
    showSelectionInFontPanel();
    setNeedsDisplay(true);
}

void TextView::selectAll(const void*) { setSelectedRange({0, text_.length()}); }

// Takes the attributes of the character before the selection, or of the first one at the start of
// the text, laid over the view's own font and colour. A caret at 3 types like character 2.
// Whatever was merged into typing_ at a bare caret is lost here.
void TextView::updateTypingAttributes() {
    TextAttributes attributes{font_, textColor_, {}, {}, {}};
    if (!text_.empty()) {
        const std::size_t at = selection_.location > 0 ? selection_.location - 1 : 0;
        attributes.merge(text_.attributesAtIndex(std::min(at, text_.length() - 1)));
    }
    typing_ = attributes;
}

void TextView::showSelectionInFontPanel() {
    // Asks whether the panel exists first, so that moving the caret does not call for one that
    // nobody has opened.
    if (!firstResponder_ || !FontPanel::sharedFontPanelExists()) return;
    if (selection_.length == 0) {
        FontPanel::sharedFontPanel().setPanelFont_isMultiple(typing_.font.value_or(font_), false);
        return;
    }
    const Font first = text_.attributesAtIndex(selection_.location).font.value_or(kDefaultFont);
    bool multiple = false;
    const std::size_t end = selection_.location + selection_.length;
    // Goes run by run rather than character by character. For selection 2+7 over runs 0 to 5 and 5
    // to 12, it looks at 2 and 5 and stops at 12. The minimum step of 1 keeps an empty run from
    // looping forever.
    for (std::size_t i = selection_.location; i < end && !multiple;) {
        TextRange run;
        multiple = text_.attributesAtIndex(i, &run).font.value_or(kDefaultFont) != first;
        i = run.location + std::max<std::size_t>(run.length, 1);
    }
    FontPanel::sharedFontPanel().setPanelFont_isMultiple(first, multiple);
}

// -------------------------------------------------------------------- looks

Font TextView::font() const {
    if (text_.empty()) return typing_.font.value_or(font_);
    return text_.attributesAtIndex(0).font.value_or(kDefaultFont);
}

// font_ is the fallback for later typing attributes, while typing_ is set directly because the
// selection is not set again here. The added attributes hold only a font, leaving colours as they
// are.
void TextView::setFont(const Font& font) {
    font_ = font;
    TextAttributes a;
    a.font = font;
    text_.addAttributes(a, {0, text_.length()});
    typing_.font = font;
    setNeedsDisplay(true);
}

Color TextView::textColor() const {
    if (text_.empty()) return typing_.foregroundColor.value_or(textColor_);
    return text_.attributesAtIndex(0).foregroundColor.value_or(Color::black());
}

void TextView::setTextColor(const Color& color) {
    textColor_ = color;
    TextAttributes a;
    a.foregroundColor = color;
    text_.addAttributes(a, {0, text_.length()});
    typing_.foregroundColor = color;
    setNeedsDisplay(true);
}

// ------------------------------------------------------------------ editing

void TextView::replaceSelection(std::string_view text) {
    text_.replaceCharactersInRange_withAttributedString(selection_, AttributedString(std::string(text), typing_));
    selection_ = {selection_.location + characterCount(text), 0};
    userChanged();
}

// Call this once text_ and selection_ are both final, since observers may read them. The binding
// is pushed first, so observers and the delegate run after the bound value has been sent.
void TextView::userChanged() {
    setNeedsDisplay(true);
    pushBoundValue(kAttributedStringBinding, ObjectValue(text_));
    NotificationCenter::defaultCenter().post(kTextDidChangeNotification, this);
    if (delegate_) delegate_->textDidChange(Notification{kTextDidChangeNotification, this, {}});
}

void TextView::insertText(std::string_view text) {
    // Empty text must not reach replaceSelection, which would delete the selection and report a
    // change.
    if (!editable_ || text.empty()) return;
    replaceSelection(text);
}

void TextView::insertNewline() { insertText("\n"); }

void TextView::deleteBackward() {
    if (!editable_) return;
    if (selection_.length == 0) {
        if (selection_.location == 0) {
            beep();
            return;
        }
        // Selecting the character before the caret lets both cases share the removal below: from a
        // caret at 4 this is 3+1, and the caret ends at 3.
        selection_ = {selection_.location - 1, 1};
    }
    text_.replaceCharactersInRange_withAttributedString(selection_, AttributedString());
    selection_.length = 0;
    updateTypingAttributes();
    userChanged();
}

std::string TextView::selectedText() const { return text_.attributedSubstringFromRange(selection_).string(); }

// An empty selection leaves the pasteboard as it was. The type is declared before its string is
// set, and only plain text is written, so fonts and colours are not carried along.
void TextView::copy() {
    const std::string text = selectedText();
    if (text.empty()) return;
    Pasteboard& board = Pasteboard::generalPasteboard();
    board.declareTypes_owner({kPasteboardTypeString}, this);
    board.setString_forType(text, kPasteboardTypeString);
}

void TextView::cut() {
    if (!editable_ || selection_.length == 0) return;
    // Must come before the removal, as it reads the text through the selection.
    copy();
    text_.replaceCharactersInRange_withAttributedString(selection_, AttributedString());
    selection_.length = 0;
    updateTypingAttributes();
    userChanged();
}

void TextView::paste() {
    if (!editable_) return;
    const std::optional<std::string> text = Pasteboard::generalPasteboard().stringForType(kPasteboardTypeString);
    if (text && !text->empty()) replaceSelection(*text);
}

void TextView::applyAttributesToSelection(const TextAttributes& attributes) {
    // With no selection the text is unchanged, so nothing is reported; the attributes wait in
    // typing_ for the next insertion.
    if (selection_.length == 0) {
        typing_.merge(attributes);
        return;
    }
    text_.addAttributes(attributes, selection_);
    userChanged();
}

void TextView::changeFont(const FontPanel& panel) {
    TextAttributes a;
    a.font = panel.panelFont();
    applyAttributesToSelection(a);
}

void TextView::changeColor(const ColorPanel& panel) {
    const std::optional<Color> rgba = panel.color().rgba();
    if (!rgba) return;
    TextAttributes a;
    a.foregroundColor = *rgba;
    applyAttributesToSelection(a);
}

// The recorded pointer changes only with the responder calls and the destructor, so the view's
// window is checked again here: it may since have been hidden or the view taken out of it.
TextView* TextView::activeTextView() {
    TextView* view = activeView();
    if (!view) return nullptr;
    Window* w = view->window();
    if (!w || !w->isVisible() || w->firstResponder() != view) return nullptr;
    return view;
}

// A selection collapses to its edge without a further step: from 2+3, right gives 5 and left gives
// 2. A bare caret stops at either end of the text.
void TextView::moveCaret(bool forward) {
    std::size_t at = selection_.location;
    if (selection_.length > 0) at = forward ? selection_.location + selection_.length : selection_.location;
    else if (forward) at = std::min(at + 1, text_.length());
    else if (at > 0) --at;
    setSelectedRange({at, 0});
}

// A point below the text falls on the last line, one above it on the first. Within a line the
// nearer side of a character wins: with entries 5, 13 and 20, x 8 gives index 0 and x 10 gives 1.
// Past the last character the result is the place before the line break.
std::size_t TextView::characterIndexForPoint(Point p) const {
    const std::vector<Line> lines = layout(text_, kLinePadding, kTopInset);
    const Line* line = &lines.back();
    for (const Line& l : lines) {
        if (p.y < l.top + l.height) {
            line = &l;
            break;
        }
    }
    for (std::size_t i = 0; i + 1 < line->x.size(); ++i) {
        if (p.x < (line->x[i] + line->x[i + 1]) / 2) return line->start + i;
    }
    return line->end;
}

// ------------------------------------------------------------------- events

bool TextView::becomeFirstResponder() {
    if (!acceptsFirstResponder()) return false;
    // Set before the font panel is updated, as showSelectionInFontPanel does nothing without it.
    firstResponder_ = true;
    activeView() = this;
    showSelectionInFontPanel();
    NotificationCenter::defaultCenter().post(kTextDidBeginEditingNotification, this);
    if (delegate_) delegate_->textDidBeginEditing(Notification{kTextDidBeginEditingNotification, this, {}});
    setNeedsDisplay(true);
    return true;
}

bool TextView::resignFirstResponder() {
    firstResponder_ = false;
    // Clears only its own entry, so another view that has already taken the slot keeps it.
    if (activeView() == this) activeView() = nullptr;
    NotificationCenter::defaultCenter().post(kTextDidEndEditingNotification, this);
    if (delegate_) delegate_->textDidEndEditing(Notification{kTextDidEndEditingNotification, this, {}});
    setNeedsDisplay(true);
    return true;
}

// The order of the tests matters: selecting, copying and moving the caret come before the
// editable_ test, so they work in a read-only view, while its typing keys are passed on to View.
void TextView::keyDown(const Event& event) {
    const int code = event.keyCode();
    const EventModifierFlags flags = event.eventModifierFlags();
    const std::string& chars = event.characters();
    if (flags & kEventModifierFlagCommand) {
        const std::string& key = event.charactersIgnoringModifiers();
        if (key == "a") selectAll();
        else if (key == "c") copy();
        else if (key == "x") cut();
        else if (key == "v") paste();
        else View::keyDown(event);
        return;
    }
    if (flags & kEventModifierFlagControl) {
        View::keyDown(event);
        return;
    }
    if (code == keycode::kLeftArrow || code == keycode::kRightArrow) {
        moveCaret(code == keycode::kRightArrow);
        return;
    }
    if (code == keycode::kUpArrow || code == keycode::kDownArrow || code == keycode::kEscape) return;
    if (!editable_) {
        View::keyDown(event);
        return;
    }
    if (code == keycode::kReturn || code == keycode::kEnter || chars == "\r" || chars == "\n") {
        insertNewline();
        return;
    }
    if (code == keycode::kDelete || chars == "\x7f" || chars == "\b") {
        deleteBackward();
        return;
    }
    if (code == keycode::kForwardDelete) {
        // At the end of the text nothing gets selected and the key does nothing. Otherwise the
        // caret stays put: at 2 this removes 2+1.
        if (selection_.length == 0 && selection_.location < text_.length()) selection_.length = 1;
        if (selection_.length == 0) return;
        text_.replaceCharactersInRange_withAttributedString(selection_, AttributedString());
        selection_.length = 0;
        updateTypingAttributes();
        userChanged();
        return;
    }
    // Tab, like return and delete above, has to be matched before the test that drops characters
    // below 0x20.
    if (code == keycode::kTab || chars == "\t") {
        insertText("\t");
        return;
    }
    // Printable text only: the function keys type control characters.
    if (chars.empty() || static_cast<unsigned char>(chars[0]) < 0x20) return;
    // Non-ASCII text gets here because the test above compares an unsigned char; as a signed one,
    // a UTF-8 lead byte such as 0xC3 would be negative and dropped.
    insertText(chars);
}

void TextView::mouseDown(const Event& event) {
    if (!isSelectable()) {
        View::mouseDown(event);
        return;
    }
    // Takes the focus before the selection is set, so that the font panel follows the click.
    if (Window* w = window(); w && w->firstResponder() != this) w->makeFirstResponder(this);
    const std::size_t at = characterIndexForPoint(convertPointFromWindow(event.locationInWindow()));
    dragAnchor_ = at;
    if (event.clickCount() >= 3) selectAll();
    else setSelectedRange({at, 0});
}

void TextView::mouseDragged(const Event& event) {
    if (!isSelectable()) return;
    const std::size_t at = characterIndexForPoint(convertPointFromWindow(event.locationInWindow()));
    // The anchor stays where the button went down, so a drag may run either way: from 7 back to 3
    // selects 3+4.
    const std::size_t from = std::min(at, dragAnchor_), to = std::max(at, dragAnchor_);
    setSelectedRange({from, to - from});
}

void TextView::drawRect(const Rect&, GraphicsContext& ctx) {
    const Rect b = bounds();
    if (drawsBackground_) ctx.fillRect(b, backgroundColor_);
    const std::vector<Line> lines = layout(text_, kLinePadding, kTopInset);
    // The selection under the text, line by line.
    if (firstResponder_ && selection_.length > 0) {
        const std::size_t from = selection_.location, to = selection_.location + selection_.length;
        for (const Line& l : lines) {
            // Clips the selection to the line. For "ab\ncd" with 1+3 selected, the first line gets
            // 1 to 2 plus 4 units for its break, the second 3 to 4. An empty line inside the
            // selection shows just those 4 units. Lines outside it must be skipped before x is
            // indexed, as the unsigned subtraction would wrap.
            const std::size_t a = std::max(from, l.start), z = std::min(to, l.end);
            const bool takesBreak = to > l.end && from <= l.end; // the line break is selected
            if (a > z || (a == z && !takesBreak)) continue;
            const double x0 = l.x[a - l.start];
            const double x1 = l.x[z - l.start] + (takesBreak ? 4 : 0);
            ctx.fillRect({x0, l.top, x1 - x0, l.height}, Color::rgb(0.7, 0.83, 1));
        }
    }
    // Uses the same insets as layout, so glyphs line up with the highlight and the caret; the
    // maximum keeps a very small view from giving a negative size.
    text_.drawInRect(ctx, {kLinePadding, kTopInset, std::max(0.0, b.width() - 2 * kLinePadding),
                           std::max(0.0, b.height() - kTopInset)});
    if (firstResponder_ && editable_ && selection_.length == 0) {
        for (const Line& l : lines) {
            // Both ends count, so a caret before a line break is drawn on that line; the next line
            // starts one further on, so no index matches two lines.
            if (selection_.location < l.start || selection_.location > l.end) continue;
            ctx.fillRect({std::floor(l.x[selection_.location - l.start]), l.top, 1, l.height},
                         typing_.foregroundColor.value_or(Color::black()));
            break;
        }
    }
}

// ----------------------------------------------------------------- bindings

bool TextView::isTwoWayBinding(std::string_view binding) const {
    return binding == kAttributedStringBinding || Bindable::isTwoWayBinding(binding);
}

// any_cast matches the exact type, so an optional attributed string needs its own case. A plain
// string takes the typing attributes; an empty optional or any other value clears the text.
void TextView::applyBoundValue(std::string_view binding, const ObjectValue& value) {
    if (binding != kAttributedStringBinding) return;
    if (const auto* text = std::any_cast<AttributedString>(&value)) {
        setAttributedString(*text);
    } else if (const auto* maybe = std::any_cast<std::optional<AttributedString>>(&value)) {
        setAttributedString(maybe->value_or(AttributedString()));
    } else if (const auto plain = valueFromObject(value); plain && plain->isString()) {
        setAttributedString(AttributedString(*plain->asString(), typing_));
    } else {
        setAttributedString(AttributedString());
    }
}

} // namespace ns
