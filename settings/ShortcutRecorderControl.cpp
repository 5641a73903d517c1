#include "settings/ShortcutRecorderControl.h"

#include "platform/appkit/Beep.h"
#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/MenuLayout.h"
#include "platform/appkit/Window.h"
#include "shell/input/PTKeyCodeTranslator.h"

#include <cctype>
#include <map>

namespace {

// Keys whose name is not the character they type.
std::string keyName(std::int64_t code) {
    // Built once, on the first call. A key listed here never reaches the layout translator, which
    // matters for keys such as Space or Tab whose character would be invisible in the label.
    static const std::map<std::int64_t, std::string> names{
        {ns::keycode::kReturn, "↩"},  {ns::keycode::kTab, "⇥"},        {ns::keycode::kDelete, "⌫"},
        {ns::keycode::kEscape, "⎋"},  {ns::keycode::kEnter, "⌤"},      {ns::keycode::kForwardDelete, "⌦"},
        {ns::keycode::kLeftArrow, "←"}, {ns::keycode::kRightArrow, "→"}, {ns::keycode::kDownArrow, "↓"},
        {ns::keycode::kUpArrow, "↑"}, {49, "Space"},                   {122, "F1"},
        {120, "F2"},                  {99, "F3"},                      {118, "F4"},
        {96, "F5"},                   {97, "F6"},                      {98, "F7"},
        {100, "F8"},                  {101, "F9"},                     {109, "F10"},
        {103, "F11"},                 {111, "F12"},                    {115, "↖"},
        {119, "↘"},                   {116, "⇞"},                      {121, "⇟"}};
    if (const auto it = names.find(code); it != names.end()) return it->second;
    std::string typed;
    // The current layout names the key, so one code can read differently after a change of layout.
    // Without a translator the string stays empty and the numeric name below is used.
    if (const auto translator = PTKeyCodeTranslator::currentTranslator())
        typed = translator->translateKeyCode(static_cast<std::int16_t>(code));
    // Works byte by byte; the cast to unsigned char is needed because toupper is undefined for
    // negative values. In the default C locale \"a\" becomes \"A\" while the bytes of a multibyte
    // character stay as they are.
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A key that yields no text still gets a visible name: code 200 would read \"#200\".
    return typed.empty() ? "#" + std::to_string(code) : typed;
}

} // namespace

ShortcutRecorderControl::ShortcutRecorderControl(const ns::Rect& frame) : ns::Control(frame) {}

std::string ShortcutRecorderControl::stringForKeyCombo(KeyCombo combo) {
    if (combo.isEmpty()) return {};
    return ns::MenuLayout::modifierGlyphs(combo.flags) + keyName(combo.code);
}

// While recording, the stored shortcut is left out, as it is on screen. Otherwise it stands in
// quotes, so no shortcut shows as an empty pair.
std::string ShortcutRecorderControl::uiSummary() const {
    std::string out = "tag=" + std::to_string(tag());
    out += recording_ ? " recording" : " \"" + stringForKeyCombo(combo_) + "\"";
    return out;
}

void ShortcutRecorderControl::setKeyCombo(KeyCombo combo) {
    // Every negative code becomes the one empty combination with no flags. Left as it was, {-1,
    // 0x100000} would differ from {} and clearing it would be reported as a change.
    if (combo.code < 0) combo = {};
    combo_ = combo;
    setNeedsDisplay(true);
}

void ShortcutRecorderControl::setAllowsKeyOnly_escapeKeysRecord(bool allowsKeyOnly, bool escapeKeysRecord) {
    allowsKeyOnly_ = allowsKeyOnly;
    escapeKeysRecord_ = escapeKeysRecord;
}

void ShortcutRecorderControl::beginRecording() {
    if (!isEnabled()) return;
    // Taking the focus makes the previous first responder resign, so another recorder in the
    // window stops recording before this one starts.
    if (ns::Window* w = window(); w && w->firstResponder() != this) w->makeFirstResponder(this);
    recording_ = true;
    setNeedsDisplay(true);
}

void ShortcutRecorderControl::endRecording() {
    if (!recording_) return;
    recording_ = false;
    setNeedsDisplay(true);
}

