/*
 * Ties a store-owning delegate to a temporary home and to the base fixture's program. A relaunch
 * replaces the delegate and the program but keeps the home, so what the new delegate finds is what
 * reached the disk.
 */
#include "tests/support/SnapAreaStoreFixture.h"

#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <stdexcept>

namespace test {

namespace {

// The flags a launch on macOS 14 computes; the store needs no more of the
// launch.
void launchedOn14(QuillaneAppDelegate& delegate) {
    delegate.osFlags.runningOn_10_15 = true;
    delegate.osFlags.runningOnCatalina = true;
}

} // namespace

void SnapAreaStoreFixture::SetUp() {
    SimDesktopFixture::SetUp();
    home = std::make_unique<TemporaryHome>();
    delegate = std::make_unique<StoreAppDelegate>();
    launchedOn14(*delegate);
}

void SnapAreaStoreFixture::TearDown() {
    // Queued work goes first, so that none of it can run after the delegate it may refer to is
    // gone.
    ns::RunLoop::main().discardPendingWork();
    delegate.reset();
    home.reset();
    SimDesktopFixture::TearDown();
}

StoreAppDelegate& SnapAreaStoreFixture::relaunch() {
    ns::RunLoop::main().discardPendingWork();
    delegate.reset();
    // The old delegate is destroyed before this, while its program still exists, and the new one
    // is made after.
    restartProgram();
    delegate = std::make_unique<StoreAppDelegate>();
    launchedOn14(*delegate);
    return *delegate;
}

cd::ManagedObjectContext& SnapAreaStoreFixture::context() {
    cd::ManagedObjectContext* c = delegate->managedObjectContext();
    if (!c) throw std::runtime_error("the store did not open");
    return *c;
}

std::filesystem::path SnapAreaStoreFixture::folder() const { return home->path() / ".local/share/Quillane"; }

std::vector<std::string> SnapAreaStoreFixture::folderContents() const {
    std::vector<std::string> names;
    // With the error code, a folder that does not exist yet gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder(), ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace test
