#pragma once
// The frame a dictionary of move-and-resize settings gives a window, as a
// pure function over the settings read from the dictionary, the window's
// frame and the areas of its own and its target screen (all global).

#include "platform/foundation/Geometry.h"
#include "platform/foundation/PropertyList.h"

#include <string>

namespace engine {

// Which point of the window, or of the area, a position is taken from.
enum class CustomMoveAnchor { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3, Centre = 4 };
// Area points beyond the five anchors.
inline constexpr int kCustomMoveFromCurrentPosition = 5;
inline constexpr int kCustomMoveFromPointer = 6;

// Size modes of MVLChangeWidthRelative / MVLChangeHeightRelative; any other
// value is a percentage of the area.
inline constexpr int kCustomSizeAbsolute = 0;
inline constexpr int kCustomSizeFill = 2;
inline constexpr int kCustomSizeAdd = 3;

// Window choice of MVLActiveOrHoveredWindow; any other value: the window
// under the pointer.
inline constexpr int kCustomMoveFocusedWindow = 0;
inline constexpr int kCustomMoveWindowsWithTitle = 2;
// MVLScreensToMove values with a meaning of their own.
inline constexpr int kCustomMoveScreenUnderPointer = -1;
inline constexpr int kCustomMoveSpecificScreen = -2;

struct CustomMoveSettings {
    int window = 0;                  // MVLActiveOrHoveredWindow
    std::string titleToMatch;        // MVLTitleToMatch
    int screensToMove = 0;           // MVLScreensToMove
    std::string specificScreenFrame; // MVLSpecificScreenFrame
    int direction = 0;               // MVLDirectionToMove
    int originDisplay = 0;           // MVLOriginDisplay
    bool useVisibleFrame = false;    // MVLUseVisibleFrame
    bool careForStageManager = false; // MVLCareForStageManager

    bool changeX = false, changeY = false;      // MVLChangeXOrigin, MVLChangeYOrigin
    bool xInPercent = false, yInPercent = false; // MVLChangeXOriginRelative, MVLChangeYOriginRelative
    double newXRelative = 0, newXAbsolute = 0;   // MVLNewXRelative, MVLNewXAbsolute
    double newYRelative = 0, newYAbsolute = 0;   // MVLNewYRelative, MVLNewYAbsolute
    int originToUse = 0;                         // MVLOriginToUse
    int screenOrigin = 0;                        // MVLScreenOrigin

    bool changeWidth = false, changeHeight = false; // MVLChangeWindowWidth, MVLChangeWindowHeight
    int widthMode = 0, heightMode = 0;              // MVLChangeWidthRelative, MVLChangeHeightRelative
    double newWidthRelative = 0, newWidthAbsolute = 0;   // MVLNewWindowWidthRelative / Absolute
    double newHeightRelative = 0, newHeightAbsolute = 0; // MVLNewWindowHeightRelative / Absolute
    double addToWidth = 0, addToHeight = 0;              // MVLAddToWidth, MVLAddToHeight

    bool fillRight = false, fillLeft = false, fillBottom = false, fillTop = false; // MVLFill...
};

// Reads the keys with the value types they are given in: integers and
// switches by their integer value, floats, bools, texts; a missing key or a
// value of another kind leaves the default.
CustomMoveSettings customMoveSettingsFrom(const ns::Dictionary& dictionary);

// Width and height first, then x and y, then the fill switches. A position
// offset is measured from the chosen point of the area into the area
// (rightwards from a left point, leftwards from a right one, downwards from
// a top point, upwards from a bottom one; from the centre, the current
// position and the pointer rightwards and downwards). Without a position
// switch the window keeps its relative place when it changes area.
ns::Rect customMoveFrame(const CustomMoveSettings& s, const ns::Rect& window, const ns::Rect& sourceArea,
                         const ns::Rect& targetArea, ns::Point pointer);

} // namespace engine
