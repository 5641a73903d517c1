#include "platform/quartz/DisplayServices.h"

#include "platform/sim/Desktop.h"

namespace cg {

namespace {

const sim::Display* find(DirectDisplayID id) { return sim::Desktop::current().display(id); }

// A display that does not say is taken at a common density, 110 points to
// the inch.
constexpr double kMillimetresPerPoint = 25.4 / 110;

} // namespace

DisplayList getActiveDisplayList(std::uint32_t maxDisplays) {
    const sim::Desktop& d = sim::Desktop::current();
    if (d.displayListFails()) return {Error::failure, {}};
    DisplayList list;
    for (const sim::Display* display : d.displays()) {
        if (list.displays.size() >= maxDisplays) break;
        list.displays.push_back(display->id);
    }
    return list;
}

DisplayList getOnlineDisplayList(std::uint32_t maxDisplays) { return getActiveDisplayList(maxDisplays); }

DirectDisplayID mainDisplayID() {
    const sim::Display* p = sim::Desktop::current().primaryDisplay();
    return p ? p->id : kNullDirectDisplay;
}

bool displayIsActive(DirectDisplayID id) { return find(id) != nullptr; }
bool displayIsMain(DirectDisplayID id) { return find(id) && find(id)->main; }
bool displayIsBuiltin(DirectDisplayID id) { return find(id) && find(id)->builtIn; }
std::uint32_t displayVendorNumber(DirectDisplayID id) { return find(id) ? find(id)->vendor : 0; }
std::uint32_t displayModelNumber(DirectDisplayID id) { return find(id) ? find(id)->model : 0; }
std::uint32_t displaySerialNumber(DirectDisplayID id) { return find(id) ? find(id)->serial : 0; }
std::uint32_t displayUnitNumber(DirectDisplayID id) { return find(id) ? find(id)->unitNumber : 0; }
ns::Rect displayBounds(DirectDisplayID id) { return find(id) ? find(id)->frame : ns::Rect{}; }

std::size_t displayPixelsHigh(DirectDisplayID id) {
    return find(id) ? static_cast<std::size_t>(find(id)->frame.height()) : 0;
}

std::size_t displayPixelsWide(DirectDisplayID id) {
    return find(id) ? static_cast<std::size_t>(find(id)->frame.width()) : 0;
}

ns::Size displayScreenSize(DirectDisplayID id) {
    const sim::Display* d = find(id);
    if (!d) return {};
    if (d->physicalSize) return *d->physicalSize;
    return {d->frame.width() * kMillimetresPerPoint, d->frame.height() * kMillimetresPerPoint};
}

std::optional<std::string> displayCreateUUIDFromDisplayID(DirectDisplayID id) {
    const sim::Display* d = find(id);
    if (!d) return std::nullopt;
    return d->uuid;
}

} // namespace cg
