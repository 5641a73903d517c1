#include "platform/foundation/UndoManager.h"

#include <utility>

namespace ns {

void UndoManager::registerUndoWithAction(Action action) {
    if (disabled_ > 0 || !action) return;
    if (undoing_) {
        redo_.push_back(std::move(action));
        return;
    }
    undo_.push_back(std::move(action));
    if (!redoing_) redo_.clear();
}

void UndoManager::undo() {
    if (undo_.empty() || undoing_ || redoing_) return;
    Action a = std::move(undo_.back());
    undo_.pop_back();
    undoing_ = true;
    a();
    undoing_ = false;
}

void UndoManager::redo() {
    if (redo_.empty() || undoing_ || redoing_) return;
    Action a = std::move(redo_.back());
    redo_.pop_back();
    redoing_ = true;
    a();
    redoing_ = false;
}

void UndoManager::removeAllActions() {
    undo_.clear();
    redo_.clear();
}

} // namespace ns
