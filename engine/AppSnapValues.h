#pragma once
// What the frame arithmetic takes from the frontmost application's
// settings record, with the values a record gets when an application is
// seen for the first time. The handler copies them out of the current
// QLNApp for each action, so the arithmetic never holds the record itself.

#include "platform/foundation/Geometry.h"

struct AppSnapValues {
    // Width fractions of the screen's base rectangle.
    double leftSnapSize = 0.5;      // left half (2, 3)
    double rightSnapSize = 0.5;     // right half (4, 5)
    double topLeftSnapSize = 0.5;   // left quarters (11, 13)
    double topRightSnapSize = 0.5;  // right quarters (12, 14)
    // Stored with the record and carried along; no frame uses them.
    double bottomLeftSnapSize = 0.5;
    double bottomRightSnapSize = 0.5;
    ns::Rect topSnapSize{};
    bool specificSnapsUsed = false;
    // Smallest size the application accepts; zero when it has none. The
    // size request uses it to decide whether a corrective resize can help.
    ns::Size minSize{};
};
