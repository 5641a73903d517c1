/*
 * Two stacks feed each other through the actions themselves: undo() pops a step and runs it with
 * undoing_ set, so what it registers lands on redo_ under the same name, and redo() does the
 * reverse.
 */
#include "platform/foundation/UndoManager.h"

#include <utility>

namespace ns {

void UndoManager::registerUndoWithAction(Action action) {
    if (disabled_ > 0 || !action) return;
    if (undoing_) {
        redo_.push_back({std::move(action), running_});
        return;
    }
    undo_.push_back({std::move(action), redoing_ ? running_ : std::string()});
    if (!redoing_) redo_.clear();
}

void UndoManager::undo() {
    if (undo_.empty() || undoing_ || redoing_) return;
    // Taken off the list before it runs, since the action may itself add to the lists or clear
    // them.
    Step step = std::move(undo_.back());
    undo_.pop_back();
    undoing_ = true;
    running_ = step.name;
    step.action();
    undoing_ = false;
    running_.clear();
}

void UndoManager::redo() {
    if (redo_.empty() || undoing_ || redoing_) return;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    redoing_ = true;
    running_ = step.name;
    step.action();
    redoing_ = false;
    running_.clear();
}

void UndoManager::setActionName(std::string name) {
    // While undoing, the step registered last is on the redo list.
    std::vector<Step>& list = undoing_ ? redo_ : undo_;
    if (!list.empty()) list.back().name = std::move(name);
}

void UndoManager::removeAllActions() {
    undo_.clear();
    redo_.clear();
}

} // namespace ns
