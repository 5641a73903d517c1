// Display recognition: the connected displays, each matched to the display
// record it had before (or a new one), and one controller per display.

#include "snapareas/QLNDragPointCenter.h"

#include "platform/appkit/Screen.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/quartz/DisplayServices.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "snapareas/QLNSnapAreaHost.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kDisplayListFailure = "Error while getting available displays";
// A nearer stored origin than this does not count when picking.
constexpr float kFarthestPick = 100000000.0f;

// Throws instead of returning null, so callers use the reference unchecked. In recognizeDisplays
// the exception leads to the screen fallback, and in fallBackToScreens it leaves the screen
// without a record.
cd::ManagedObjectContext& storeContext() {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    cd::ManagedObjectContext* context = host ? host->managedObjectContext() : nullptr;
    if (!context) throw ns::Exception(ns::Exception::kInternalInconsistency, "The Snap Area store is not available");
    return *context;
}

// Answers true when there is no host. On false, describeDisplay leaves displayName unset, and
// matching then skips its name stage.
bool runningOn_10_15() {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    return !host || host->runningOn_10_15();
}

// The store's query texts come from the display; they are matched as they
// stand, never as patterns.
ns::Value literal(std::string_view text) { return ns::Value(cd::Predicate::escapedForLike(text)); }

// A format that does not parse is logged and gives an empty list, which the matching stages read
// as "no record found". A mistake in a query text can therefore end in a newly inserted record
// instead of an error.
std::vector<std::shared_ptr<QLNCDisplay>> fetchDisplays(cd::ManagedObjectContext& context, const std::string& format,
                                                        const std::vector<ns::Value>& arguments) {
    cd::FetchRequest request = QLNCDisplay::fetchRequest();
    std::string error;
    request.predicate = cd::Predicate::predicateWithFormat(format, arguments, &error);
    if (!request.predicate) {
        ns::log(error);
        return {};
    }
    return context.fetch<QLNCDisplay>(request);
}

ns::Rect storedFrame(const QLNCDisplay& record) { return ns::rectFromString(record.screenFrame().value_or("")); }

// The stored frame lies on the display's row or column, less than a
// display's width (or height) away.
bool passesFrameRule(const QLNCDisplay& record, const ns::Rect& f) {
    // For a 1440 by 900 display at (0, 0), a record stored at (1435, 0) passes, because 1435 <=
    // 1440 - 5, and one at (1436, 0) fails. One at (100, 100) fails as well, since it shares
    // neither coordinate.
    const ns::Rect s = storedFrame(record);
    const bool lined = s.origin.y == f.origin.y || s.origin.x == f.origin.x;
    return lined && std::abs(s.origin.y - f.origin.y) <= f.size.height - 5 &&
           std::abs(s.origin.x - f.origin.x) <= f.size.width - 5;
}

// Of several records of one UUID or name: the one at exactly this frame,
// else the one whose origin is nearest; the whole list when none counts.
std::vector<std::shared_ptr<QLNCDisplay>> pick(const std::vector<std::shared_ptr<QLNCDisplay>>& records,
                                               const ns::Rect& f) {
    // With fewer than two records there is nothing to choose, so a single one is returned however
    // far away its stored frame lies.
    if (records.size() < 2) return records;
    for (const auto& r : records)
        if (storedFrame(*r) == f) return {r};
    std::shared_ptr<QLNCDisplay> nearest;
    float best = kFarthestPick;
    for (const auto& r : records) {
        const ns::Rect s = storedFrame(*r);
        const float dx = static_cast<float>(s.origin.x - f.origin.x);
        const float dy = static_cast<float>(s.origin.y - f.origin.y);
        const float distance = std::sqrt(dx * dx + dy * dy);
        // The comparison is strict, so the first of two equally near records stays. For a display
        // at (0, 0), records at (300, 400) and (0, 600) lie 500 and 600 away, and the first is
        // taken.
        if (distance < best) {
            best = distance;
            nearest = r;
        }
    }
    // The caller narrows a list of several by the frame rule and merges what is left and
    // unclaimed.
    if (!nearest) return records;
    return {nearest};
}

// The UUIDs of the displays connected now.
std::vector<std::string> connectedUUIDs() {
    std::vector<std::string> uuids;
    for (const ns::Screen& screen : ns::Screen::screens())
        if (auto uuid = cg::displayCreateUUIDFromDisplayID(screen.displayID())) uuids.push_back(*uuid);
    return uuids;
}

