#pragma once
// An application a Snap Area is limited to.

#include "snapareas/MVLBaseEntity.h"
#include "platform/coredata/FetchRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLNDragPoint;

class QLNDragPointApp : public MVLBaseEntity {
public:
    static constexpr const char* kEntityName = "QLNDragPointApp";
    static cd::FetchRequest fetchRequest() { return cd::FetchRequest::fetchRequestWithEntityName(kEntityName); }

    // The bundle's file name without its extension, "." replaced by "_".
    std::optional<std::string> name() const { return stringForKey("name"); }
    void setName(const std::optional<std::string>& value) { setString(value, "name"); }
    // The full path of the application bundle (not its bundle identifier).
    std::optional<std::string> bundleIdentifier() const { return stringForKey("bundleIdentifier"); }
    void setBundleIdentifier(const std::optional<std::string>& value) { setString(value, "bundleIdentifier"); }
    // Nothing uses these.
    std::optional<std::string> custom1() const { return stringForKey("custom1"); }
    void setCustom1(const std::optional<std::string>& value) { setString(value, "custom1"); }
    std::optional<std::string> custom2() const { return stringForKey("custom2"); }
    void setCustom2(const std::optional<std::string>& value) { setString(value, "custom2"); }
    std::optional<std::string> custom3() const { return stringForKey("custom3"); }
    void setCustom3(const std::optional<std::string>& value) { setString(value, "custom3"); }

    std::vector<std::shared_ptr<QLNDragPoint>> dragPoints() const;
};
