#pragma once
// A remembered display. Only display recognition writes it.

#include "snapareas/MVLBaseEntity.h"
#include "platform/coredata/FetchRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLNDragPoint;

class QLNCDisplay : public MVLBaseEntity {
public:
    static constexpr const char* kEntityName = "QLNCDisplay";
    static cd::FetchRequest fetchRequest() { return cd::FetchRequest::fetchRequestWithEntityName(kEntityName); }

    // The display id at the last match.
    std::optional<std::int64_t> displayID() const { return integerForKey("displayID"); }
    void setDisplayID(std::optional<std::int64_t> value) { setInteger(value, "displayID"); }
    std::optional<std::int64_t> vendor() const { return integerForKey("vendor"); }
    void setVendor(std::optional<std::int64_t> value) { setInteger(value, "vendor"); }
    std::optional<std::int64_t> model() const { return integerForKey("model"); }
    void setModel(std::optional<std::int64_t> value) { setInteger(value, "model"); }
    // Decimal text.
    std::optional<std::string> serialNumber() const { return stringForKey("serialNumber"); }
    void setSerialNumber(const std::optional<std::string>& value) { setString(value, "serialNumber"); }
    // Size text of the screen frame, points.
    std::optional<std::string> resolution() const { return stringForKey("resolution"); }
    void setResolution(const std::optional<std::string>& value) { setString(value, "resolution"); }
    // Rectangle text, global, origin at the bottom left of the primary display.
    std::optional<std::string> screenFrame() const { return stringForKey("screenFrame"); }
    void setScreenFrame(const std::optional<std::string>& value) { setString(value, "screenFrame"); }
    // Size text, millimetres.
    std::optional<std::string> screenSize() const { return stringForKey("screenSize"); }
    void setScreenSize(const std::optional<std::string>& value) { setString(value, "screenSize"); }
    std::optional<bool> builtIn() const { return boolForKey("builtIn"); }
    void setBuiltIn(std::optional<bool> value) { setBool(value, "builtIn"); }
    std::optional<bool> mainDisplay() const { return boolForKey("mainDisplay"); }
    void setMainDisplay(std::optional<bool> value) { setBool(value, "mainDisplay"); }
    std::optional<std::string> displayName() const { return stringForKey("displayName"); }
    void setDisplayName(const std::optional<std::string>& value) { setString(value, "displayName"); }
    std::optional<std::string> displayUUID() const { return stringForKey("displayUUID"); }
    void setDisplayUUID(const std::optional<std::string>& value) { setString(value, "displayUUID"); }

    // The Snap Areas shown on this display.
    std::vector<std::shared_ptr<QLNDragPoint>> displayedDragPoints() const;
    void addDisplayedDragPointsObject(const std::shared_ptr<QLNDragPoint>& area);
    // The Snap Areas whose target rectangle lies on this display.
    std::vector<std::shared_ptr<QLNDragPoint>> snappedDragPoints() const;
    void addSnappedDragPointsObject(const std::shared_ptr<QLNDragPoint>& area);
};
