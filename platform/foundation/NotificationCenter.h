#pragma once
// Notification centres: the process's default centre, the distributed
// centre (notifications other programs post system-wide) and the
// workspace's centre (application launch, activation, wake).
//
// Delivery is synchronous, on the posting thread, in the order observers
// were added. The list is not locked while blocks run, so a block may post,
// add or remove observers: an observer removed during a delivery is not
// called afterwards (an object that removes itself when it dies must not be
// called after that), and one added during a delivery first hears the next
// post.

#include "platform/foundation/PropertyList.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ns {

struct Notification {
    std::string name;
    const void* object = nullptr; // identity of the sender; may be null
    Dictionary userInfo;
};

struct ObserverToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const ObserverToken&, const ObserverToken&) = default;
};

class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    static NotificationCenter& distributedCenter();
    static NotificationCenter& workspaceCenter();

    // An empty name hears every name; a null object hears every sender.
    ObserverToken addObserver(std::string name, const void* object, Block block);
    // The same, filed under an owner so that the owner can remove all of its
    // observations at once when it goes away.
    ObserverToken addObserver(const void* owner, std::string name, const void* object, Block block);

    void removeObserver(ObserverToken token);
    void removeObserver(const void* owner);
    // Only the owner's observations of that name (and object, when not null).
    void removeObserver(const void* owner, std::string_view name, const void* object = nullptr);

    void post(const Notification& note);
    void post(std::string name, const void* object = nullptr, Dictionary userInfo = {});

    size_t observerCount() const;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

private:
    struct Observer {
        std::uint64_t id;
        const void* owner;
        std::string name;
        const void* object;
        Block block;
        std::atomic<bool> removed{false};
    };

    void removeWhere(const std::function<bool(const Observer&)>& pred);
    void clear();

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Observer>> observers_;
    std::uint64_t nextId_ = 1;
};

} // namespace ns
