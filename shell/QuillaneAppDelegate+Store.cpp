// The Snap Area store: its folder, the version backup, opening the store
// (with the move-aside of one that fails to open), the one object context,
// and saving.

#include "shell/QuillaneAppDelegate.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/ErrorPresentation.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/coredata/ManagedObjectModel.h"
#include "platform/coredata/PersistentStoreCoordinator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDataModel.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointCenter.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A store is moved aside at most once per run of the program, and a store
// that cannot be opened is reported once per launch, not at every use.
struct StoreState {
    bool movedAside = false;
    bool errorPresented = false;
};

StoreState& storeState() { return ns::processState("shell").piece<StoreState>(); }

std::string localized(std::string_view text) { return ns::Bundle::mainBundle().localizedStringForKey(text); }

// The numeric components of a version text, in order, up to the first part
// that does not begin with a digit ("4.5.1b2" gives 4, 5, 1).
std::vector<unsigned long long> versionComponents(std::string_view text) {
    // Stays empty for a text that does not begin with a digit, which isNewerVersion then treats as
    // all zeros.
    std::vector<unsigned long long> parts;
    size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        unsigned long long n = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Once n reaches 10^12 further digits are skipped but still consumed. The largest
            // value is therefore just below 10^13, which cannot overflow, and the scan still ends
            // at the next dot.
            if (n < 1'000'000'000'000ull) n = n * 10 + static_cast<unsigned>(text[i] - '0');
            ++i;
        }
        parts.push_back(n);
        if (i >= text.size() || text[i] != '.') break;
        // Steps over the dot. If no digit follows, as in "4." or "4..5", the outer loop ends and
        // the result is just 4.
        ++i;
    }
    return parts;
}

// Creates the folder itself, not missing parents.
bool createFolder(const fs::path& folder, std::string& reason) {
    if (folder.empty()) {
        reason = "the user has no Application Support folder";
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    if (fs::create_directory(folder, ec) || fs::is_directory(folder)) return true;
    reason = ec ? ec.message() : "a file of that name is in the way";
    return false;
}

} // namespace

// Compares number by number, not as text: "4.10" is newer than "4.9" because 10 > 9. The shorter
// list is padded with zeros, so "4.5" and "4.5.0" are equal and neither is newer. An empty stored
// version becomes zeros, so a bundle version with a component above 0 is newer than it.
bool QuillaneAppDelegate::isNewerVersion(std::string_view bundleVersion, std::string_view storedVersion) {
    auto a = versionComponents(bundleVersion);
    auto b = versionComponents(storedVersion);
    const size_t n = std::max(a.size(), b.size());
    a.resize(n, 0);
    b.resize(n, 0);
    return a > b;
}

// A folder that others can write (the temporary directory) is no place for
// the store: another user could plant one there or read what is written.
// Without the user's own folder there is no store for the run.
std::string QuillaneAppDelegate::applicationSupportDirectory() {
    const auto base = ns::userApplicationSupportDirectory();
    if (!base) return {};
    return (*base / "Quillane").string();
}

std::string QuillaneAppDelegate::storeFolderForDisplay() {
    std::string folder = applicationSupportDirectory();
    if (folder.empty()) return "the Application Support folder";
    const std::string home = ns::homeDirectory().string();
    if (!home.empty() && folder.starts_with(home + "/")) folder = "~" + folder.substr(home.size());
    return folder + "/";
}

std::shared_ptr<const cd::ManagedObjectModel> QuillaneAppDelegate::managedObjectModel() {
    // A model that failed validation comes back as null and is not kept, so the next call builds
    // and checks it again.
    if (!managedObjectModel_) managedObjectModel_ = loadManagedObjectModel();
    return managedObjectModel_;
}

std::shared_ptr<const cd::ManagedObjectModel> QuillaneAppDelegate::loadManagedObjectModel() {
    auto model = QLNDataModel::makeModel();
    if (const std::string missing = model->validate(); !missing.empty()) {
        ns::log("The Snap Area model is incomplete: " + missing);
        return nullptr;
    }
    return model;
}

std::string QuillaneAppDelegate::uuid() { return ns::UUID().uuidString(); }

bool QuillaneAppDelegate::createCopyOfFileAtPath_withExtension(const std::string& path, const std::string& extension) {
    const fs::path folder = applicationSupportDirectory();
    const fs::path source = path;
    const fs::path target = folder / (source.filename().string() + extension);
    std::string reason;
    if (!createFolder(folder, reason)) {
        ns::log("Failed to create App Support directory " + folder.string() + " : " + reason);
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        ns::log("file not available");
        return false;
    }
    // A backup of that name is never replaced, and is not copied again only
    // to be thrown away.
    if (fs::exists(fs::symlink_status(target, ec))) return false;
    // Copied under a temporary name and renamed into place, so that a copy
    // cut short by a full disk never stands as the backup; the rename needs
    // nothing of the file system that a plain copy does not.
    const fs::path temp = folder / ("." + target.filename().string() + std::string(kBackupCopyTemporary.mark) + uuid());
    if (!fs::copy_file(source, temp, fs::copy_options::none, ec)) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (!ec) return true;
    fs::remove(temp, ec);
    return false;
}