// A record that remembers another connected display by its UUID is that
// display's: a display that only resembles it (same name, model or place)
// must not take it and its Snap Areas.
void dropRecordsOfOtherDisplays(std::vector<std::shared_ptr<QLNCDisplay>>& records, const QLNDisplay& d,
                                const std::vector<std::string>& connected) {
    // A record stays when it has no UUID, when the UUID is this display's own, or when it belongs
    // to a display that is not connected now. In the last case the display may inherit that
    // record.
    std::erase_if(records, [&](const auto& r) {
        const std::optional<std::string> uuid = r->displayUUID();
        if (!uuid || uuid->empty() || uuid == d.displayUUID) return false;
        return std::find(connected.begin(), connected.end(), *uuid) != connected.end();
    });
}

// The same query as the first matching stage at level 0, without choosing or changing a record, so
// it can be asked for each display before the pass claims anything.
std::vector<std::shared_ptr<QLNCDisplay>> fetchByUUID(cd::ManagedObjectContext& context, const QLNDisplay& d) {
    if (!d.displayUUID) return {};
    return fetchDisplays(context, "displayUUID LIKE %@ AND resolution like %@",
                         {literal(*d.displayUUID), literal(ns::stringFromSize(d.resolution))});
}

// UUID, resolution, frame and name come from the screen with this id; without such a screen they
// keep their defaults. The resolution is the size of the screen's frame, so it is in points and
// not in pixels.
std::shared_ptr<QLNDisplay> describeDisplay(cg::DirectDisplayID id) {
    auto d = std::make_shared<QLNDisplay>();
    d->displayID = id;
    d->vendorID = cg::displayVendorNumber(id);
    d->modelNumber = cg::displayModelNumber(id);
    d->screenSize = cg::displayScreenSize(id);
    d->isMain = cg::displayIsMain(id);
    d->isBuiltIn = cg::displayIsBuiltin(id);
    d->unitNumber = cg::displayUnitNumber(id);
    d->serialNumber = cg::displaySerialNumber(id);
    for (const ns::Screen& screen : ns::Screen::screens()) {
        if (screen.displayID() != id) continue;
        d->displayUUID = cg::displayCreateUUIDFromDisplayID(screen.displayID());
        d->resolution = screen.frame().size;
        d->screenFrame = screen.frame();
        if (runningOn_10_15()) d->displayName = screen.localizedName();
        break;
    }
    return d;
}

} // namespace

