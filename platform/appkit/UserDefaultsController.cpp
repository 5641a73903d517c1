/*
 * Presents the standard user defaults as an observable object, which the shared controller hands
 * out under the key "values". Reads and writes go straight to the defaults. Observers hear of a
 * write through the defaults' change notification, not from the setter. To tell which keys
 * changed, the object compares the defaults with the last value it saw for each key set or
 * observed through it.
 */
#include "platform/appkit/UserDefaultsController.h"

#include "platform/foundation/ProcessState.h"

#include "platform/appkit/ColorObject.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <optional>

namespace ns {

namespace {

// The settings keys as an object. It follows the defaults' change
// notification and tells observers of the keys whose value it changed.
class DefaultsValues final : public KeyValueObject {
public:
    DefaultsValues() {
        token_ = NotificationCenter::defaultCenter().addObserver(
            std::string(UserDefaults::kDidChangeNotification), nullptr, [this](const Notification&) { changed(); });
    }
    ~DefaultsValues() override { NotificationCenter::defaultCenter().removeObserver(token_); }

    ObjectValue valueForKey(std::string_view key) const override {
        return objectFromValue(UserDefaults::standard().objectForKey(key));
    }

    void setValue_forKey(const ObjectValue& value, std::string_view key) override {
        // Must come before the write, or changed() would have no earlier value to compare with.
        remember(key);
        if (isNil(value)) {
            UserDefaults::standard().removeObjectForKey(key);
            return;
        }
        if (const auto plain = valueFromObject(value)) {
            UserDefaults::standard().setObject_forKey(*plain, key);
            return;
        }
        if (const auto* color = colorFromObject(value)) {
            // A colour is kept as its keyed archive, as the framework does.
            UserDefaults::standard().setObject_forKey(Value(color->archivedData()), key);
            return;
        }
        log("User defaults cannot hold the value given for \"" + std::string(key) + "\"");
    }

protected:
    void keyWillBeObserved(std::string_view key) override { remember(key); }

private:
    // Only the first call for a key records a value; later ones keep the baseline that changed()
    // maintains.
    void remember(std::string_view key) {
        auto it = seen_.find(key);
        if (it == seen_.end()) seen_.emplace(std::string(key), UserDefaults::standard().objectForKey(key));
    }

    // Works in two passes so that an observer that sets or observes keys finds seen_ fully updated
    // and not in mid-iteration. A watched key going from 1 to 2 is reported once; writing 2 again
    // reports nothing.
    void changed() {
        std::vector<std::string> changedKeys;
        for (auto& [key, last] : seen_) {
            auto now = UserDefaults::standard().objectForKey(key);
            if (now != last) {
                last = std::move(now);
                changedKeys.push_back(key);
            }
        }
        for (const auto& key : changedKeys) didChangeValueForKey(key);
    }

    ObserverToken token_;
    std::map<std::string, std::optional<Value>, std::less<>> seen_;
};

struct SharedController {
    std::unique_ptr<UserDefaultsController> controller;
};

std::unique_ptr<UserDefaultsController>& instance() { return processState("AppKit").piece<SharedController>().controller; }

} // namespace

UserDefaultsController::UserDefaultsController() : values_(std::make_shared<DefaultsValues>()) {}

UserDefaultsController::~UserDefaultsController() = default;

UserDefaultsController& UserDefaultsController::shared() {
    auto& controller = instance();
    if (!controller) controller = std::make_unique<UserDefaultsController>();
    return *controller;
}

ObjectValue UserDefaultsController::valueForKey(std::string_view key) const {
    if (key == "values") return ObjectValue(values_);
    return {};
}

} // namespace ns
