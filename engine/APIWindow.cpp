/*
 * Creates, compares, describes and archives the records of snapped windows. Encoding and decoding
 * meet only through the key strings below, so both sides must use the same ones.
 * registerForDecoding ties the class name to initWithCoder and has to run before an unarchiver can
 * build these records by that name. Decoding starts from a new record and overwrites its fields,
 * which is how absent values keep their defaults.
 */
#include "engine/APIWindow.h"

#include <cstdio>

namespace {

// These strings are part of the archive format. Renaming one makes the value in existing archives
// unreachable under the new key.
constexpr const char* kWindowNumber = "windowNumber";
constexpr const char* kOldSize = "oldSize";
constexpr const char* kNewSize = "newSize";
constexpr const char* kResizedPosition = "resizedPosition";
constexpr const char* kOldPosition = "oldPosition";
constexpr const char* kDragSnapped = "dragSnapped";
constexpr const char* kSnappedByTitlebar = "snappedByTitlebar";
constexpr const char* kLastSnapPosition = "lastSnapPosition";
constexpr const char* kSnappedViaNormalDrag = "snappedViaNormalDrag";
constexpr const char* kSnappedViaSynthDrag = "snappedViaSynthDrag";

} // namespace

// Both sizes and the last snap position stay at -1, which marks them as not set yet.
APIWindow::APIWindow(std::int64_t number) : windowNumber(number) {}

// Only the sizes and the old position are filled in; lastSnapPosition stays -1 and the snap flags
// stay false until the caller sets them.
APIWindow::APIWindow(std::int64_t number, ns::Size old, ns::Size snapped, ns::Point oldPos)
    : windowNumber(number), oldSize(old), newSize(snapped), oldPosition(oldPos) {}

std::shared_ptr<APIWindow> APIWindow::initWithWindowNumber(std::int64_t number) {
    return std::make_shared<APIWindow>(number);
}

std::shared_ptr<APIWindow> APIWindow::initWithWindowNumber_oldSize_newSize_oldPosition(std::int64_t number,
                                                                                      ns::Size old,
                                                                                      ns::Size snapped,
                                                                                      ns::Point oldPos) {
    return std::make_shared<APIWindow>(number, old, snapped, oldPos);
}

// The old size and the positions are ignored: two records for window 7 with new size 800 by 600
// are equal whatever their old sizes. The sizes are compared without tolerance, so a half-point
// difference makes them unequal.
bool APIWindow::isEqual(const APIWindow& other) const {
    return windowNumber == other.windowNumber && newSize == other.newSize;
}

std::string APIWindow::description() const {
    char text[256];
    // The cast matches %lli on platforms where the 64-bit integer type is long. Very large sizes
    // print hundreds of digits with %f; snprintf then cuts the text to the buffer and still
    // terminates it.
    std::snprintf(text, sizeof text, "Number :%lli OldSize: w %f h %f NewSize: w %f h%f",
                  static_cast<long long>(windowNumber), oldSize.width, oldSize.height, newSize.width,
                  newSize.height);
    return text;
}

// The element is left out, so a decoded record has none until it is set again. A new field needs a
// key here and a matching read in initWithCoder.
void APIWindow::encodeWithCoder(ns::KeyedArchiver& coder) const {
    coder.encodeInteger(windowNumber, kWindowNumber);
    coder.encodeSize(oldSize, kOldSize);
    coder.encodeSize(newSize, kNewSize);
    coder.encodePoint(resizedPosition, kResizedPosition);
    coder.encodePoint(oldPosition, kOldPosition);
    coder.encodeBool(dragSnapped, kDragSnapped);
    coder.encodeBool(snappedByTitlebar, kSnappedByTitlebar);
    coder.encodeInteger(lastSnapPosition, kLastSnapPosition);
    coder.encodeBool(snappedViaNormalDrag, kSnappedViaNormalDrag);
    coder.encodeBool(snappedViaSynthDrag, kSnappedViaSynthDrag);
}

// A key the archive lacks keeps the value of a new record, so an archive
// written by an older version cannot invent a snap that never happened
// (a last action 0 would read as a maximize, a zero old size as a size).
std::shared_ptr<APIWindow> APIWindow::initWithCoder(ns::KeyedUnarchiver& coder) {
    auto r = initWithWindowNumber(coder.decodeIntegerForKey(kWindowNumber));
    // The presence checks guard the fields whose new-record value is -1. The fields read without
    // one start at zero or false in a new record.
    if (coder.containsValueForKey(kOldSize)) r->oldSize = coder.decodeSizeForKey(kOldSize);
    if (coder.containsValueForKey(kNewSize)) r->newSize = coder.decodeSizeForKey(kNewSize);
    r->resizedPosition = coder.decodePointForKey(kResizedPosition);
    r->oldPosition = coder.decodePointForKey(kOldPosition);
    r->dragSnapped = coder.decodeBoolForKey(kDragSnapped);
    r->snappedByTitlebar = coder.decodeBoolForKey(kSnappedByTitlebar);
    if (coder.containsValueForKey(kLastSnapPosition)) r->lastSnapPosition = coder.decodeIntegerForKey(kLastSnapPosition);
    r->snappedViaNormalDrag = coder.decodeBoolForKey(kSnappedViaNormalDrag);
    r->snappedViaSynthDrag = coder.decodeBoolForKey(kSnappedViaSynthDrag);
    return r;
}

void APIWindow::registerForDecoding() {
    // Makes repeated calls harmless: a registration already in place is kept.
    if (ns::KeyedUnarchiver::isClassRegistered(kClassName)) return;
    ns::KeyedUnarchiver::registerClass(kClassName, [](ns::KeyedUnarchiver& coder) -> ns::CodingPtr {
        return initWithCoder(coder);
    });
}