// One pass describes the displays, orders them, matches each to a record and makes its controller.
// A later display can change the record of an earlier one, so claimed_ and mergedInto_ track what
// the pass has done so far. Any std::exception ends the pass and hands over to the fallback.
void QLNDragPointCenter::recognizeDisplays() {
    claimed_.clear();
    mergedInto_.clear();
    try {
        currentlyConnectedDisplays.clear();
        // This first list serves only for its length; the second call asks for that many entries,
        // and its result is the one used from here on.
        const cg::DisplayList counted = cg::getActiveDisplayList(std::numeric_limits<std::uint32_t>::max());
        if (counted.error != cg::Error::success) throw ns::Exception(ns::Exception::kGeneric, kDisplayListFailure);
        const cg::DisplayList list = cg::getActiveDisplayList(static_cast<std::uint32_t>(counted.displays.size()));
        if (list.error != cg::Error::success) {
            ns::log("Could not get active display list (" + std::to_string(static_cast<int>(list.error)) + ")\n");
            throw ns::Exception(ns::Exception::kGeneric, kDisplayListFailure);
        }
        // With the setting on, the rematch below is skipped, and two displays that match one
        // record then share it.
        const bool exactCheck = !ns::UserDefaults::standard().boolForKey(kDisableExactDisplayCheckKey);
        // Displays that their UUID and resolution recognise take their
        // records first, so that no display matched by a looser stage takes
        // the record of one that is connected as well.
        std::vector<std::shared_ptr<QLNDisplay>> displays;
        for (const cg::DirectDisplayID id : list.displays) displays.push_back(describeDisplay(id));
        cd::ManagedObjectContext& context = storeContext();
        // The partition is stable, so both groups keep the system's order. If only the third of
        // displays 1, 2 and 3 is recognised, the order becomes 3, 1, 2.
        std::stable_partition(displays.begin(), displays.end(),
                              [&](const auto& d) { return !fetchByUUID(context, *d).empty(); });
        std::vector<std::shared_ptr<QLNDragPointWindowController>> pass;
        for (const auto& display : displays) {
            const cg::DirectDisplayID id = display->displayID.value_or(0);
            auto controller = std::make_shared<QLNDragPointWindowController>(display);
            controller->setDisplayID(id);
            auto record = findCoreDataDisplayForDisplay(*display);
            // The record already belongs to an earlier display of this pass. Level 1 also asks for
            // the model; if that result is claimed too, level 2 goes by the stored frame, which
            // tells identical displays apart by their place. A level at which no stage finds a
            // record inserts a new one.
            if (exactCheck && isClaimed(record)) {
                auto again = findCoreDataDisplayForDisplay_exactMatch(*display, 1);
                if (isClaimed(again)) {
                    record = findCoreDataDisplayForDisplay_exactMatch(*display, 2);
                    // If an earlier display holds even the level 2 match, this display takes the
                    // record and the earlier one is matched again by its own frame.
                    for (auto& earlier : pass) {
                        if (earlier->coreDataDisplay() != record) continue;
                        // Its own record does not stand in its way.
                        auto mine = std::find(claimed_.begin(), claimed_.end(), record);
                        if (mine != claimed_.end()) claimed_.erase(mine);
                        auto rematched = findCoreDataDisplayForDisplay_exactMatch(*earlier->correspondingDisplay(), 2);
                        earlier->setCoreDataDisplay(rematched);
                        claimed_.push_back(rematched);
                    }
                } else {
                    record = again;
                }
            }
            claimed_.push_back(record);
            controller->setCoreDataDisplay(record);
            dragPointWCs.push_back(controller);
            pass.push_back(controller);
            // Done before the next display is matched, so that the comparisons with earlier
            // controllers do not meet a deleted record.
            replaceMergedRecords();
        }
        // The controllers go in the order the system lists the displays.
        std::vector<std::shared_ptr<QLNDragPointWindowController>> listed;
        for (const cg::DirectDisplayID id : list.displays)
            for (const auto& c : dragPointWCs)
                if (c->displayID() == id) listed.push_back(c);
        // The reordering would lose a controller whose id is not listed. When the counts differ,
        // the order of matching stays.
        if (listed.size() == dragPointWCs.size()) dragPointWCs = std::move(listed);
    } catch (const std::exception&) {
        // Controllers made before the exception stay; the fallback skips their screens.
        fallBackToScreens();
    }
    // The keys of mergedInto_ are plain addresses, so an entry left over could be mistaken for a
    // new record at the same address in a later pass.
    claimed_.clear();
    mergedInto_.clear();
}

// Null counts as unclaimed. Records are compared by pointer, so this relies on repeated fetches
// giving the same object for the same record.
bool QLNDragPointCenter::isClaimed(const std::shared_ptr<QLNCDisplay>& record) const {
    return record && std::find(claimed_.begin(), claimed_.end(), record) != claimed_.end();
}

// A controller never keeps a record that a merge deleted: it takes the
// record that took over its Snap Areas.
void QLNDragPointCenter::replaceMergedRecords() {
    auto survivor = [&](std::shared_ptr<QLNCDisplay> r) {
        // Merges can chain: when B went into A and A later into C, B leads to C in two hops. The
        // limit of 64 ends the walk even if the links form a circle. A deleted record without an
        // entry gives null.
        for (int hops = 0; r && r->isDeleted() && hops < 64; ++hops) {
            const auto it = mergedInto_.find(r.get());
            r = it == mergedInto_.end() ? nullptr : it->second;
        }
        return r && r->isDeleted() ? nullptr : r;
    };
    for (auto& c : dragPointWCs)
        if (c->coreDataDisplay() && c->coreDataDisplay()->isDeleted()) c->setCoreDataDisplay(survivor(c->coreDataDisplay()));
    for (auto& r : currentlyConnectedDisplays)
        if (r && r->isDeleted()) r = survivor(r);
    // Records without a survivor were set to null above, and readers of the list should not meet
    // them.
    std::erase(currentlyConnectedDisplays, nullptr);
}

