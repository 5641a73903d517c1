// The shortcut store ("registeredHotkeys") as a settings file may hold it:
// registering it registers only what the store holds, and unregistering
// and registering again gives exactly the same registrations.

#include "fuzz/FuzzCheck.h"
#include "platform/appkit/Application.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/Desktop.h"
#include "shell/input/PTHotKey.h"
#include "shell/input/PTHotKeyCenter.h"
#include "shell/input/QLNHotKeyRegistrator.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using Registration = std::tuple<std::int64_t, std::uint64_t, int>;

// Reads what the shared centre holds as (key code, modifiers, action) tuples. They are sorted, so
// two readings compare equal whatever order the centre lists its hot keys in.
std::vector<Registration> registrations() {
    std::vector<Registration> out;
    for (const auto& h : PTHotKeyCenter::sharedCenter().allHotKeys())
        out.emplace_back(h->keyCombo().keyCode(), h->keyCombo().modifiers(), h->keyCombo().actionID());
    std::sort(out.begin(), out.end());
    return out;
}


} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    static const bool desktop = [] {
        auto desk = std::make_unique<sim::Desktop>();
        sim::DisplaySpec d;
        d.id = 1;
        d.frame = {0, 0, 1440, 900};
        desk->addDisplay(d);
        sim::Desktop::install(std::move(desk));
        return true;
    }();
    (void)desktop;
    const auto store = ns::valueFromXML(fuzz::text(data, size));
    if (!store) return 0;
    // Each input runs in a program of its own, which starts without hot keys
    // and takes its registrations with it.
    const ns::Application program(sim::Desktop::current().backends());
    // In the registration, so that nothing is written to disk.
    ns::UserDefaults::standard().registerDefaults({{"registeredHotkeys", *store}});

    QLNHotKeyRegistrator registrator;
    const auto first = registrations();
    const ns::Dictionary* entries = store->asDictionary();
    FUZZ_CHECK(first.empty() || entries, "a store that is no dictionary registers nothing");
    FUZZ_CHECK(registrator.registeredHotKeys.empty() || registrator.registeredHotKeys == *entries,
               "the registrator's view is the store or empty");
    // Every registration comes from an entry of the store ("2" and "02"
    // both name action 2).
    for (const Registration& r : first) {
        const bool stored = std::any_of(entries->begin(), entries->end(), [&r](const auto& e) {
            const ns::Value* code = e.second.find("keyCode");
            const ns::Value* mods = e.second.find("modifiers");
            return ns::Value(e.first).integerValue() == std::get<2>(r) && code &&
                   code->integerValue() == std::get<0>(r) &&
                   (mods ? static_cast<std::uint64_t>(mods->integerValue()) : 0) == std::get<1>(r);
        });
        FUZZ_CHECK(stored, "action " + std::to_string(std::get<2>(r)) + " is in the store with its combination");
    }

    registrator.unregisterAll();
    FUZZ_CHECK(registrator.registeredHotKeys.empty(), "nothing registered after unregisterAll");
    registrator.registerAll();
    FUZZ_CHECK(registrations() == first, "registering again gives the same registrations");
    return 0;
}
