/*
 * Builds the starting values as an ordered list of pairs and folds the list into one dictionary.
 * The start-up archives the two preview colours first and hands their bytes to the table builder;
 * the shorter call does both steps and fills the same keys. The Snap Area colours and the minimum
 * sizes are converted ahead of the list, which takes them in as finished values. Nothing here
 * touches the settings, so the result has no effect until a caller registers it.
 */
#include "shell/QLNRegisteredDefaults.h"

#include "snapareas/RGBStringAdditions.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The 32-bit integers of the table. The platform's numbers carry their width
// but every reader converts them, so they are stored as integers like the
// 64-bit ones.
ns::Value int32(std::int32_t v) { return ns::Value(static_cast<std::int64_t>(v)); }
// The table passes its bools, floats and doubles directly, while whole numbers go through a helper
// that fixes their width first.
ns::Value integer(std::int64_t v) { return ns::Value(v); }

} // namespace

// Gives the colour object and not its archive; the archiving is left to the caller, as the
// start-up and dictionary() do it.
ns::ColorObject QLNRegisteredDefaults::previewBorderColor() { return ns::ColorObject::whiteColor(); }

ns::ColorObject QLNRegisteredDefaults::previewBackgroundColor() {
    // The opacity comes last: at 0.38 what lies below the preview still shows through by 62
    // percent.
    return ns::ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38);
}

