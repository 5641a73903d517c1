/*
 * Holds a list of objects and a set of selected indexes, and keeps the two in step through every
 * edit. Edits from code or buttons go through contentEdited, which writes the new list to the
 * bindings before telling observers; content that arrives by a binding or setContent only tells
 * observers. Both members are updated before anything is announced, because listeners may read
 * them back. The index set stays within the content at all times, and selectedObjects relies on
 * that.
 */
#include "platform/appkit/ArrayController.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace ns {

ArrayController::ArrayController() = default;

ArrayController::~ArrayController() { unbindAll(); }

// ------------------------------------------------------------------ content

void ArrayController::setContent(ObjectList content) {
    content_ = std::move(content);
    // The selection is carried over by index, not by object: with 2 and 5 selected, new content of
    // three objects keeps only 2. Index 0 steps in when nothing survives and empty selections are
    // avoided.
    IndexSet kept;
    for (std::int64_t i : selection_)
        if (i < static_cast<std::int64_t>(content_.size())) kept.insert(i);
    if (kept.empty() && avoidsEmpty_ && !content_.empty()) kept.insert(0);
    selection_ = std::move(kept);
    contentChanged();
    selectionChanged();
}

// Linear search that answers the first match, so removeObject takes out only the first of several
// equal values.
std::int64_t ArrayController::indexOf(const ObjectValue& object) const {
    for (std::size_t i = 0; i < content_.size(); ++i)
        if (isSameObject(content_[i], object)) return static_cast<std::int64_t>(i);
    return -1;
}

void ArrayController::addObject(const ObjectValue& object) {
    insertObject_atArrangedObjectIndex(object, static_cast<std::int64_t>(content_.size()));
}

void ArrayController::insertObject_atArrangedObjectIndex(const ObjectValue& object, std::int64_t index) {
    // An index outside the list is clamped, not refused: in a list of three, 9 inserts at 3 and -4
    // at 0.
    const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(content_.size())));
    content_.insert(content_.begin() + static_cast<std::ptrdiff_t>(at), object);
    IndexSet moved;
    // Objects at or after the insertion point move up by one, and their selection follows: {1, 3}
    // becomes {1, 4} after an insertion at 2.
    for (std::int64_t i : selection_) moved.insert(i >= static_cast<std::int64_t>(at) ? i + 1 : i);
    if (selectsInserted_) moved = {static_cast<std::int64_t>(at)};
    selection_ = std::move(moved);
    contentEdited();
    selectionChanged();
}

void ArrayController::removeObject(const ObjectValue& object) {
    const std::int64_t i = indexOf(object);
    if (i >= 0) removeObjectAtArrangedObjectIndex(i);
}

void ArrayController::removeObjectAtArrangedObjectIndex(std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(content_.size())) return;
    content_.erase(content_.begin() + static_cast<std::ptrdiff_t>(index));
    // The removed index drops out and higher ones move down by one: removing 2 turns {1, 2, 4}
    // into {1, 3}.
    IndexSet moved;
    for (std::int64_t i : selection_) {
        if (i < index) moved.insert(i);
        else if (i > index) moved.insert(i - 1);
    }
    // The size is already the reduced one here. Removing index 2, the sole selection in a list of
    // three, leaves two objects, so min(2, 1) selects index 1.
    if (moved.empty() && avoidsEmpty_ && !content_.empty())
        moved.insert(std::min<std::int64_t>(index, static_cast<std::int64_t>(content_.size()) - 1));
    selection_ = std::move(moved);
    contentEdited();
    selectionChanged();
}

ObjectValue ArrayController::newObject() const { return factory_ ? factory_() : ObjectValue{}; }

void ArrayController::add(const void*) {
    // Tested before newObject, which answers an empty value without a factory; that value would
    // otherwise be added to the content.
    if (!factory_) {
        log("Array controller: add: there is no way to make a new object; nothing added");
        return;
    }
    addObject(newObject());
}

