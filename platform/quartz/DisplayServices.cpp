/*
 * Answers display queries from the backend's current description, caching nothing between calls.
 * The per-display queries go through find(), and an unknown id gives false, zero or none, not an
 * error. Failure is reported by the list calls alone, when the backend has no list to give.
 */
#include "platform/quartz/DisplayServices.h"

#include "platform/quartz/Backend.h"

namespace cg {

namespace {

std::optional<DisplayDescription> find(DirectDisplayID id) { return backend().display(id); }

// A display that does not say is taken at a common density, 110 points to
// the inch.
constexpr double kMillimetresPerPoint = 25.4 / 110;

} // namespace

DisplayList getActiveDisplayList(std::uint32_t maxDisplays) {
    const auto displays = backend().activeDisplays();
    if (!displays) return {Error::failure, {}};
    DisplayList list;
    for (DirectDisplayID id : *displays) {
        // Tested before adding, so a limit of 0 gives an empty list with success; the main display
        // comes first and so survives any larger limit.
        if (list.displays.size() >= maxDisplays) break;
        list.displays.push_back(id);
    }
    return list;
}

// Online and active displays are not told apart here.
DisplayList getOnlineDisplayList(std::uint32_t maxDisplays) { return getActiveDisplayList(maxDisplays); }

DirectDisplayID mainDisplayID() { return backend().mainDisplay().value_or(kNullDirectDisplay); }

bool displayIsActive(DirectDisplayID id) { return find(id).has_value(); }
bool displayIsMain(DirectDisplayID id) { return find(id) && find(id)->main; }
bool displayIsBuiltin(DirectDisplayID id) { return find(id) && find(id)->builtIn; }
std::uint32_t displayVendorNumber(DirectDisplayID id) { return find(id) ? find(id)->vendor : 0; }
std::uint32_t displayModelNumber(DirectDisplayID id) { return find(id) ? find(id)->model : 0; }
std::uint32_t displaySerialNumber(DirectDisplayID id) { return find(id) ? find(id)->serial : 0; }
std::uint32_t displayUnitNumber(DirectDisplayID id) { return find(id) ? find(id)->unit : 0; }
ns::Rect displayBounds(DirectDisplayID id) { return find(id) ? find(id)->bounds : ns::Rect{}; }

std::size_t displayPixelsHigh(DirectDisplayID id) {
    // The cast drops a fraction: a height of 900.5 gives 900.
    return find(id) ? static_cast<std::size_t>(find(id)->bounds.height()) : 0;
}

std::size_t displayPixelsWide(DirectDisplayID id) {
    return find(id) ? static_cast<std::size_t>(find(id)->bounds.width()) : 0;
}

ns::Size displayScreenSize(DirectDisplayID id) {
    const auto d = find(id);
    if (!d) return {};
    if (d->physicalSize) return *d->physicalSize;
    // Estimated from the bounds: 1100 points wide gives 1100 * 25.4 / 110 = 254 mm, ten inches.
    return {d->bounds.width() * kMillimetresPerPoint, d->bounds.height() * kMillimetresPerPoint};
}

std::optional<std::string> displayCreateUUIDFromDisplayID(DirectDisplayID id) {
    const auto d = find(id);
    if (!d) return std::nullopt;
    return d->uuid;
}

} // namespace cg
