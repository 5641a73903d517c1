#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/ProcessState.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <utility>

namespace ns {

namespace {

// Settings files are small; anything this large is not one of ours.
constexpr size_t kMaxDomainFileBytes = 32u << 20;

// A domain name becomes a file name, so it must not leave the folder.
bool validDomainName(std::string_view name) {
    // The slash test also catches a name such as "../x". A NUL is refused because the system reads
    // a path only up to it.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

void logRefusedName(std::string_view name) {
    ns::log("UserDefaults: \"" + std::string(name) + "\" is not a valid domain name; nothing is written");
}

} // namespace

UserDefaults& UserDefaults::standard() { return processState("Foundation").piece<UserDefaults>(); }

void UserDefaults::setApplicationDomain(std::string name) {
    UserDefaults& d = standard();
    std::lock_guard<std::mutex> lock(d.mutex_);
    // Domains already cached stay under their own names; only the choice of the one searched first
    // and written to changes.
    d.applicationDomain_ = std::move(name);
}

std::string UserDefaults::applicationDomain() {
    UserDefaults& d = standard();
    std::lock_guard<std::mutex> lock(d.mutex_);
    return d.applicationDomain_;
}

std::filesystem::path UserDefaults::pathLocked(std::string_view name) {
    if (preferences_.empty()) preferences_ = preferencesDirectory();
    return preferences_ / (std::string(name) + ".plist");
}

std::filesystem::path UserDefaults::pathForDomain(std::string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return pathLocked(name);
}

// Finds a domain in the cache or loads it from its file. The entry is made before the file is
// read, so a missing or unreadable file is remembered too and is not tried again at each lookup.
UserDefaults::Domain& UserDefaults::domainLocked(std::string_view name) {
    auto it = domains_.find(name);
    if (it != domains_.end()) return it->second;
    Domain& d = domains_[std::string(name)];
    // A name that cannot be a file gets a domain in memory only; persistLocked refuses to write
    // it.
    if (!validDomainName(name)) return d;

    // Only the application's own domain is ever moved or rewritten after a
    // bad read: another program's file is its owner's to mend.
    const bool owned = name == applicationDomain_;
    const auto path = pathLocked(name);
    const std::string where = "settings file " + path.string();
    FileContents file = readFile(path, kMaxDomainFileBytes);
    // No file is no error: the new entry is returned as it was created, and a later write creates
    // the file.
    if (file.status == ReadStatus::Missing) return d;
    if (file.status != ReadStatus::Ok) {
        // Not the content's fault (a permission, a failing disk, a file far
        // too large to be ours): the file may be good, so it stays where it
        // is and is not written over.
        d.readOnly = true;
        ns::log("UserDefaults: cannot read " + where + " (" + file.error + "); the domain " + std::string(name) +
                " reads as empty and nothing is written to it for this run");
        return d;
    }

    auto parsed = dictionaryFromXMLSkippingBadValues(file.bytes);
    // Even a partly readable file counts as existing, and the values that could be read are used.
    if (parsed) {
        d.values = std::move(parsed.value->values);
        d.exists = true;
        for (const auto& bad : parsed->skipped)
            ns::log("UserDefaults: skipped the value of \"" + bad.key + "\" in " + where + " (" + bad.error +
                    "); the other values are read");
        if (!parsed->skipped.empty()) {
            // The values left out exist only in the file, so it must not be
            // written over: kept aside at the first write, or never written.
            if (owned) d.keepAsideBeforeWrite = true;
            else d.readOnly = true;
        }
        return d;
    }

    const std::string& problem = parsed.error;
    // From here on nothing in the file could be read as a dictionary, so the domain stays empty;
    // what remains to settle is whether it may be written.
    if (!owned) {
        d.readOnly = true;
        ns::log("UserDefaults: cannot read " + where + " (" + problem + "); the domain " + std::string(name) +
                " reads as empty and is left as it is");
        return d;
    }
    std::string moveError;
    // Once the bad file is kept under another name, the domain stays writable and the next change
    // starts a new file.
    if (auto aside = keepAside(path, &moveError)) {
        ns::log("UserDefaults: cannot read " + where + " (" + problem + "); kept it as " + aside->string() +
                " and read the domain " + std::string(name) + " as empty");
    } else {
        // Writing now would destroy a file nobody could read or save.
        d.readOnly = true;
        ns::log("UserDefaults: cannot read " + where + " (" + problem + ") and " + moveError + "; the domain " +
                std::string(name) + " reads as empty and its changes are not saved");
    }
    return d;
}

// Answers whether the caller may go on to replace or remove the file. Success clears the flag, so
// this happens once per damaged file; failure makes the domain read-only, so later writes stop
// before they get here.
bool UserDefaults::keepAsideLocked(std::string_view name, Domain& d) {
    if (!d.keepAsideBeforeWrite) return true;
    const auto path = pathLocked(name);
    std::string moveError;
    if (auto aside = keepAside(path, &moveError)) {
        d.keepAsideBeforeWrite = false;
        ns::log("UserDefaults: kept " + path.string() + " as " + aside->string() +
                " before writing the domain " + std::string(name) + ", as it holds values that could not be read");
        return true;
    }
    d.readOnly = true;
    ns::log("UserDefaults: " + moveError + "; the domain " + std::string(name) +
            " holds values that could not be read, so its changes are not saved");
    return false;
}

bool UserDefaults::persistLocked(std::string_view name, Domain& d, const std::function<void()>& undo) {
    d.exists = true;
    if (!validDomainName(name)) logRefusedName(name);
    if (d.readOnly || !validDomainName(name)) {
        d.dirty = true;
        return false;
    }
    const std::string xml = xmlFromValue(Value(d.values));
    if (xml.size() > kMaxDomainFileBytes) {
        ns::log("UserDefaults: a change to the domain " + std::string(name) + " is refused: its settings file would be " +
                std::to_string(xml.size()) + " bytes, more than the " + std::to_string(kMaxDomainFileBytes) +
                " a settings file may hold; the file stays as it was");
        if (undo) undo();
        return false;
    }
    if (!keepAsideLocked(name, d)) {
        d.dirty = true;
        return false;
    }
    const auto path = pathLocked(name);
    std::string error;
    if (!writeFileAtomically(path, xml, &error)) {
        ns::log("UserDefaults: cannot save the domain " + std::string(name) + ": " + error);
        d.dirty = true;
        return false;
    }
    d.dirty = false;
    return true;
}

// The pointer leads into the cache or the registration, so it is good only while the lock is held;
// callers copy what they need before releasing it. The first match wins whatever its type: if the
// application's domain holds a string for a key, arrayForKey gives nothing even when an array is
// registered for it.
const Value* UserDefaults::lookupLocked(std::string_view key) {
    // The application's domain first, then the global one, then the registration.
    for (std::string_view name : {std::string_view(applicationDomain_), kGlobalDomain}) {
        Domain& d = domainLocked(name);
        if (auto it = d.values.find(key); it != d.values.end()) return &it->second;
    }
    if (auto it = registered_.find(key); it != registered_.end()) return &it->second;
    return nullptr;
}

// Called once mutex_ is released: an observer that reads a setting during the post would otherwise
// lock the same non-recursive mutex again.
void UserDefaults::postChange() {
    NotificationCenter::defaultCenter().post(std::string(kDidChangeNotification), this);
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Merged key by key: a later registration replaces equal keys and leaves the others. None of
    // it is written to disk.
    for (const auto& [k, v] : defaults) registered_.insert_or_assign(k, v);
}

Dictionary UserDefaults::registeredDefaults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return registered_;
}

std::optional<Value> UserDefaults::objectForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const Value* v = lookupLocked(key)) return *v;
    return std::nullopt;
}

