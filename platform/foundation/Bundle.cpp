#include "platform/foundation/Bundle.h"

#include "platform/sim/Desktop.h"

namespace ns {

namespace {

const sim::Application* ownApplication() {
    auto& desk = sim::Desktop::current();
    return desk.application(desk.ownPid());
}

} // namespace

Bundle& Bundle::mainBundle() {
    static Bundle bundle;
    return bundle;
}

std::optional<std::string> Bundle::bundleIdentifier() const {
    const sim::Application* self = ownApplication();
    return self ? self->bundleIdentifier : std::nullopt;
}

std::optional<Value> Bundle::objectForInfoDictionaryKey(std::string_view key) const {
    if (key == "CFBundleIdentifier") {
        if (auto id = bundleIdentifier()) return Value(*id);
        return std::nullopt;
    }
    if (key == "CFBundleName") {
        if (const sim::Application* self = ownApplication()) return Value(self->name);
        return std::nullopt;
    }
    if (key == "CFBundleShortVersionString") return Value(shortVersionString());
    if (key == "CFBundleVersion") return Value(bundleVersion());
    return std::nullopt;
}

std::string Bundle::shortVersionString() const { return sim::Desktop::current().bundleShortVersion(); }

std::string Bundle::bundleVersion() const { return sim::Desktop::current().bundleBuildVersion(); }

std::string Bundle::localizedStringForKey(std::string_view key) const { return std::string(key); }

} // namespace ns