// Makes one copy when the bundle version is higher than the recorded one. With "4.5" recorded and
// "4.6" running, the copy's name ends in ".oldVersionBackup4.6": it carries the version that made
// the copy, not the one that last wrote the store.
void QuillaneAppDelegate::backupOldDatabase() {
    const std::string bundleVersion = ns::Bundle::mainBundle().shortVersionString();
    auto& defaults = ns::UserDefaults::standard();
    const std::string stored = defaults.stringForKey("version").value_or("");
    if (!isNewerVersion(bundleVersion, stored)) return;
    const fs::path store = fs::path(applicationSupportDirectory()) / kStoreFileName;
    // The version is recorded only after the copy succeeded. With no store file yet, or a failed
    // copy, the old value stays and a later call tries again.
    if (createCopyOfFileAtPath_withExtension(store.string(), ".oldVersionBackup" + bundleVersion))
        defaults.setObject_forKey(ns::Value(bundleVersion), "version");
}

std::shared_ptr<cd::PersistentStoreCoordinator> QuillaneAppDelegate::persistentStoreCoordinator() {
    backupOldDatabase();
    if (persistentStoreCoordinator_) return persistentStoreCoordinator_;
    const auto model = managedObjectModel();
    if (!model) {
        ns::log("Managed object model is nil");
        return nullptr;
    }
    const fs::path folder = applicationSupportDirectory();
    std::string reason;
    if (!createFolder(folder, reason)) {
        ns::log("Failed to create App Support directory " + folder.string() + " : " + reason);
        return nullptr;
    }
    const fs::path file = folder / kStoreFileName;
    const cd::StoreOptions options{true, true};
    persistentStoreCoordinator_ = std::make_shared<cd::PersistentStoreCoordinator>(model);
    ns::Error error;
    if (persistentStoreCoordinator_->addPersistentStoreWithType_configuration_URL_options_error(cd::kXMLStoreType, "",
                                                                                              file, options, &error))
        return persistentStoreCoordinator_;

    ns::log("The Snap Area store cannot be opened: " + error.localizedDescription + " " +
            error.localizedFailureReason);
    // Only a file that was read and found damaged or of another model goes
    // aside; one that could not be read at all (permissions, a failing
    // disk) stays where it is for the next launch.
    const bool readAndRejected = error.code == cd::kStoreFileCorruptError ||
                                 error.code == cd::kStoreIncompatibleVersionError ||
                                 error.code == cd::kStoreMissingMappingModelError;
    if (!readAndRejected) {
        ns::log("The Snap Area store file is left as it is: it could not be read");
    } else if (!storeState().movedAside) {
        std::string why;
        const bool moved = moveItemAtPath_toPath(file.string(), (folder / uuid()).string(), &why);
        if (!moved) ns::log("Error: " + why);
        if (!persistentStoreCoordinator_->addPersistentStoreWithType_configuration_URL_options_error(
                cd::kXMLStoreType, "", file, options, &error)) {
            performOnMain([moved](QuillaneAppDelegate& self) { self.showCorruptStoreAlert(moved); });
        }
        storeState().movedAside = true;
    }
    persistentStoreCoordinator_.reset();
    return nullptr;
}