bool UserDefaults::boolForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = lookupLocked(key);
    // A missing key reads as false, as it reads as zero in the number getters, so only
    // objectForKey tells it from a stored false.
    return v ? v->boolValue() : false;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = lookupLocked(key);
    return v ? v->integerValue() : 0;
}

float UserDefaults::floatForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = lookupLocked(key);
    return v ? v->floatValue() : 0.0f;
}

double UserDefaults::doubleForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = lookupLocked(key);
    return v ? v->doubleValue() : 0.0;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = lookupLocked(key);
    return v ? v->stringValue() : std::nullopt;
}

std::optional<Array> UserDefaults::arrayForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = lookupLocked(key);
    if (v && v->isArray()) return *v->asArray();
    return std::nullopt;
}

std::optional<Dictionary> UserDefaults::dictionaryForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = lookupLocked(key);
    if (v && v->isDictionary()) return *v->asDictionary();
    return std::nullopt;
}

std::optional<Data> UserDefaults::dataForKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = lookupLocked(key);
    if (v && v->isData()) return *v->asData();
    return std::nullopt;
}

Dictionary UserDefaults::dictionaryRepresentation() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Filled in the reverse of the lookup order, so that later sources overwrite earlier ones: a
    // key registered as 1, global as 2 and set by the application as 3 comes out as 3.
    Dictionary out = registered_;
    for (std::string_view name : {kGlobalDomain, std::string_view(applicationDomain_)})
        for (const auto& [k, v] : domainLocked(name).values) out.insert_or_assign(k, v);
    return out;
}

