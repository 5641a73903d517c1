/*
 * Holds one heap-allocated entry per binding name and moves values both ways between a control and
 * its model. Binding, or a change on the key path, fetches the model's value, transforms it, puts
 * the placeholder in for nil and hands it to the subclass's applyBoundValue. A user's change goes
 * back through pushBoundValue, which reverse-transforms it and writes it to the key path. A flag
 * in the entry keeps that write from echoing into the control.
 */
#include "platform/appkit/Bindable.h"

#include "platform/foundation/Log.h"

namespace ns {

struct Bindable::Entry {
    std::string name;
    BindingInfo info;
    // Expires with the observed object. The info holds only a raw pointer, so this is checked
    // before that pointer is followed.
    std::weak_ptr<const void> objectAlive;
    std::function<ObjectValue()> read; // set for a binding that reads rather than observes
    std::unique_ptr<KeyPathObservation> observation;
    bool pushing = false;
};

Bindable::Bindable() = default;

// Defined here because Entry is incomplete in the header, and destroying the map's unique_ptrs
// needs the whole type.
Bindable::~Bindable() = default;

Bindable::Entry& Bindable::add(std::string binding, BindingInfo info) {
    unbind(binding);
    auto entry = std::make_unique<Entry>();
    entry->name = binding;
    entry->info = std::move(info);
    const BindingOptions& options = entry->info.options;
    // An unknown name is only logged and the binding is still made. transformerOf looks the name
    // up on every use, and until it is found values pass untransformed.
    if (!options.valueTransformerName.empty() && !options.valueTransformer &&
        !ValueTransformer::valueTransformerForName(options.valueTransformerName)) {
        log("Binding \"" + binding + "\" to \"" + entry->info.keyPath + "\" names the unknown value transformer \"" +
            options.valueTransformerName + "\"");
    }
    Entry& raw = *entry;
    bindings_[std::move(binding)] = std::move(entry);
    return raw;
}

void Bindable::bind(std::string binding, KeyValueObject& object, std::string keyPath, BindingOptions options) {
    Entry& entry = add(std::move(binding), BindingInfo{&object, keyPath, std::move(options)});
    entry.objectAlive = object.lifetime();
    // The callback keeps the entry's address, which stays put because the map owns entries by
    // pointer; the entry in turn owns the observation.
    Entry* raw = &entry;
    entry.observation = std::make_unique<KeyPathObservation>(object, std::move(keyPath), [this, raw] {
        if (!raw->pushing) apply(*raw);
    });
    apply(entry);
}

void Bindable::bindReading(std::string binding, std::function<ObjectValue()> read, std::string keyPath,
                           BindingOptions options) {
    Entry& entry = add(std::move(binding), BindingInfo{nullptr, std::move(keyPath), std::move(options)});
    entry.read = std::move(read);
    apply(entry);
}

void Bindable::unbind(std::string_view binding) {
    auto it = bindings_.find(binding);
    if (it != bindings_.end()) bindings_.erase(it);
}

void Bindable::unbindAll() { bindings_.clear(); }

bool Bindable::isBound(std::string_view binding) const { return bindings_.find(binding) != bindings_.end(); }

std::optional<BindingInfo> Bindable::infoForBinding(std::string_view binding) const {
    auto it = bindings_.find(binding);
    if (it == bindings_.end()) return std::nullopt;
    return it->second->info;
}

std::vector<std::string> Bindable::boundNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : bindings_) names.push_back(name);
    return names;
}

bool Bindable::isTwoWayBinding(std::string_view binding) const {
    return binding == kValueBinding || binding == kSelectedIndexBinding || binding == kSelectedTagBinding ||
           binding == kSelectedValueBinding;
}

std::shared_ptr<ValueTransformer> Bindable::transformerOf(const Entry& entry) const {
    if (entry.info.options.valueTransformer) return entry.info.options.valueTransformer;
    if (entry.info.options.valueTransformerName.empty()) return nullptr;
    return ValueTransformer::valueTransformerForName(entry.info.options.valueTransformerName);
}

// Nullopt means the observed object is gone and the control keeps what it shows; a nil value is a
// real answer and is applied.
std::optional<ObjectValue> Bindable::modelValue(const Entry& entry) const {
    ObjectValue value;
    if (entry.read) {
        value = entry.read();
    } else {
        if (entry.objectAlive.expired()) return std::nullopt;
        value = entry.info.observedObject->valueForKeyPath(entry.info.keyPath);
    }
    if (auto transformer = transformerOf(entry)) value = transformer->transformedValue(value);
    // Tested after the transformer, so a nil that the transformer produces is replaced as well.
    if (isNil(value) && entry.info.options.nullPlaceholder.has_value()) value = entry.info.options.nullPlaceholder;
    return value;
}

void Bindable::apply(Entry& entry) {
    if (auto value = modelValue(entry)) applyBoundValue(entry.name, *value);
}

ObjectValue Bindable::boundValue(std::string_view binding) const {
    auto it = bindings_.find(binding);
    if (it == bindings_.end()) return {};
    return modelValue(*it->second).value_or(ObjectValue{});
}

void Bindable::pushBoundValue(std::string_view binding, const ObjectValue& value) {
    auto it = bindings_.find(binding);
    if (it == bindings_.end() || !isTwoWayBinding(binding)) return;
    Entry& entry = *it->second;
    // A binding that only reads has no model to write.
    if (entry.read || entry.objectAlive.expired()) return;
    ObjectValue out = value;
    if (auto transformer = transformerOf(entry)) {
        if (!transformer->allowsReverseTransformation()) {
            log("Binding \"" + entry.name + "\" to \"" + entry.info.keyPath +
                "\": its value transformer cannot reverse; the model keeps its value");
            return;
        }
        out = transformer->reverseTransformedValue(out);
    }
    // The write can fire this entry's own observation before it returns; the flag stops the
    // control from being set again in the middle of the user's change.
    entry.pushing = true;
    entry.info.observedObject->setValue_forKeyPath(out, entry.info.keyPath);
    // The model's observers may have unbound or rebound it meanwhile.
    auto after = bindings_.find(binding);
    // The entry may be destroyed by now, so its address is compared first and the flag is cleared
    // only if the map still holds that same entry.
    if (after != bindings_.end() && after->second.get() == &entry) entry.pushing = false;
}

void Bindable::refreshBindings() {
    // applyBoundValue must not unbind or rebind in here: erasing the entry being visited would
    // invalidate the loop's iterator.
    for (auto& [name, entry] : bindings_) apply(*entry);
}

} // namespace ns
