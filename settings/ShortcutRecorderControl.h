#pragma once
// The control that records a keyboard shortcut: a click starts recording,
// the next key with modifiers becomes the shortcut, Delete clears it and
// Escape gives up. While recording it takes every key the window is sent,
// key equivalents included, so Command-Q is recorded rather than quitting.
//
// Combinations are in the platform's event flags (Shift 0x20000, Control
// 0x40000, Option 0x80000, Command 0x100000, Function 0x800000); the empty
// combination is key code -1 with no flags.

#include "platform/appkit/Control.h"

#include <cstdint>
#include <string>

class ShortcutRecorderControl;

struct KeyCombo {
    std::int64_t code = -1;
    std::uint64_t flags = 0;
    bool isEmpty() const { return code < 0; }
    friend bool operator==(const KeyCombo&, const KeyCombo&) = default;
};

class ShortcutRecorderDelegate {
public:
    virtual ~ShortcutRecorderDelegate() = default;
    virtual void shortcutRecorder_keyComboDidChange(ShortcutRecorderControl& recorder, KeyCombo newKeyCombo) = 0;
};

class ShortcutRecorderControl final : public ns::Control {
public:
    static constexpr std::uint64_t kShiftFlag = 0x20000;
    static constexpr std::uint64_t kControlFlag = 0x40000;
    static constexpr std::uint64_t kOptionFlag = 0x80000;
    static constexpr std::uint64_t kCommandFlag = 0x100000;
    static constexpr std::uint64_t kFunctionFlag = 0x800000;

    explicit ShortcutRecorderControl(const ns::Rect& frame = {});

    std::string className() const override { return "SRRecorderControl"; }
    std::string uiSummary() const override;

    KeyCombo keyCombo() const { return combo_; }
    // Sets the shown shortcut; the delegate is not told.
    void setKeyCombo(KeyCombo combo);

    bool canCaptureGlobalHotKeys() const { return captureGlobal_; }
    void setCanCaptureGlobalHotKeys(bool on) { captureGlobal_ = on; }
    // allowsKeyOnly: a key without modifiers may be recorded;
    // escapeKeysRecord: Escape is recorded rather than ending recording.
    void setAllowsKeyOnly_escapeKeysRecord(bool allowsKeyOnly, bool escapeKeysRecord);
    bool allowsKeyOnly() const { return allowsKeyOnly_; }
    bool escapeKeysRecord() const { return escapeKeysRecord_; }
    std::uint64_t allowedFlags() const { return allowedFlags_; }
    void setAllowedFlags(std::uint64_t flags) { allowedFlags_ = flags; }

    // A change is told to the delegate, or, without one, sent as the action.
    ShortcutRecorderDelegate* delegate() const { return delegate_; }
    void setDelegate(ShortcutRecorderDelegate* delegate) { delegate_ = delegate; }

    bool isRecording() const { return recording_; }
    void beginRecording();
    void endRecording();

    // The shortcut as a person reads it ("⌃⌥←"); empty for none.
    static std::string stringForKeyCombo(KeyCombo combo);

    bool acceptsFirstResponder() const override { return isEnabled(); }
    bool resignFirstResponder() override;
    void mouseDown(const ns::Event& event) override;
    void keyDown(const ns::Event& event) override;
    bool performKeyEquivalent(const ns::Event& event) override;
    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) override;

private:
    // Records the key of the event; false when it was not taken.
    bool recordEvent(const ns::Event& event);
    void changeTo(KeyCombo combo);

    KeyCombo combo_;
    bool captureGlobal_ = false;
    bool allowsKeyOnly_ = false;
    bool escapeKeysRecord_ = false;
    std::uint64_t allowedFlags_ = kShiftFlag | kControlFlag | kOptionFlag | kCommandFlag;
    bool recording_ = false;
    ShortcutRecorderDelegate* delegate_ = nullptr;
};
