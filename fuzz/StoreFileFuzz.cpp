// The Snap Area store file: it opens or answers an error, never both or
// neither; what opens, written out again, opens to the same file text.

#include "fuzz/FuzzCheck.h"
#include "platform/coredata/PersistentStore.h"
#include "snapareas/QLNDataModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    static const auto model = QLNDataModel::makeModel();
    const cd::StoreOptions options{true, true};
    ns::Error error;
    auto store = cd::PersistentStore::fromBytes(*model, fuzz::text(data, size), "storedata", options, &error);
    if (!store) {
        FUZZ_CHECK(!error.localizedDescription.empty(), "a store that does not open says why");
        return 0;
    }
    const std::string once = store->serialize(*model, store->loadedObjects());
    auto again = cd::PersistentStore::fromBytes(*model, once, "storedata", options, &error);
    FUZZ_CHECK(again, "a store written back opens: " + error.localizedFailureReason);
    FUZZ_CHECK(again->identifier() == store->identifier(), "with its identifier");
    FUZZ_CHECK(again->serialize(*model, again->loadedObjects()) == once, "and writes as itself");
    return 0;
}