bool QuillaneAppDelegate::moveItemAtPath_toPath(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    // On POSIX systems rename would silently replace an existing file, so a taken target is
    // refused first. The error text is optional; callers may pass null.
    if (fs::exists(to, ec)) {
        if (error) *error = to + " exists already";
        return false;
    }
    fs::rename(from, to, ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

void QuillaneAppDelegate::showCorruptStoreAlert(bool backupMade) {
    ns::Alert alert;
    alert.setMessageText(localized("An Error Occured"));
    // The backup is mentioned only when the file really was moved aside.
    std::string text = localized(
        backupMade ? "Sorry, the configuration file for your custom Snap Areas seems to be corrupted or incompatible "
                     "with this version of Quillane. A backup of your configuration has been created in %@. Please "
                     "try to restart Quillane and make sure you have the latest version installed."
                   : "Sorry, the configuration file for your custom Snap Areas seems to be corrupted or incompatible "
                     "with this version of Quillane. It could not be moved aside, so no backup of it was made; it "
                     "is left as it was. Please try to restart Quillane and make sure you have the latest version "
                     "installed.");
    if (const size_t at = text.find("%@"); at != std::string::npos) text.replace(at, 2, storeFolderForDisplay());
    alert.setInformativeText(text);
    alert.addButtonWithTitle(localized("OK"));
    alert.runModal();
}

cd::ManagedObjectContext* QuillaneAppDelegate::managedObjectContext() {
    std::lock_guard<std::recursive_mutex> lock(storeLock_);
    if (managedObjectContext_) return managedObjectContext_.get();
    if (auto coordinator = persistentStoreCoordinator()) {
        managedObjectContext_ = std::make_unique<cd::ManagedObjectContext>(cd::ConcurrencyType::MainQueue);
        managedObjectContext_->setPersistentStoreCoordinator(std::move(coordinator));
        return managedObjectContext_.get();
    }
    // Every use of the store asks again; the user hears of it once.
    if (storeState().errorPresented) return nullptr;
    storeState().errorPresented = true;
    ns::Error error;
    error.domain = "YOUR_ERROR_DOMAIN";
    error.code = 9999;
    std::string description = localized(
        "Failed to initialize the Snap Area store.\nAre you running an older Quillane version than before? If so, "
        "please quit Quillane, then go to %@ and restore the last backup for this version.");
    if (const size_t at = description.find("%@"); at != std::string::npos) {
        std::string folder = storeFolderForDisplay();
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        description.replace(at, 2, folder);
    }
    error.localizedDescription = description;
    error.localizedFailureReason = localized("There was an error building up the data file.");
    ns::presentError(error);
    return nullptr;
}

// Asks without side effects, whereas managedObjectContext() would open the store and may present
// an error.
bool QuillaneAppDelegate::hasManagedObjectContext() const { return managedObjectContext_ != nullptr; }

ns::UndoManager* QuillaneAppDelegate::windowWillReturnUndoManager(const void*) {
    cd::ManagedObjectContext* context = managedObjectContext();
    return context ? context->undoManager() : nullptr;
}

void QuillaneAppDelegate::saveAction(const void*) {
    cd::ManagedObjectContext* context = managedObjectContext();
    if (!context) return;
    // Brings edits still pending in open editors into the objects first; otherwise the save would
    // miss them.
    context->commitEditing();
    ns::Error error;
    if (!context->save(&error)) ns::presentError(error);
}

// Resolves a stored object URI for the hot key registrator. Deleted is answered only when the
// store is open and the id leads to no QLNDragPoint. When the store or the display is unavailable
// the answer is the default one, so that a shortcut is not reported as deleted merely because its
// screen is unplugged.
QLNHotKeyRegistrator::SnapAreaLookup QuillaneAppDelegate::lookUpSnapAreaShortcut(const std::string& uri) {
    using Lookup = QLNHotKeyRegistrator::SnapAreaLookup;
    // Without a coordinator the store is not even opened.
    if (!dragPointWC) return {};
    const auto coordinator = persistentStoreCoordinator();
    if (!coordinator) return {};
    const auto objectID = coordinator->managedObjectIDForURIRepresentation(uri);
    // The URI does not translate to an id in this store, so there is no object to call deleted.
    if (!objectID) return {};
    cd::ManagedObjectContext* context = managedObjectContext();
    if (!context) return {};
    const auto area = std::dynamic_pointer_cast<QLNDragPoint>(context->objectWithID(*objectID));
    if (!area) return {Lookup::Result::Deleted, objectID};
    const auto display = area->sitsOnDisplay();
    const auto& connected = dragPointWC->currentlyConnectedDisplays;
    // An area without a display, or on one not connected at the moment, gets the default answer;
    // its object still exists.
    if (!display || std::find(connected.begin(), connected.end(), display) == connected.end()) return {};
    return {Lookup::Result::Register, objectID};
}

ns::ApplicationTerminateReply QuillaneAppDelegate::terminateAfterSavingStore() {
    using Reply = ns::ApplicationTerminateReply;
    // Reads the member directly, because managedObjectContext() would open the store just to quit.
    if (!managedObjectContext_) return Reply::TerminateNow;
    cd::ManagedObjectContext& context = *managedObjectContext_;
    // Comes before hasChanges, since committing a pending edit can itself create a change. An edit
    // that cannot be committed keeps the program running.
    if (!context.commitEditing()) return Reply::TerminateCancel;
    if (!context.hasChanges()) return Reply::TerminateNow;
    ns::Error error;
    if (context.save(&error)) return Reply::TerminateNow;
    // A true answer from the error panel stops the quit; a false one leads on to the question
    // below.
    if (ns::presentError(error)) return Reply::TerminateCancel;
    ns::Alert alert;
    alert.setMessageText(localized("Could not save changes while quitting.  Quit anyway?"));
    alert.setInformativeText(localized("Quitting now will lose any changes you have made since the last successful save"));
    alert.addButtonWithTitle(localized("Quit anyway"));
    alert.addButtonWithTitle(localized("Cancel"));
    // The first button added is "Quit anyway", so swapping the two addButtonWithTitle calls would
    // reverse the meaning of this test.
    return alert.runModal() == ns::AlertFirstButtonReturn ? Reply::TerminateNow : Reply::TerminateCancel;
}