// Gives each screen that has no controller yet one of its own, so a failed pass still leaves every
// screen covered, if need be without a record.
void QLNDragPointCenter::fallBackToScreens() {
    bool first = true;
    for (const ns::Screen& screen : ns::Screen::screens()) {
        auto display = std::make_shared<QLNDisplay>();
        display->displayID = screen.displayID();
        const bool known = std::any_of(dragPointWCs.begin(), dragPointWCs.end(), [&](const auto& c) {
            return c->correspondingDisplay() && c->correspondingDisplay()->displayID == display->displayID;
        });
        if (known) continue;
        display->resolution = screen.frame().size;
        display->screenFrame = screen.frame();
        display->isMain = first;
        first = false;
        auto controller = std::make_shared<QLNDragPointWindowController>(display);
        controller->setCorrespondingDisplay(display);
        controller->setDisplayID(display->displayID);
        std::shared_ptr<QLNCDisplay> record;
        try {
            record = findCoreDataDisplayForDisplay(*display);
        } catch (const std::exception&) {
            // Without a store the screen goes without Snap Areas.
        }
        controller->setCoreDataDisplay(record);
        dragPointWCs.push_back(controller);
    }
}

std::shared_ptr<QLNCDisplay> QLNDragPointCenter::findCoreDataDisplayForDisplay(const QLNDisplay& display) {
    return findCoreDataDisplayForDisplay_exactMatch(display, 0);
}

