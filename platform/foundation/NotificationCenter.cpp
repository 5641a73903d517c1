/*
 * Posting works on a snapshot: matching observers are copied out of the list as shared pointers
 * under the mutex, and their blocks run after it is released. Both addObserver overloads end in
 * one insertion, and every removal goes through removeWhere with its own test. The removed flag
 * links the two paths, telling a delivery that already holds a snapshot to pass over an observer
 * that has left the list.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/ProcessState.h"

namespace ns {

namespace {

struct Centres {
    NotificationCenter defaultCentre, distributedCentre, workspaceCentre;
};

// The three centres are one piece of the process state, so the first use of one makes them all.
Centres& centres() { return processState("Foundation").piece<Centres>(); }

} // namespace

NotificationCenter& NotificationCenter::defaultCenter() { return centres().defaultCentre; }

NotificationCenter& NotificationCenter::distributedCenter() { return centres().distributedCentre; }

NotificationCenter& NotificationCenter::workspaceCenter() { return centres().workspaceCentre; }

ObserverToken NotificationCenter::addObserver(std::string name, const void* object, Block block) {
    return addObserver(nullptr, std::move(name), object, std::move(block));
}

ObserverToken NotificationCenter::addObserver(const void* owner, std::string name, const void* object, Block block) {
    // An empty block could not be called by post, so nothing is stored; the returned token has id
    // 0, which removeObserver ignores.
    if (!block) return {};
    std::lock_guard<std::mutex> lock(mutex_);
    auto obs = std::make_shared<Observer>();
    obs->id = nextId_++;
    obs->owner = owner;
    obs->name = std::move(name);
    obs->object = object;
    obs->block = std::move(block);
    observers_.push_back(obs);
    return ObserverToken{obs->id};
}

void NotificationCenter::removeWhere(const std::function<bool(const Observer&)>& pred) {
    // Removed observers are only marked for a delivery in progress, which
    // holds its own references; the list itself drops them at once.
    std::vector<std::shared_ptr<Observer>> dropped;
    // Locked after dropped is declared, so the mutex is released before the observers are let go;
    // destructors of what a block captured may then call this centre without deadlock.
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (!pred(*o)) return false;
        o->removed = true;
        dropped.push_back(o);
        return true;
    });
}

void NotificationCenter::removeObserver(ObserverToken token) {
    if (!token) return;
    removeWhere([&](const Observer& o) { return o.id == token.id; });
}

void NotificationCenter::removeObserver(const void* owner) {
    // Observers added without an owner are stored with a null one, so a null here would match all
    // of them.
    if (!owner) return;
    removeWhere([&](const Observer& o) { return o.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, std::string_view name, const void* object) {
    if (!owner) return;
    removeWhere([&](const Observer& o) {
        return o.owner == owner && o.name == name && (object == nullptr || o.object == object);
    });
}

void NotificationCenter::post(const Notification& note) {
    std::vector<std::shared_ptr<Observer>> targets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& o : observers_) {
            if (!o->name.empty() && o->name != note.name) continue;
            if (o->object != nullptr && o->object != note.object) continue;
            targets.push_back(o);
        }
    }
    for (const auto& o : targets) {
        // Checked right before the call: if A's block removes B, which is later in the same
        // snapshot, B is skipped.
        if (o->removed) continue;
        o->block(note);
    }
}

void NotificationCenter::post(std::string name, const void* object, Dictionary userInfo) {
    post(Notification{std::move(name), object, std::move(userInfo)});
}

size_t NotificationCenter::observerCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return observers_.size();
}

void NotificationCenter::clear() { removeWhere([](const Observer&) { return true; }); }

} // namespace ns
