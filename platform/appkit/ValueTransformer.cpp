/*
 * Keeps one process-wide table of named value transformers and implements the framework's own. The
 * table is built with those already in it, the first time anything asks for it. Registering,
 * looking up and listing each take the table's mutex, while the transformations run outside it and
 * work only on their argument.
 */
#include "platform/appkit/ValueTransformer.h"

#include "platform/foundation/ProcessState.h"

#include "platform/appkit/ColorObject.h"

#include <map>
#include <mutex>

namespace ns {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<ValueTransformer>, std::less<>> byName;

    Registry() { installBuiltIns(); }

    void installBuiltIns() {
        // Filling starts from an empty map, so a call on a table in use would also drop the
        // program's own names.
        byName.clear();
        byName[std::string(kNegateBooleanTransformerName)] = std::make_shared<NegateBooleanTransformer>();
        byName[std::string(kIsNilTransformerName)] = std::make_shared<IsNilTransformer>(false);
        byName[std::string(kIsNotNilTransformerName)] = std::make_shared<IsNilTransformer>(true);
        byName[std::string(kKeyedUnarchiveFromDataTransformerName)] =
            std::make_shared<KeyedUnarchiveFromDataTransformer>();
    }
};

Registry& registry() { return processState("AppKit").piece<Registry>(); }

} // namespace

void ValueTransformer::setValueTransformer_forName(std::shared_ptr<ValueTransformer> transformer, std::string name) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (transformer) {
        r.byName[std::move(name)] = std::move(transformer);
    } else {
        // The name is still intact here, because only the other branch moves from it.
        r.byName.erase(name);
    }
}

std::shared_ptr<ValueTransformer> ValueTransformer::valueTransformerForName(std::string_view name) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.byName.find(name);
    // The caller shares ownership, so a transformer it holds outlives being replaced or
    // unregistered.
    return it == r.byName.end() ? nullptr : it->second;
}

std::vector<std::string> ValueTransformer::valueTransformerNames() {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<std::string> names;
    for (const auto& [name, t] : r.byName) names.push_back(name);
    return names;
}

ObjectValue NegateBooleanTransformer::transformedValue(const ObjectValue& value) const {
    return ObjectValue(Value(!boolValueOf(value)));
}

ObjectValue NegateBooleanTransformer::reverseTransformedValue(const ObjectValue& value) const {
    return transformedValue(value);
}

ObjectValue IsNilTransformer::transformedValue(const ObjectValue& value) const {
    // With inverted_ false, nil gives true != false, so YES; with inverted_ true, nil gives true
    // != true, so NO.
    return ObjectValue(Value(isNil(value) != inverted_));
}

ObjectValue KeyedUnarchiveFromDataTransformer::transformedValue(const ObjectValue& value) const {
    const auto v = valueFromObject(value);
    if (!v || !v->asData()) return {};
    auto color = ColorObject::unarchivedColor(*v->asData());
    // Data that holds no readable colour ends as nil, just like a value that is not data.
    if (!color) return {};
    return ObjectValue(*color);
}

ObjectValue KeyedUnarchiveFromDataTransformer::reverseTransformedValue(const ObjectValue& value) const {
    const auto* color = colorFromObject(value);
    if (!color) return {};
    return ObjectValue(Value(color->archivedData()));
}

} // namespace ns