// Tries the stages from the strongest identity to the weakest and stops at the first that finds a
// record: UUID, name, serial number, vendor with model, then the frame alone. The level affects
// the first three. Level 0 asks for the identity and the resolution, level 1 adds the model, and
// level 2 asks for the model and the exact stored frame in place of the resolution.
std::shared_ptr<QLNCDisplay> QLNDragPointCenter::findCoreDataDisplayForDisplay_exactMatch(const QLNDisplay& d,
                                                                                         std::int64_t level) {
    std::lock_guard<std::recursive_mutex> lock(matchLock_);
    cd::ManagedObjectContext& context = storeContext();
    const std::string resolution = ns::stringFromSize(d.resolution);
    const std::string frame = ns::stringFromRect(d.screenFrame);
    const ns::Value model(d.modelNumber);

    // The levels tell apart two displays of one name (or one UUID, which
    // identical displays may share) as they do for the serial number.
    auto identityQuery = [&](const char* key, const std::string& text) {
        const std::string k(key);
        if (level == 1)
            return fetchDisplays(context, k + " LIKE %@ AND model = %ld AND resolution LIKE %@",
                                 {literal(text), model, literal(resolution)});
        if (level == 2)
            return fetchDisplays(context, k + " LIKE %@ AND model = %ld AND screenFrame LIKE %@",
                                 {literal(text), model, literal(frame)});
        return fetchDisplays(context, k + " LIKE %@ AND resolution like %@", {literal(text), literal(resolution)});
    };
    const std::vector<std::string> connected = connectedUUIDs();
    // The UUID stage goes without this filter, since its records carry this display's own UUID and
    // would be kept anyway.
    auto resembling = [&](std::vector<std::shared_ptr<QLNCDisplay>> records) {
        dropRecordsOfOtherDisplays(records, d, connected);
        return records;
    };

    std::vector<std::shared_ptr<QLNCDisplay>> found;
    if (d.displayUUID) found = pick(identityQuery("displayUUID", *d.displayUUID), d.screenFrame);
    if (found.empty() && d.displayName)
        found = pick(resembling(identityQuery("displayName", *d.displayName)), d.screenFrame);
    if (found.empty()) {
        const std::string serial = std::to_string(d.serialNumber);
        // A serial number of three digits or fewer, such as 0 or 999, does not count as an
        // identity; 1000 is the first that is looked up.
        if (serial.size() >= 4) {
            if (level == 1)
                found = fetchDisplays(context, "serialNumber LIKE %@ AND model = %ld AND resolution LIKE %@",
                                      {literal(serial), model, literal(resolution)});
            else if (level == 2)
                found = fetchDisplays(context, "serialNumber LIKE %@ AND model = %ld AND screenFrame LIKE %@",
                                      {literal(serial), model, literal(frame)});
            else
                found = fetchDisplays(context, "serialNumber LIKE %@ AND resolution LIKE %@",
                                      {literal(serial), literal(resolution)});
            found = resembling(std::move(found));
        }
    }
    // Units of one model share vendor and model, so the stored frame must also lie close by. A
    // zero in either number skips the stage.
    if (found.empty() && d.vendorID != 0 && d.modelNumber != 0) {
        auto candidates = fetchDisplays(context, "resolution LIKE %@ AND model == %d AND vendor == %d",
                                        {literal(resolution), model, ns::Value(d.vendorID)});
        for (auto& c : resembling(std::move(candidates)))
            if (passesFrameRule(*c, d.screenFrame)) found.push_back(c);
    }
    // The last resort knows only the place and size. A different display put where an old one
    // stood can take over its record and Snap Areas this way.
    if (found.empty()) found = resembling(fetchDisplays(context, "screenFrame LIKE %@", {literal(frame)}));

    if (found.empty()) {
        auto record = context.insertNewObject<QLNCDisplay>(QLNCDisplay::kEntityName);
        if (!record) throw ns::Exception(ns::Exception::kInternalInconsistency, "No display record can be made");
        record->setDisplayID(d.displayID.value_or(0));
        record->setVendor(d.vendorID);
        record->setModel(d.modelNumber);
        record->setResolution(resolution);
        record->setScreenFrame(frame);
        record->setBuiltIn(d.isBuiltIn);
        record->setMainDisplay(d.isMain);
        record->setSerialNumber(std::to_string(d.serialNumber));
        record->setScreenSize(ns::stringFromSize(d.screenSize));
        record->setDisplayName(d.displayName);
        record->setDisplayUUID(d.displayUUID);
        // The save runs later on the main queue and looks up the host again, because the host or
        // its store may be gone by then.
        ns::dispatchMain([] {
            if (QLNSnapAreaHost* host = QLNSnapAreaHost::current())
                if (host->hasManagedObjectContext()) host->managedObjectContext()->save();
        });
        currentlyConnectedDisplays.push_back(record);
        return record;
    }

    // If no record passes the frame rule, the whole list stays, so found is not empty below.
    if (found.size() >= 2) {
        std::vector<std::shared_ptr<QLNCDisplay>> lined;
        for (auto& r : found)
            if (passesFrameRule(*r, d.screenFrame)) lined.push_back(r);
        if (!lined.empty()) found = std::move(lined);
    }
    // Records that displays earlier in this pass hold are not merged away.
    std::vector<std::shared_ptr<QLNCDisplay>> free;
    for (auto& r : found)
        if (!isClaimed(r)) free.push_back(r);
    std::shared_ptr<QLNCDisplay> record;
    if (free.empty()) {
        // Another display of this pass holds it: it stays as that display
        // left it, and the caller matches again more exactly.
        record = found.front();
        currentlyConnectedDisplays.push_back(record);
        return record;
    }
    // The list holds at least one record here, so the result is not null. The first unclaimed
    // record survives and takes the Snap Areas of the others.
    record = mergeDisplays(free);

    record->setDisplayID(d.displayID.value_or(0));
    // A display that reports zero leaves the stored vendor and model alone, as the vendor and
    // model stage needs them to find the record later.
    if (d.vendorID != 0) record->setVendor(d.vendorID);
    if (d.modelNumber != 0) record->setModel(d.modelNumber);
    record->setDisplayName(d.displayName);
    record->setDisplayUUID(d.displayUUID);
    record->setResolution(resolution);
    record->setScreenFrame(frame);
    record->setBuiltIn(d.isBuiltIn);
    record->setMainDisplay(d.isMain);
    context.save();
    currentlyConnectedDisplays.push_back(record);
    return record;
}

std::shared_ptr<QLNCDisplay> QLNDragPointCenter::mergeDisplays(const std::vector<std::shared_ptr<QLNCDisplay>>& displays) {
    if (displays.empty()) return nullptr;
    const auto& survivor = displays.front();
    cd::ManagedObjectContext& context = storeContext();
    for (size_t i = 1; i < displays.size(); ++i) {
        const auto& other = displays[i];
        // A record listed twice must not be merged into itself, or the survivor would be deleted.
        if (other == survivor) continue;
        for (auto& area : other->snappedDragPoints()) survivor->addSnappedDragPointsObject(area);
        for (auto& area : other->displayedDragPoints()) survivor->addDisplayedDragPointsObject(area);
        // Noted so that replaceMergedRecords can lead holders of the deleted record to the
        // survivor.
        mergedInto_[other.get()] = survivor;
        context.deleteObject(other);
    }
    if (displays.size() >= 2)
        if (QLNSnapAreaHost* host = QLNSnapAreaHost::current()) host->saveAction(nullptr);
    return survivor;
}
