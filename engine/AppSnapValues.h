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
    double topLeftSnapSize = 0.5;     // top left quarter (11)
    double topRightSnapSize = 0.5;    // top right quarter (12)
    double bottomLeftSnapSize = 0.5;  // bottom left quarter (13)
    double bottomRightSnapSize = 0.5; // bottom right quarter (14)
    ns::Rect topSnapSize{};
    // The record's sizes above are its own; without it they are the even
    // halves whatever the record holds.
    bool specificSnapsUsed = false;
    // Smallest size the application accepts; zero when it has none. The
    // size request uses it to decide whether a corrective resize can help.
    ns::Size minSize{};
};