// Never refuses to give up the focus; a recording in progress is dropped without a change of
// shortcut.
bool ShortcutRecorderControl::resignFirstResponder() {
    endRecording();
    return true;
}

// A click toggles: the second one leaves recording with the old shortcut kept.
void ShortcutRecorderControl::mouseDown(const ns::Event&) {
    if (recording_) {
        endRecording();
        return;
    }
    beginRecording();
}

void ShortcutRecorderControl::changeTo(KeyCombo combo) {
    // Comes before the comparison so that typing the same shortcut again also ends recording,
    // though nobody is told, and so that the receiver of a notice finds isRecording() false.
    endRecording();
    if (combo == combo_) return;
    // Stored before the notice goes out, since an action's receiver has to read the new value from
    // keyCombo().
    combo_ = combo;
    setNeedsDisplay(true);
    // One notice a change: the delegate when there is one, else the action.
    // Told twice, a registration would clear a shortcut and then store the
    // empty one as a shortcut of its own.
    if (delegate_)
        delegate_->shortcutRecorder_keyComboDidChange(*this, combo_);
    else
        sendAction();
}

// True means the key was used up, even if it only caused a beep; false leaves it to the base
// class.
bool ShortcutRecorderControl::recordEvent(const ns::Event& event) {
    if (!recording_ || event.type() != ns::EventType::KeyDown) return false;
    const std::int64_t code = event.keyCode();
    // Flags outside allowedFlags_ vanish here. With the default mask 0x1E0000, fn and Control
    // (0x840000) leave 0x40000, and a key with fn alone counts as having no modifiers.
    const std::uint64_t flags = event.eventModifierFlags() & allowedFlags_;
    // Without modifiers, Escape gives up and Delete clears.
    if (flags == 0 && code == ns::keycode::kEscape && !escapeKeysRecord_) {
        endRecording();
        return true;
    }
    // Tested before the key-only rule, so a bare Delete clears even where bare keys may be
    // recorded. With a modifier held, Delete is recorded like another key.
    if (flags == 0 && (code == ns::keycode::kDelete || code == ns::keycode::kForwardDelete)) {
        changeTo({});
        return true;
    }
    // Recording goes on after the beep, so the user can try again at once.
    if (flags == 0 && !allowsKeyOnly_) {
        ns::beep();
        return true;
    }
    changeTo({code, flags});
    return true;
}

void ShortcutRecorderControl::keyDown(const ns::Event& event) {
    if (!recordEvent(event)) ns::Control::keyDown(event);
}

// A window offers key equivalents to its views whether or not they have the focus, so the first
// responder test keeps this control from taking keys meant for another view.
bool ShortcutRecorderControl::performKeyEquivalent(const ns::Event& event) {
    if (recording_ && window() && window()->firstResponder() == this) return recordEvent(event);
    return ns::Control::performKeyEquivalent(event);
}

void ShortcutRecorderControl::drawRect(const ns::Rect&, ns::GraphicsContext& ctx) {
    // Half a point in on each side, so that a one-point outline falls inside the bounds. The
    // radius is half the height, which makes the ends semicircles: a height of 22 gives a box of
    // 21 and a radius of 10.5.
    const ns::Rect box = ns::insetRect(bounds(), 0.5, 0.5);
    const auto path = ns::BezierPath::roundedRect(box, box.height() / 2, box.height() / 2);
    ctx.fill(path, recording_ ? ns::Color::rgb(0.85, 0.92, 1) : ns::Color::white(1));
    ctx.stroke(path, recording_ ? ns::Color::rgb(0.2, 0.45, 0.9) : ns::Color::white(0.7));
    std::string text = recording_ ? "Type shortcut" : stringForKeyCombo(combo_);
    ns::Color colour = ns::Color::rgb(0, 0, 0, 0.85);
    // Reached only when not recording and with no shortcut set, as the recording prompt is never
    // empty.
    if (text.empty()) {
        text = "Click to record shortcut";
        colour = ns::Color::rgb(0, 0, 0, 0.4);
    }
    ctx.drawTextCentered(text, bounds(), font(), colour);
}
