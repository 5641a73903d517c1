#pragma once
// One Snap Area: where it sits, where it sends a window, how it looks, and
// which windows it is offered to.

#include "snapareas/MVLBaseEntity.h"
#include "platform/coredata/FetchRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLNCDisplay;
class QLNDragPointApp;

class QLNDragPoint : public MVLBaseEntity {
public:
    static constexpr const char* kEntityName = "QLNDragPoint";
    static cd::FetchRequest fetchRequest() { return cd::FetchRequest::fetchRequestWithEntityName(kEntityName); }

    // A new UUID text given when the area is created.
    std::optional<std::string> uuid() const { return stringForKey("uuid"); }
    void setUuid(const std::optional<std::string>& value) { setString(value, "uuid"); }
    // Rectangle text, in the Snap Area window of sitsOnDisplay.
    std::optional<std::string> dragPointFrame() const { return stringForKey("dragPointFrame"); }
    void setDragPointFrame(const std::optional<std::string>& value) { setString(value, "dragPointFrame"); }
    // Rectangle text of the target, in the Snap Area window of snapsToDisplay.
    std::optional<std::string> previewFrame() const { return stringForKey("previewFrame"); }
    void setPreviewFrame(const std::optional<std::string>& value) { setString(value, "previewFrame"); }
    // Colour texts.
    std::optional<std::string> dragPointColor() const { return stringForKey("dragPointColor"); }
    void setDragPointColor(const std::optional<std::string>& value) { setString(value, "dragPointColor"); }
    std::optional<std::string> dragPointHighlightColor() const { return stringForKey("dragPointHighlightColor"); }
    void setDragPointHighlightColor(const std::optional<std::string>& value) { setString(value, "dragPointHighlightColor"); }
    std::optional<std::string> previewBorderColor() const { return stringForKey("previewBorderColor"); }
    void setPreviewBorderColor(const std::optional<std::string>& value) { setString(value, "previewBorderColor"); }
    // Points.
    std::optional<std::int64_t> previewBorderWidth() const { return integerForKey("previewBorderWidth"); }
    void setPreviewBorderWidth(std::optional<std::int64_t> value) { setInteger(value, "previewBorderWidth"); }
    std::optional<std::int64_t> roundness() const { return integerForKey("roundness"); }
    void setRoundness(std::optional<std::int64_t> value) { setInteger(value, "roundness"); }
    // Seconds.
    std::optional<float> animationDuration() const { return floatForKey("animationDuration"); }
    void setAnimationDuration(std::optional<float> value) { setFloat(value, "animationDuration"); }
    // Fractions of the area.
    std::optional<float> pictogramSize() const { return floatForKey("pictogramSize"); }
    void setPictogramSize(std::optional<float> value) { setFloat(value, "pictogramSize"); }
    std::optional<float> pictogramDistanceFromLeft() const { return floatForKey("pictogramDistanceFromLeft"); }
    void setPictogramDistanceFromLeft(std::optional<float> value) { setFloat(value, "pictogramDistanceFromLeft"); }
    std::optional<float> pictogramDistanceFromBottom() const { return floatForKey("pictogramDistanceFromBottom"); }
    void setPictogramDistanceFromBottom(std::optional<float> value) { setFloat(value, "pictogramDistanceFromBottom"); }
    std::optional<bool> showPictogram() const { return boolForKey("showPictogram"); }
    void setShowPictogram(std::optional<bool> value) { setBool(value, "showPictogram"); }
    std::optional<bool> dashedBorder() const { return boolForKey("dashedBorder"); }
    void setDashedBorder(std::optional<bool> value) { setBool(value, "dashedBorder"); }
    std::optional<bool> invisible() const { return boolForKey("invisible"); }
    void setInvisible(std::optional<bool> value) { setBool(value, "invisible"); }
    std::optional<bool> textShadow() const { return boolForKey("textShadow"); }
    void setTextShadow(std::optional<bool> value) { setBool(value, "textShadow"); }
    // Modifier keys that must be held for the area to be offered.
    std::optional<bool> needsAlt() const { return boolForKey("needsAlt"); }
    void setNeedsAlt(std::optional<bool> value) { setBool(value, "needsAlt"); }
    std::optional<bool> needsCmd() const { return boolForKey("needsCmd"); }
    void setNeedsCmd(std::optional<bool> value) { setBool(value, "needsCmd"); }
    std::optional<bool> needsCtrl() const { return boolForKey("needsCtrl"); }
    void setNeedsCtrl(std::optional<bool> value) { setBool(value, "needsCtrl"); }
    std::optional<bool> needsFn() const { return boolForKey("needsFn"); }
    void setNeedsFn(std::optional<bool> value) { setBool(value, "needsFn"); }
    std::optional<bool> needsShift() const { return boolForKey("needsShift"); }
    void setNeedsShift(std::optional<bool> value) { setBool(value, "needsShift"); }
    // Window-title filter.
    std::optional<std::string> custom1() const { return stringForKey("custom1"); }
    void setCustom1(const std::optional<std::string>& value) { setString(value, "custom1"); }
    // The predefined action: empty or "-10" for none, else a window action id's decimal text, maybe followed by a trigger name.
    std::optional<std::string> custom2() const { return stringForKey("custom2"); }
    void setCustom2(const std::optional<std::string>& value) { setString(value, "custom2"); }
    // The typed-stream archive of the label (an attributed string).
    std::optional<ns::Data> label() const { return dataForKey("label"); }
    void setLabel(const std::optional<ns::Data>& value) { setData(value, "label"); }
    // In the model; nothing reads or writes them.
    std::optional<std::string> appBundleIdentifier() const { return stringForKey("appBundleIdentifier"); }
    void setAppBundleIdentifier(const std::optional<std::string>& value) { setString(value, "appBundleIdentifier"); }
    std::optional<std::string> dragPointBorderColor() const { return stringForKey("dragPointBorderColor"); }
    void setDragPointBorderColor(const std::optional<std::string>& value) { setString(value, "dragPointBorderColor"); }
    std::optional<std::string> previewColor() const { return stringForKey("previewColor"); }
    void setPreviewColor(const std::optional<std::string>& value) { setString(value, "previewColor"); }
    std::optional<std::string> keyboardShortcut() const { return stringForKey("keyboardShortcut"); }
    void setKeyboardShortcut(const std::optional<std::string>& value) { setString(value, "keyboardShortcut"); }

    std::shared_ptr<QLNCDisplay> sitsOnDisplay() const;
    void setSitsOnDisplay(const std::shared_ptr<QLNCDisplay>& display);
    std::shared_ptr<QLNCDisplay> snapsToDisplay() const;
    void setSnapsToDisplay(const std::shared_ptr<QLNCDisplay>& display);
    // Empty: every application.
    std::vector<std::shared_ptr<QLNDragPointApp>> belongsToApps() const;
    void addBelongsToAppsObject(const std::shared_ptr<QLNDragPointApp>& app);
    void removeBelongsToAppsObject(const std::shared_ptr<QLNDragPointApp>& app);
    // In the model; nothing uses it.
    cd::ManagedObjectPtr belongsToPreset() const { return objectForKey("belongsToPreset"); }

    // A plain property, not stored; nothing uses it.
    std::string importID;
};