// The archives go into the table as they are, the border under "previewWindowBorderColor" and the
// fill under "previewWindowBackgroundColor". Both parameters have the same type, so the compiler
// would not notice if a caller swapped them.
ns::Dictionary QLNRegisteredDefaults::dictionaryWithArchivedColors(const ns::Data& previewBorderColorData,
                                                                   const ns::Data& previewBackgroundColorData) {
    // Maps an application's bundle identifier to a size in string form. It is one value under
    // "minSizeDict": once the user's settings hold that key, theirs replaces this dictionary as a
    // whole and the entries are not merged.
    ns::Dictionary minSizes;
    minSizes["com.apple.appstore"] = ns::Value(ns::stringFromSize({1000, 471}));

    // This black is opaque, while the two colours below carry an opacity of 0.22 and 0.41.
    const std::string snapAreaBorder = RGBStringAdditions::stringFromColor(ns::ColorObject::blackColor());
    const std::string snapAreaHighlight =
        RGBStringAdditions::stringFromColor(ns::ColorObject::calibratedRGB(0.294, 0.401, 0.566, 0.22));
    const std::string snapAreaBackground =
        RGBStringAdditions::stringFromColor(ns::ColorObject::calibratedRGB(0.444, 0.743, 0.863, 0.41));

    // The pairs in their order; "roundCorners" and "QLNDisableSnapAreas" are
    // given twice with the same value, and the later pair wins.
    const std::vector<std::pair<const char*, ns::Value>> pairs = {
        {"padding", 0.0f},
        {"leftMaxWidth", 0.5f},
        {"rightMaxWidth", 0.5f},
        {"leftCornersMaxWidth", 0.5f},
        {"rightCornersMaxWidth", 0.5f},
        {"snapBack", true},
        {"QLNCornerRoundness", 35.0f},
        {"IsQuillane", true},
        {"cornerArea", 30.0f},
        {"previewAnimated", true},
        {"previewAnimationDuration", 0.26f},
        {"previewBorderWidth", 7.0f},
        {"roundCorners", true},
        {"snapTop", true},
        {"snapRight", true},
        {"snapLeft", true},
        {"snapTopLeft", true},
        {"snapTopRight", true},
        {"snapBottomLeft", true},
        {"snapBottomRight", true},
        {"roundCorners", true},
        {"showMenubarIcon", true},
        {"previewWindowBorderColor", previewBorderColorData},
        {"previewWindowBackgroundColor", previewBackgroundColorData},
        {"yellowButton", integer(-10)},
        {"redButton", integer(-10)},
        {"greenButton", integer(-10)},
        {"yellowButtonOther", integer(-10)},
        {"redButtonOther", integer(-10)},
        {"greenButtonOther", integer(-10)},
        {"QLNDelay", 0.1f},
        {"QLNDelayEnabled", false},
        {"QLNTitlebarDoubleclick", integer(-10)},
        {"max_m", true},
        {"left_m", true},
        {"right_m", true},
        {"bottom_m", true},
        {"top_m", true},
        {"bottomleft_m", true},
        {"bottomright_m", true},
        {"topright_m", true},
        {"topleft_m", true},
        {"center_m", true},
        {"centernext_m", true},
        {"next_m", true},
        {"QLNDuplicateMenubarMenu", true},
        {"QLNGapAboveDock", 3.0f},
        {"QLNTopMissionControlTreshold", 2.0f},
        {"QLNPreventTopMissionControl", true},
        {"QLNLeftHalfBlock", true},
        {"QLNRightHalfBlock", true},
        {"QLNWindowGrabPosY", int32(10)},
        {"QLNWindowGrabPosX", int32(67)},
        {"QLNDisableEnhancementCheck", false},
        {"QLNSnapAreaDefaultInvisible", false},
        {"QLNSnapAreaDefaultBorderWidth", 2.0f},
        {"QLNSnapAreaDefaultCornerRadius", 15.0f},
        {"QLNSnapAreaDefaultAnimationDuration", 0.3f},
        {"QLNSnapAreaDefaultPictoDistanceFromLeft", 0.1f},
        {"QLNSnapAreaDefaultPictoDistanceFromBottom", 0.1f},
        {"QLNSnapAreaDefaultPictoSize", 0.7f},
        {"QLNSnapAreaDefaultBorderColor", snapAreaBorder},
        {"QLNSnapAreaDefaultShowPictogram", false},
        {"QLNSnapAreaDefaultDashedBorder", false},
        {"QLNSnapAreaDefaultHighlightColor", snapAreaHighlight},
        {"QLNSnapAreaDefaultBackgroundColor", snapAreaBackground},
        {"QLNDisableSnapAreas", false},
        {"QLNDisableSnapAreas", false},
        {"QLNDontShowSnapAreasWhileModMoving", integer(0)},
        {"leftwithout_m", true},
        {"rightwithout_m", true},
        {"maxnext_m", true},
        {"leftthird_m", true},
        {"rightthird_m", true},
        {"middlethird_m", true},
        {"oldsize_m", true},
        {"cycle_lrm", true},
        {"lefttwothird_m", true},
        {"righttwothird_m", true},
        {"float_on_top_m", true},
        {"MVLStageManagerLeaveGap", true},
        {"MVLStageManagerLeftGapAbsolute", false},
        {"MVLStageManagerLeaveGapEvenIfHiding", false},
        {"MVLStageManagerLeftGap", int32(0)},
        {"MVLStageManagerLeftGapPercentage", 0.1},
        {"MVLStageManagerIncrease", true},
        {"MVLStageManagerSnappingIncreaseAbsolute", false},
        {"MVLStageManagerLeftSnappingAreaIncrease", int32(0)},
        {"MVLStageManagerLeftSnappingAreaIncreasePercentage", 0.125},
        {"MVLStageManagerIncreaseEvenIfHiding", true},
        {"MVLStageManagerHighlightGap", true},
        {"MVLStageManagerSnapOnlyAtEdge", true},
        {"doubleclickTitlebarRestore", true},
        {"minSizeDict", minSizes},
    };

    ns::Dictionary out;
    // With insert the first of two equal keys would stay; insert_or_assign lets the later one win.
    // A new value for a doubled key must therefore go into its later pair: "roundCorners" true in
    // the first and false in the second would come out as false.
    for (const auto& [key, value] : pairs) out.insert_or_assign(key, value);
    return out;
}

// Archives both colours anew at each call, so a caller that already holds the archives should use
// the other builder.
ns::Dictionary QLNRegisteredDefaults::dictionary() {
    return dictionaryWithArchivedColors(previewBorderColor().archivedData(), previewBackgroundColor().archivedData());
}
