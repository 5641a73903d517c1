#pragma once
// The shared user-defaults controller: what controls bind to for a
// settings key. Its key "values" is an object whose keys are the settings
// keys, so a control bound to "values.QLNShowMenuIcon" shows the setting
// and writes it when the user changes the control.
//
// A change of the defaults, made anywhere in the process, reaches every
// observer of a key whose value it changed (registered defaults count:
// the value observed is what the defaults read, through every domain).
// Writing nil removes the key from the application's domain.

#include "platform/appkit/KeyValueObject.h"
#include "platform/foundation/NotificationCenter.h"

#include <map>
#include <memory>
#include <string>

namespace ns {

class UserDefaultsController final : public KeyValueObject {
public:
    static UserDefaultsController& shared();

    // "values": the settings keys' object.
    ObjectValue valueForKey(std::string_view key) const override;
    std::shared_ptr<KeyValueObject> values() const { return values_; }

    // Writes go to the defaults at once; always on here.
    bool appliesImmediately() const { return true; }

    UserDefaultsController();
    ~UserDefaultsController() override;

private:
    std::shared_ptr<KeyValueObject> values_;
};

} // namespace ns
