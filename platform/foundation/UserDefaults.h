#pragma once
// User defaults: the program's settings and other programs' settings domains.
//
// A read looks in the application's domain, then in the global domain
// ("NSGlobalDomain"), then in the registered defaults, which live in memory
// only and are never written. Every domain is a file
// <preferences>/<domain>.plist (an XML property list), read on first use
// and rewritten atomically on every change, so a change survives a crash
// the moment the setter returns; synchronize() only retries a write that
// failed.
//
// A domain file is read value by value: a value that cannot be read (an
// integer beyond 64 bits, bad base64) is skipped with a log line naming its
// key, and the rest is read. Before the application's domain is next
// written, such a file is moved aside (renamed with a ".corrupt-<stamp>"
// suffix, never replaced), so the skipped values are not lost. A file whose
// text does not parse at all is moved aside at once and the domain reads as
// empty. A file that cannot be read for any other reason (permissions, an
// I/O error, its size) may be good: it is left where it is, the domain reads
// as empty and nothing is written to it for the run. Other programs'
// domains are never moved, and are not written while part of them could not
// be read. Whenever a file cannot be moved aside, its domain keeps its
// changes in memory only, so that an unread file is never overwritten.
//
// Every write posts "NSUserDefaultsDidChangeNotification" on the default
// notification centre, synchronously, with the defaults as the object. No
// lock is held while observers run, so they may read and write defaults.

#include "platform/foundation/PropertyList.h"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ns {

class UserDefaults {
public:
    static constexpr std::string_view kGlobalDomain = "NSGlobalDomain";
    static constexpr std::string_view kDidChangeNotification = "NSUserDefaultsDidChangeNotification";
    static constexpr std::string_view kDefaultApplicationDomain = "com.quillane.Quillane";

    static UserDefaults& standard();
    // The name of the application's domain; set before the defaults are used.
    static void setApplicationDomain(std::string name);
    static std::string applicationDomain();

    // Merged into what is registered already; later values win.
    void registerDefaults(const Dictionary& defaults);
    Dictionary registeredDefaults() const;

    std::optional<Value> objectForKey(std::string_view key);
    bool boolForKey(std::string_view key);             // missing: NO
    std::int64_t integerForKey(std::string_view key);  // missing: 0
    float floatForKey(std::string_view key);
    double doubleForKey(std::string_view key);
    // A string, or a number's text; nil for anything else.
    std::optional<std::string> stringForKey(std::string_view key);
    std::optional<Array> arrayForKey(std::string_view key);
    std::optional<Dictionary> dictionaryForKey(std::string_view key);
    std::optional<Data> dataForKey(std::string_view key);
    // Every key visible through the search order, with the value that wins.
    Dictionary dictionaryRepresentation();

    // Writes go to the application's domain.
    void setObject_forKey(const Value& value, std::string_view key);
    void setObject_forKey(std::nullopt_t, std::string_view key) { removeObjectForKey(key); }
    void setBool_forKey(bool value, std::string_view key) { setObject_forKey(Value(value), key); }
    void setInteger_forKey(std::int64_t value, std::string_view key) { setObject_forKey(Value(value), key); }
    void setFloat_forKey(float value, std::string_view key) { setObject_forKey(Value(value), key); }
    void setDouble_forKey(double value, std::string_view key) { setObject_forKey(Value(value), key); }
    void removeObjectForKey(std::string_view key);

    // Writes whatever could not be written before; false when some domain
    // still cannot be written.
    bool synchronize();

    // Any domain by name, the application's and the global one included.
    // A name that cannot be a file name ("", ".", "..", or one holding '/')
    // names no domain: it reads as nil and writes are refused with a log line.
    std::optional<Dictionary> persistentDomainForName(std::string_view name);
    void setPersistentDomain_forName(const Dictionary& domain, std::string_view name);
    // Another program of the system rewrote its domain (the global one
    // included): this process reads the new values from now on, but hears
    // no change notification, which the platform posts only for changes
    // made in the process itself.
    void persistentDomainChangedElsewhere(const Dictionary& domain, std::string_view name);
    void removePersistentDomainForName(std::string_view name);

    // Where a domain's file lives: in the preferences folder of the home
    // folder that was in force when the defaults were first used.
    std::filesystem::path pathForDomain(std::string_view name);

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
    friend class ProcessState;
    UserDefaults() = default;

    struct Domain {
        Dictionary values;
        bool exists = false;       // a file was read or something was written
        bool dirty = false;        // the last write failed
        bool readOnly = false;     // the file on disk must not be written over
        bool keepAsideBeforeWrite = false; // the file holds values that were skipped
    };

    // These expect mutex_ held.
    Domain& domainLocked(std::string_view name);
    // Writes the domain's file. A change that would make the file larger
    // than its reader takes is taken back with `undo` and not written, so
    // that the file on disk, and every later launch, keeps what it had.
    bool persistLocked(std::string_view name, Domain& d, const std::function<void()>& undo = {});
    // Moves the file aside when it holds skipped values; false when it must
    // stay and so cannot be written.
    bool keepAsideLocked(std::string_view name, Domain& d);
    std::filesystem::path pathLocked(std::string_view name);
    const Value* lookupLocked(std::string_view key);

    void postChange();

    mutable std::mutex mutex_;
    std::map<std::string, Domain, std::less<>> domains_;
    Dictionary registered_;
    std::string applicationDomain_{kDefaultApplicationDomain};
    std::filesystem::path preferences_; // empty until first use
};

} // namespace ns
