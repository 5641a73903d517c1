/*
 * Turns a dictionary of settings into a window frame in two steps: customMoveSettingsFrom reads
 * the keys into a plain struct, and customMoveFrame computes the frame from it. The second step
 * sizes the window first, then places it, then stretches it to the area's edges, and each stage
 * reads what the previous one left in the result. Coordinates grow rightwards and downwards, so
 * maxY is the bottom edge. Nothing is kept between calls.
 */
#include "engine/CustomMoveFrame.h"

namespace engine {

namespace {

int integerOf(const ns::Dictionary& d, const char* key, int fallback = 0) {
    const auto it = d.find(key);
    return it == d.end() ? fallback : static_cast<int>(it->second.integerValue());
}

double realOf(const ns::Dictionary& d, const char* key) {
    const auto it = d.find(key);
    return it == d.end() ? 0 : it->second.doubleValue();
}

bool boolOf(const ns::Dictionary& d, const char* key) {
    const auto it = d.find(key);
    return it != d.end() && it->second.boolValue();
}

// asString gives a null pointer for a value that is not text, so that case ends up as an empty
// string, just like a missing key.
std::string textOf(const ns::Dictionary& d, const char* key) {
    const auto it = d.find(key);
    const std::string* s = it == d.end() ? nullptr : it->second.asString();
    return s ? *s : std::string();
}

// Percentages are whole numbers out of 100: 50 of a 1920-wide area gives 960. Fill returns the
// current length because the final one depends on the origin, which is not known until the window
// is placed.
double sizeFor(int mode, double current, double areaLength, double relative, double absolute, double add) {
    switch (mode) {
    case kCustomSizeAbsolute: return absolute;
    case kCustomSizeAdd: return current + add;
    case kCustomSizeFill: return current;
    default: return areaLength * relative / 100;
    }
}

// Takes the raw integer from the settings, so values outside the enum, such as the current
// position and pointer choices, simply match no anchor.
bool isRight(int anchor) {
    return anchor == static_cast<int>(CustomMoveAnchor::TopRight) ||
           anchor == static_cast<int>(CustomMoveAnchor::BottomRight);
}
bool isBottom(int anchor) {
    return anchor == static_cast<int>(CustomMoveAnchor::BottomLeft) ||
           anchor == static_cast<int>(CustomMoveAnchor::BottomRight);
}
bool isCentre(int anchor) { return anchor == static_cast<int>(CustomMoveAnchor::Centre); }

} // namespace

CustomMoveSettings customMoveSettingsFrom(const ns::Dictionary& d) {
    CustomMoveSettings s;
    s.window = integerOf(d, "MVLActiveOrHoveredWindow");
    s.titleToMatch = textOf(d, "MVLTitleToMatch");
    s.screensToMove = integerOf(d, "MVLScreensToMove");
    s.specificScreenFrame = textOf(d, "MVLSpecificScreenFrame");
    s.direction = integerOf(d, "MVLDirectionToMove");
    s.originDisplay = integerOf(d, "MVLOriginDisplay");
    s.useVisibleFrame = boolOf(d, "MVLUseVisibleFrame");
    s.careForStageManager = boolOf(d, "MVLCareForStageManager");
    // These switches are read as integers and compared with 0, so any nonzero value turns them on.
    s.changeX = integerOf(d, "MVLChangeXOrigin") != 0;
    s.changeY = integerOf(d, "MVLChangeYOrigin") != 0;
    s.xInPercent = integerOf(d, "MVLChangeXOriginRelative") != 0;
    s.yInPercent = integerOf(d, "MVLChangeYOriginRelative") != 0;
    s.newXRelative = realOf(d, "MVLNewXRelative");
    s.newXAbsolute = realOf(d, "MVLNewXAbsolute");
    s.newYRelative = realOf(d, "MVLNewYRelative");
    s.newYAbsolute = realOf(d, "MVLNewYAbsolute");
    s.originToUse = integerOf(d, "MVLOriginToUse");
    s.screenOrigin = integerOf(d, "MVLScreenOrigin");
    s.changeWidth = integerOf(d, "MVLChangeWindowWidth") != 0;
    s.changeHeight = integerOf(d, "MVLChangeWindowHeight") != 0;
    // Despite the key's name this is a mode, not a switch. A missing key reads as 0, which selects
    // the absolute size.
    s.widthMode = integerOf(d, "MVLChangeWidthRelative");
    s.heightMode = integerOf(d, "MVLChangeHeightRelative");
    s.newWidthRelative = realOf(d, "MVLNewWindowWidthRelative");
    s.newWidthAbsolute = realOf(d, "MVLNewWindowWidthAbsolute");
    s.newHeightRelative = realOf(d, "MVLNewWindowHeightRelative");
    s.newHeightAbsolute = realOf(d, "MVLNewWindowHeightAbsolute");
    s.addToWidth = realOf(d, "MVLAddToWidth");
    s.addToHeight = realOf(d, "MVLAddToHeight");
    s.fillRight = boolOf(d, "MVLFillRight");
    s.fillLeft = boolOf(d, "MVLFillLeft");
    s.fillBottom = boolOf(d, "MVLFillBottom");
    s.fillTop = boolOf(d, "MVLFillTop");
    return s;
}

ns::Rect customMoveFrame(const CustomMoveSettings& s, const ns::Rect& window, const ns::Rect& sourceArea,
                         const ns::Rect& area, ns::Point pointer) {
    ns::Rect r = window;
    if (s.changeWidth)
        r.size.width = sizeFor(s.widthMode, window.width(), area.width(), s.newWidthRelative, s.newWidthAbsolute,
                               s.addToWidth);
    if (s.changeHeight)
        r.size.height = sizeFor(s.heightMode, window.height(), area.height(), s.newHeightRelative,
                                s.newHeightAbsolute, s.addToHeight);

    // Applies only when neither axis is switched. With one switch on, the other coordinate keeps
    // its current global value, even on another screen.
    if (!s.changeX && !s.changeY) {
        // Kept in the same relative place of the new area.
        if (sourceArea.width() > 0 && sourceArea != area)
            r.origin.x = area.minX() + (window.minX() - sourceArea.minX()) * area.width() / sourceArea.width();
        // Distances are scaled by the ratio of the areas. With a source at 0 of height 1000 and a
        // target at 200 of height 500, a window top at 400 lands at 200 + 400 * 500 / 1000 = 400.
        // The length check prevents a division by zero.
        if (sourceArea.height() > 0 && sourceArea != area)
            r.origin.y = area.minY() + (window.minY() - sourceArea.minY()) * area.height() / sourceArea.height();
    }

    // The area's point, the sign of an offset from it, and which point of
    // the window goes there.
    auto place = [&](bool horizontal) {
        const bool inPercent = horizontal ? s.xInPercent : s.yInPercent;
        const double areaLength = horizontal ? area.width() : area.height();
        const double offset = inPercent ? areaLength * (horizontal ? s.newXRelative : s.newYRelative) / 100
                                        : (horizontal ? s.newXAbsolute : s.newYAbsolute);
        const double areaMin = horizontal ? area.minX() : area.minY();
        // Right and bottom points flip the sign so that a positive offset leads into the area.
        // With an area from 0 to 1920, an offset of 20 from the right and a 600-wide window held
        // by its right edge, x is 1920 - 20 - 600 = 1300.
        const bool far = horizontal ? isRight(s.screenOrigin) : isBottom(s.screenOrigin);
        double anchor = 0;
        double sign = 1;
        if (s.screenOrigin == kCustomMoveFromCurrentPosition) anchor = horizontal ? window.minX() : window.minY();
        else if (s.screenOrigin == kCustomMoveFromPointer) anchor = horizontal ? pointer.x : pointer.y;
        else if (isCentre(s.screenOrigin)) anchor = areaMin + areaLength / 2;
        else if (far) anchor = areaMin + areaLength, sign = -1;
        else anchor = areaMin;
        // Uses the new length, not the window's old one, so right, bottom and centre alignment
        // hold after a resize. This is why the size must be settled before place runs.
        const double length = horizontal ? r.width() : r.height();
        const bool windowFar = horizontal ? isRight(s.originToUse) : isBottom(s.originToUse);
        const double windowPoint = isCentre(s.originToUse) ? length / 2 : windowFar ? length : 0;
        return anchor + sign * offset - windowPoint;
    };
    if (s.changeX) r.origin.x = place(true);
    if (s.changeY) r.origin.y = place(false);

    // Order matters: the left fill adds the gap before moving the origin over it. In an area from
    // 0 to 1920, a window at 500 first becomes 1420 wide, then 1420 + 500 = 1920 at x 0. With the
    // left fill alone the right edge stays where it was.
    if (s.widthMode == kCustomSizeFill && s.changeWidth) {
        if (s.fillRight) r.size.width = area.maxX() - r.minX();
        if (s.fillLeft) {
            r.size.width += r.minX() - area.minX();
            r.origin.x = area.minX();
        }
    }
    // The same steps vertically: the bottom fill sets the height from the placed top edge, then
    // the top fill extends it upwards and keeps the bottom edge.
    if (s.heightMode == kCustomSizeFill && s.changeHeight) {
        if (s.fillBottom) r.size.height = area.maxY() - r.minY();
        if (s.fillTop) {
            r.size.height += r.minY() - area.minY();
            r.origin.y = area.minY();
        }
    }
    return r;
}

} // namespace engine
