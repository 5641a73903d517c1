#pragma once
// A desktop, a fresh home folder and an application delegate that owns the
// Snap Area store, not launched: the store opens on first use, as it does in
// the program. The delegate can be made to fail moving a store aside (or to
// leave it in place too), and a
// new delegate stands for the program launched again with the same home.

#include "shell/QuillaneAppDelegate.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <filesystem>
#include <memory>
#include <string>

namespace cd {
class ManagedObjectContext;
}

namespace test {

class StoreAppDelegate : public QuillaneAppDelegate {
public:
    bool failMoves = false;
    // A move that leaves the file in its place as well, as when the store
    // is written again at once: the retry still meets it.
    bool copyOnMove = false;

protected:
    bool moveItemAtPath_toPath(const std::string& from, const std::string& to, std::string* error) override {
        if (failMoves) {
            if (error) *error = "Operation not permitted";
            return false;
        }
        if (copyOnMove) {
            std::error_code ec;
            return std::filesystem::copy_file(from, to, ec);
        }
        return QuillaneAppDelegate::moveItemAtPath_toPath(from, to, error);
    }
};

class SnapAreaStoreFixture : public SimDesktopFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The delegate of a new process on the same home: the store is read
    // again from its file.
    StoreAppDelegate& relaunch();
    cd::ManagedObjectContext& context();

    std::filesystem::path folder() const;
    std::filesystem::path storeFile() const { return folder() / "storedata"; }
    // Names of the files in the store's folder, sorted.
    std::vector<std::string> folderContents() const;

    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<StoreAppDelegate> delegate;
};

} // namespace test
