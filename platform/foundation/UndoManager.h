#pragma once
// An undo manager: actions registered while doing something are undone in
// reverse order; what an undo registers becomes the redo. Main thread only.

#include <cstddef>
#include <functional>
#include <string>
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
    // Names the step registered last ("Moved rectangle"); undoing a step
    // gives its redo step the same name.
    void setActionName(std::string name);
    std::string undoActionName() const { return undo_.empty() ? std::string() : undo_.back().name; }
    std::string redoActionName() const { return redo_.empty() ? std::string() : redo_.back().name; }
    // Nothing is registered while disabled (loading a store, say).
    void disableUndoRegistration() { ++disabled_; }
    void enableUndoRegistration() {
        if (disabled_ > 0) --disabled_;
    }
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

private:
    struct Step {
        Action action;
        std::string name;
    };
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    // The name of the step being undone or redone, for the step it registers.
    std::string running_;
    bool undoing_ = false;
    bool redoing_ = false;
    std::size_t disabled_ = 0;
};

} // namespace ns