void ArrayController::remove(const void*) {
    // Highest first, so that the lower indexes stay valid.
    const IndexSet selected = selection_;
    // The walk uses a copy because each removal rewrites selection_, and may select a neighbour
    // that must stay. Each removal also writes the bindings and notifies on its own, so removing
    // three objects sends three updates.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) removeObjectAtArrangedObjectIndex(*it);
}

void ArrayController::contentEdited() {
    // One snapshot goes out under both binding names, so they receive the same list even if a
    // listener changes content_ in between.
    const ObjectValue list(content_);
    pushBoundValue(kContentSetBinding, list);
    pushBoundValue(kContentArrayBinding, list);
    contentChanged();
}

void ArrayController::contentChanged() {
    didChangeValueForKey("content");
    didChangeValueForKey("arrangedObjects");
    didChangeValueForKey("canRemove");
}

// ---------------------------------------------------------------- selection

bool ArrayController::setSelectionIndex(std::int64_t index) {
    // Handled ahead of the range check, which would refuse -1 like any other negative index.
    if (index == -1) {
        setSelectionIndexes({});
        return true;
    }
    if (index < 0 || index >= static_cast<std::int64_t>(content_.size())) return false;
    setSelectionIndexes({index});
    return true;
}

void ArrayController::setSelectionIndexes(const IndexSet& indexes) {
    IndexSet kept;
    for (std::int64_t i : indexes)
        if (i >= 0 && i < static_cast<std::int64_t>(content_.size())) kept.insert(i);
    // An unchanged selection posts nothing, which stops an observer that sets the same selection
    // back from looping.
    if (kept == selection_) return;
    selection_ = std::move(kept);
    selectionChanged();
}

ObjectList ArrayController::selectedObjects() const {
    ObjectList out;
    for (std::int64_t i : selection_) out.push_back(content_[static_cast<std::size_t>(i)]);
    return out;
}

void ArrayController::selectionChanged() {
    didChangeValueForKey("selectionIndexes");
    didChangeValueForKey("selectionIndex");
    didChangeValueForKey("selectedObjects");
    didChangeValueForKey("canRemove");
}

// ---------------------------------------------------------- key-value coding

ObjectValue ArrayController::valueForKey(std::string_view key) const {
    if (key == "arrangedObjects" || key == "content") return ObjectValue(content_);
    if (key == "selectionIndexes") return ObjectValue(selection_);
    if (key == "selectionIndex") return ObjectValue(Value(selectionIndex()));
    if (key == "selectedObjects") return ObjectValue(selectedObjects());
    if (key == "canAdd") return ObjectValue(Value(canAdd()));
    if (key == "canRemove") return ObjectValue(Value(canRemove()));
    return KeyValueObject::valueForKey(key);
}

void ArrayController::setValue_forKey(const ObjectValue& value, std::string_view key) {
    if (key == "selectionIndexes") {
        // A value that is not an index set clears the selection.
        const IndexSet* set = indexSetFromObject(value);
        setSelectionIndexes(set ? *set : IndexSet{});
    } else if (key == "selectionIndex") {
        // Nil clears the selection, while an index out of range is refused and leaves it as it
        // was.
        setSelectionIndex(isNil(value) ? -1 : integerValueOf(value));
    } else if (key == "content") {
        const ObjectList* list = listFromObject(value);
        setContent(list ? *list : ObjectList{});
    } else {
        KeyValueObject::setValue_forKey(value, key);
    }
}

// ----------------------------------------------------------------- bindings

bool ArrayController::isTwoWayBinding(std::string_view binding) const {
    return binding == kContentSetBinding || binding == kContentArrayBinding || Bindable::isTwoWayBinding(binding);
}

void ArrayController::applyBoundValue(std::string_view binding, const ObjectValue& value) {
    if (binding != kContentSetBinding && binding != kContentArrayBinding) return;
    const ObjectList* list = listFromObject(value);
    // Goes through setContent so that a list received from the binding is not pushed back to it. A
    // value that is not a list empties the content.
    setContent(list ? *list : ObjectList{});
}

} // namespace ns