void UserDefaults::setObject_forKey(const Value& value, std::string_view key) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Domain& d = domainLocked(applicationDomain_);
        std::optional<Value> before;
        if (auto it = d.values.find(key); it != d.values.end()) before = it->second;
        d.values.insert_or_assign(std::string(key), value);
        persistLocked(applicationDomain_, d, [&] {
            if (before) d.values.insert_or_assign(std::string(key), std::move(*before));
            else d.values.erase(d.values.find(key));
        });
    }
    postChange();
}

void UserDefaults::removeObjectForKey(std::string_view key) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Domain& d = domainLocked(applicationDomain_);
        // Only the application's own value goes; a global or registered value for the key then
        // shows through. The change is posted even when there was nothing to remove.
        if (auto it = d.values.find(key); it != d.values.end()) {
            d.values.erase(it);
            persistLocked(applicationDomain_, d);
        }
    }
    postChange();
}

bool UserDefaults::synchronize() {
    std::lock_guard<std::mutex> lock(mutex_);
    bool ok = true;
    for (auto& [name, d] : domains_)
        if (d.dirty && !persistLocked(name, d)) ok = false;
    return ok;
}

std::optional<Dictionary> UserDefaults::persistentDomainForName(std::string_view name) {
    if (!validDomainName(name)) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    Domain& d = domainLocked(name);
    // Tells a domain that is absent from one that exists but holds no values, which comes back as
    // an empty dictionary.
    if (!d.exists) return std::nullopt;
    return d.values;
}

void UserDefaults::setPersistentDomain_forName(const Dictionary& domain, std::string_view name) {
    if (!validDomainName(name)) {
        logRefusedName(name);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Domain& d = domainLocked(name);
        Dictionary before = std::exchange(d.values, domain);
        persistLocked(name, d, [&] { d.values = std::move(before); });
    }
    postChange();
}

void UserDefaults::persistentDomainChangedElsewhere(const Dictionary& domain, std::string_view name) {
    if (!validDomainName(name)) {
        logRefusedName(name);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    Domain& d = domainLocked(name);
    // Its owner replaced the file, whatever this process could read of it.
    d.readOnly = false;
    d.keepAsideBeforeWrite = false;
    Dictionary before = std::exchange(d.values, domain);
    persistLocked(name, d, [&] { d.values = std::move(before); });
}

void UserDefaults::removePersistentDomainForName(std::string_view name) {
    if (!validDomainName(name)) {
        logRefusedName(name);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Domain& d = domainLocked(name);
        // The cached values go whether or not the file can be removed, and clearing dirty keeps
        // synchronize() from writing the domain back.
        d.values.clear();
        d.exists = false;
        d.dirty = false;
        // A read-only file stays where it is. One with skipped values is kept aside first, after
        // which the removal finds nothing at the path, which std::filesystem::remove does not
        // report as an error.
        if (!d.readOnly && keepAsideLocked(name, d)) {
            std::error_code ec;
            const auto path = pathLocked(name);
            std::filesystem::remove(path, ec);
            if (ec) ns::log("UserDefaults: cannot remove " + path.string() + ": " + ec.message());
        }
    }
    postChange();
}

} // namespace ns
