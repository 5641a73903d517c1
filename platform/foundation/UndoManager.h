#pragma once
// An undo manager: actions registered while doing something are undone in
// reverse order; what an undo registers becomes the redo. Main thread only.

#include <cstddef>
#include <functional>
#include <vector>

namespace ns {

class UndoManager {
public:
    using Action = std::function<void()>;

    // While undoing, the action goes to the redo list; otherwise to the undo
    // list, and (unless redoing) the redo list is forgotten.
    void registerUndoWithAction(Action action);
    void undo();
    void redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }
    void removeAllActions();
    // Nothing is registered while disabled (loading a store, say).
    void disableUndoRegistration() { ++disabled_; }
    void enableUndoRegistration() {
        if (disabled_ > 0) --disabled_;
    }
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

private:
    std::vector<Action> undo_;
    std::vector<Action> redo_;
    bool undoing_ = false;
    bool redoing_ = false;
    std::size_t disabled_ = 0;
};

} // namespace ns
