#pragma once
// Array controllers: the objects of a to-many relationship (or any list)
// as a table shows them, with a selection, adding and removing.
//
// The content comes from a binding, "contentSet" or "contentArray", to a
// key path of a model object whose value is an ObjectList (such as a
// Snap Area's "belongsToApps"), or is set from code. Adding and removing
// write the whole new list back through that binding, which is how the
// model object learns of the change (the relationship is set again).
//
// Keys for bindings and observers: "arrangedObjects" and "content" (the
// objects, an ObjectList), "selectionIndexes" (an IndexSet),
// "selectionIndex" (an integer, -1 for none), "selectedObjects" (an
// ObjectList), "canAdd" and "canRemove". Each change posts the keys it
// changed, so that bound table columns reload.
//
// Objects are told apart by isSameObject (ObjectValue.h): model objects by
// identity, values by equality.

#include "platform/appkit/Bindable.h"
#include "platform/appkit/KeyValueObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace ns {

inline constexpr std::string_view kContentSetBinding = "contentSet";
inline constexpr std::string_view kContentArrayBinding = "contentArray";

class ArrayController : public KeyValueObject, public Bindable {
public:
    ArrayController();
    ~ArrayController() override;

    // ------------------------------------------------------------- content
    const ObjectList& content() const { return content_; }
    // Replaces the content without writing it through the binding.
    void setContent(ObjectList content);
    // The content as a table shows it (in the content's order).
    const ObjectList& arrangedObjects() const { return content_; }

    // Adds at the end, writes the content through the binding and, when
    // selectsInsertedObjects (the default), selects the new object.
    void addObject(const ObjectValue& object);
    void insertObject_atArrangedObjectIndex(const ObjectValue& object, std::int64_t index);
    // Nothing when the object is not in the content.
    void removeObject(const ObjectValue& object);
    void removeObjectAtArrangedObjectIndex(std::int64_t index);

    // What add makes: a new object for the content; with none set, add does
    // nothing (with a log line).
    using ObjectFactory = std::function<ObjectValue()>;
    void setObjectFactory(ObjectFactory factory) { factory_ = std::move(factory); }
    ObjectValue newObject() const;

    // The buttons' actions: add a new object, remove the selected ones.
    void add(const void* sender = nullptr);
    void remove(const void* sender = nullptr);
    bool canAdd() const { return true; }
    bool canRemove() const { return !selection_.empty(); }

    // ----------------------------------------------------------- selection
    // The first selected index; -1 for none.
    std::int64_t selectionIndex() const { return selection_.empty() ? -1 : *selection_.begin(); }
    // False for an index out of the content (the selection is kept then);
    // -1 selects none.
    bool setSelectionIndex(std::int64_t index);
    const IndexSet& selectionIndexes() const { return selection_; }
    // Indexes out of the content are left out.
    void setSelectionIndexes(const IndexSet& indexes);
    ObjectList selectedObjects() const;
    bool selectsInsertedObjects() const { return selectsInserted_; }
    void setSelectsInsertedObjects(bool on) { selectsInserted_ = on; }
    // A content that is not empty keeps something selected: the first
    // object when new content comes, the one now at the removed place (or
    // the last) after a removal. On by default.
    bool avoidsEmptySelection() const { return avoidsEmpty_; }
    void setAvoidsEmptySelection(bool on) { avoidsEmpty_ = on; }

    // ------------------------------------------------------ key-value coding
    ObjectValue valueForKey(std::string_view key) const override;
    void setValue_forKey(const ObjectValue& value, std::string_view key) override;

protected:
    void applyBoundValue(std::string_view binding, const ObjectValue& value) override;
    bool isTwoWayBinding(std::string_view binding) const override;

private:
    // The content changed by the user: through the binding, then to the observers.
    void contentEdited();
    void contentChanged();
    void selectionChanged();
    std::int64_t indexOf(const ObjectValue& object) const;

    ObjectList content_;
    IndexSet selection_;
    ObjectFactory factory_;
    bool selectsInserted_ = true;
    bool avoidsEmpty_ = true;
};

} // namespace ns
