/*
 * Runs blocks, timers and sources one at a time on the main thread, from a single map ordered by
 * due time and then by insertion. run() moves out the first entry that its mode serves, releases
 * the mutex and only then calls it, so the called code may queue work or start a nested run.
 * Threads inside a BackgroundScope do not insert directly: their blocks and signals wait as
 * handbacks until no work is in flight, then enter the map in group order. Timers and sources
 * remember the key of their entry, which is how removal finds it.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/ProcessState.h"

#include "platform/foundation/BackgroundWork.h"
#include "platform/foundation/EventDispatcher.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <compare>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ns {

namespace {

// Taken during static initialisation, which runs on the process's first thread.
const std::thread::id gMainThread = std::this_thread::get_id();

// Set while the thread is inside a BackgroundScope. performAfter and signalSource look at it to
// choose between the handback list and the map.
thread_local std::optional<std::uint64_t> tBackgroundGroup;
std::atomic<std::uint64_t> gLastGroup{0};

// The defaulted comparison goes by member order, so due must stay before seq: entries due at the
// same moment then run in the order they were queued.
struct Key {
    AbsoluteTime due;
    std::uint64_t seq;
    friend auto operator<=>(const Key&, const Key&) = default;
};

// One queued item: a block, a timer's next firing or a signalled source.
// Timers and sources carry their modes themselves, as those may widen while
// they wait.
struct Entry {
    // Read for plain blocks only; modesOf takes the mask from the timer or source when there is
    // one.
    RunLoopModeMask modes = 0;
    std::function<void()> block;
    std::shared_ptr<Timer> timer;
    std::shared_ptr<RunLoopSource> source;
};

// Something a worker handed back; queued when the loop next stops to wait
// for work in flight, so its place does not depend on thread timing.
struct Handback {
    std::uint64_t group;
    TimeInterval delay;
    RunLoopModeMask modes;
    std::function<void()> block;
    std::shared_ptr<RunLoopSource> source;
};

// The mutex guards the members here except modeStack. What is dropped from the containers should
// be destroyed after unlocking, since a destructor may call back into the loop and the mutex is
// not recursive.
struct LoopState {
    std::mutex mutex;
    std::condition_variable workDone;
    std::map<Key, Entry> items;
    std::uint64_t nextSeq = 0;
    std::vector<std::shared_ptr<RunLoopSource>> sources;
    std::vector<Handback> handbacks;
    // Work begun and not yet ended. workDone is notified when it falls to 0.
    int inFlight = 0;
    // Touched on the main thread only.
    std::vector<RunLoopMode> modeStack;
};

// The program's; the application waits for work in flight before it lets
// go of it.
LoopState& st() { return processState("Foundation").piece<LoopState>(); }

} // namespace

namespace detail {

// The loop's own view of timers and sources, which keep its bookkeeping.
struct RunLoopAccess {
    // The caller holds the mutex. The returned number, together with the due time, is the key by
    // which a timer's or source's entry can be found again.
    static std::uint64_t insertLocked(LoopState& s, AbsoluteTime due, Entry e) {
        const std::uint64_t seq = s.nextSeq++;
        s.items.emplace(Key{due, seq}, std::move(e));
        return seq;
    }

    static RunLoopModeMask modesOf(const Entry& e) {
        if (e.timer) return e.timer->modes_;
        if (e.source) return e.source->modes_;
        return e.modes;
    }

    // The map is in due order, so the first match is also the earliest. Entries of other modes are
    // passed over and keep their place.
    static std::map<Key, Entry>::iterator firstFor(LoopState& s, RunLoopModeMask mode) {
        return std::find_if(s.items.begin(), s.items.end(),
                            [mode](const auto& kv) { return (modesOf(kv.second) & mode) != 0; });
    }

    // A timer on the main thread's loop keys its entry by its fire date.
    static void queueTimerLocked(LoopState& s, const std::shared_ptr<Timer>& t) {
        // A timer has at most one entry, as queued_ shows. One with an infinite fire date stays
        // out of the map, yet keeps its modes, so a later finite date can queue it.
        if (t->queued_ || t->modes_ == 0 || !t->valid_ || !std::isfinite(t->fireDate_)) return;
        Entry e;
        e.timer = t;
        t->queuedSeq_ = insertLocked(s, t->fireDate_, std::move(e));
        t->queued_ = true;
    }

    static void queueSourceLocked(LoopState& s, const std::shared_ptr<RunLoopSource>& src) {
        if (src->queued_ || !src->signalled_ || src->modes_ == 0 || !src->valid_) return;
        Entry e;
        e.source = src;
        // The moment is stored because removal must rebuild the exact key, and a second call to
        // now() could give another time.
        src->queuedDue_ = now();
        src->queuedSeq_ = insertLocked(s, src->queuedDue_, std::move(e));
        src->queued_ = true;
    }

    static void flushHandbacksLocked(LoopState& s) {
        // Group numbers decide the order, not which worker finished first: handbacks from groups
        // 2, 1, 2 become 1, 2, 2. The sort must be stable to keep the order within a group.
        std::stable_sort(s.handbacks.begin(), s.handbacks.end(),
                         [](const Handback& a, const Handback& b) { return a.group < b.group; });
        for (auto& h : s.handbacks) {
            if (h.source) {
                // Several handed-back signals for one source make one entry, since
                // queueSourceLocked refuses a source that is already queued.
                h.source->signalled_ = true;
                queueSourceLocked(s, h.source);
            } else {
                Entry e;
                e.modes = h.modes;
                e.block = std::move(h.block);
                // The delay counts from this flush, not from the moment the worker asked for it.
                insertLocked(s, now() + h.delay, std::move(e));
            }
        }
        s.handbacks.clear();
    }

    // The next item to run in `mode` before `deadline`, moving the clock to it;
    // end() when there is none. Work in flight counts as due now, after what is
    // already due now.
    static std::map<Key, Entry>::iterator nextRunnableLocked(LoopState& s,
                                                             std::unique_lock<std::mutex>& lock,
                                                             RunLoopModeMask mode,
                                                             AbsoluteTime deadline) {
        for (;;) {
            auto it = firstFor(s, mode);
            const AbsoluteTime t = now();
            if (it != s.items.end() && it->first.due <= t) return it;
            if (s.inFlight > 0 || !s.handbacks.empty()) {
                // The wait gives up the mutex, so workers can add handbacks and the map may
                // change; the search therefore starts again afterwards. It has no time limit: even
                // a run with limit 0 waits here for work in flight.
                s.workDone.wait(lock, [&s] { return s.inFlight == 0; });
                flushHandbacksLocked(s);
                continue;
            }
            // Reached only with nothing in flight and no handbacks left, so the clock may move on
            // to the next due time.
            if (it != s.items.end() && it->first.due <= deadline) {
                eventDispatcher().waitUntil(std::max(t, it->first.due));
                return it;
            }
            return s.items.end();
        }
    }
};

} // namespace detail

using Access = detail::RunLoopAccess;

RunLoopModeMask modeMask(std::initializer_list<RunLoopMode> modes) {
    RunLoopModeMask m = 0;
    for (RunLoopMode mode : modes) m |= modeMask(mode);
    return m;
}

bool isMainThread() { return std::this_thread::get_id() == gMainThread; }

// The loop object and its LoopState are separate pieces of the process state, each made on first
// use.
RunLoop& RunLoop::main() { return processState("Foundation").piece<RunLoop>(); }

// Stays in the mode already running, so a nested call serves the same timers and sources as the
// run around it.
void RunLoop::runFor(TimeInterval seconds) { run(currentMode(), {}, seconds); }

bool RunLoop::runUntil(std::function<bool()> predicate, TimeInterval limit) {
    return run(currentMode(), predicate, limit);
}

void RunLoop::runMode(RunLoopMode mode, std::function<bool()> until, TimeInterval limit) {
    run(mode, until, limit);
}

// The result says whether the predicate held, and is false when there is none. The predicate is
// tested before each item and once more at the end, without the mutex held, so it may use the
// loop.
bool RunLoop::run(RunLoopMode mode, const std::function<bool()>& until, TimeInterval limit) {
    if (!isMainThread()) {
        log("The main run loop was asked to run off the main thread; ignored");
        return until && until();
    }
    // Common serves as a mask for queueing, not as a mode to run in, so a run asked for it uses
    // Default.
    if (mode == RunLoopMode::Common) mode = RunLoopMode::Default;
    // Written as a negation so that NaN becomes 0 along with negative limits. A limit of 0 still
    // runs what is already due.
    if (!(limit > 0)) limit = 0;
    const AbsoluteTime deadline = now() + limit;
    LoopState& s = st();

    s.modeStack.push_back(mode);
    // Pops the mode on every way out, including an exception from a block or the predicate;
    // otherwise currentMode would keep naming a run that has ended.
    struct PopMode {
        LoopState& s;
        ~PopMode() { s.modeStack.pop_back(); }
    } popMode{s};

    const RunLoopModeMask bit = modeMask(mode);
    for (;;) {
        if (until && until()) return true;
        Entry e;
        {
            std::unique_lock<std::mutex> lock(s.mutex);
            auto it = Access::nextRunnableLocked(s, lock, bit, deadline);
            if (it == s.items.end()) break;
            // The entry leaves the map and its flags are cleared before the call. A source
            // signalled from within its own perform_, or a timer given a new date by its own
            // block, can therefore be queued again.
            e = std::move(it->second);
            s.items.erase(it);
            if (e.timer) e.timer->queued_ = false;
            if (e.source) {
                e.source->queued_ = false;
                e.source->signalled_ = false;
            }
        }
        if (e.timer) {
            fireTimer(e.timer);
        } else if (e.source) {
            if (e.source->valid_) e.source->perform_();
        } else {
            e.block();
        }
    }
    // Nothing more is due in this mode, so the rest of the time is waited out. With an infinite
    // limit there is no end to wait for, and the run returns once it has nothing left to run.
    if (std::isfinite(deadline) && now() < deadline) eventDispatcher().waitUntil(deadline);
    return until && until();
}

void RunLoop::fireTimer(const std::shared_ptr<Timer>& t) {
    if (!t->valid_) return;
    t->block_(*t);
    // The block may have invalidated its own timer, which must then not be queued again.
    if (!t->valid_) return;
    if (!t->repeats_) {
        t->invalidate();
        return;
    }
    LoopState& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (t->queued_ || t->modes_ == 0) return; // moved by its own block, or let go
    // The next beat counts from the due time, not from when it ran; beats
    // that a late run missed are skipped, not made up.
    const TimeInterval i = t->interval_;
    const AbsoluteTime cur = now();
    AbsoluteTime next = t->fireDate_ + i;
    if (next <= cur) {
        // Steps in whole intervals to the first beat after now. With a fire date of 10, an
        // interval of 2 and the time at 15, 12 has passed, floor(5 / 2) + 1 is 3, and the next
        // beat is 16.
        next = t->fireDate_ + (std::floor((cur - t->fireDate_) / i) + 1) * i;
        // Rounding in the division can leave the result at or before now; one more interval keeps
        // the timer from firing again at once.
        if (next <= cur) next += i;
    }
    t->fireDate_ = next;
    Access::queueTimerLocked(s, t);
}

void RunLoop::addTimer(std::shared_ptr<Timer> timer, RunLoopMode mode) {
    if (!timer || !timer->valid_) return;
    LoopState& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A timer that is already queued needs no new entry: modesOf reads this mask at each search,
    // so the waiting entry serves the added mode too.
    timer->modes_ |= modeMask(mode);
    Access::queueTimerLocked(s, timer);
}

void RunLoop::removeTimer(Timer& timer) {
    LoopState& s = st();
    Entry dropped; // destroyed after the lock is released: it may own the timer
    std::lock_guard<std::mutex> lock(s.mutex);
    // Takes the timer out of all modes at once. The zero mask also stops fireTimer from queueing
    // it again when its own block removes it.
    timer.modes_ = 0;
    if (!timer.queued_) return;
    auto it = s.items.find(Key{timer.fireDate_, timer.queuedSeq_});
    if (it != s.items.end()) {
        dropped = std::move(it->second);
        s.items.erase(it);
    }
    timer.queued_ = false;
}

void RunLoop::setTimerFireDate(Timer& timer, AbsoluteTime date) {
    LoopState& s = st();
    Entry moved;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (timer.queued_) {
        auto it = s.items.find(Key{timer.fireDate_, timer.queuedSeq_});
        if (it != s.items.end()) {
            moved = std::move(it->second);
            s.items.erase(it);
        }
        timer.queued_ = false;
    }
    // Changed only after the old entry is out, because the fire date is part of its key. An
    // infinite date pauses the timer, which stays registered in its modes.
    timer.fireDate_ = date;
    // The new entry shares ownership, so the timer must already be held by a shared_ptr.
    if (timer.modes_ != 0 && timer.valid_) Access::queueTimerLocked(s, timer.shared_from_this());
}

void RunLoop::performInModes(std::function<void()> block,
                             std::initializer_list<RunLoopMode> modes) {
    // An empty mode list gives mask 0, and performAfter then drops the block.
    performAfter(0, modeMask(modes), std::move(block));
}

void RunLoop::performInModes(std::function<void()> block, RunLoopModeMask modes) {
    performAfter(0, modes, std::move(block));
}

void RunLoop::performAfter(TimeInterval delay, RunLoopModeMask modes, std::function<void()> block) {
    if (!block || modes == 0) return;
    // Negative delays and NaN both become 0, which puts the block behind those already due.
    if (!(delay > 0)) delay = 0;
    if (!std::isfinite(delay)) return; // "forever" never comes
    LoopState& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    // On a worker the block is only noted; flushHandbacksLocked works out its due time later.
    if (auto group = tBackgroundGroup) {
        s.handbacks.push_back(Handback{*group, delay, modes, std::move(block), nullptr});
        return;
    }
    Entry e;
    e.modes = modes;
    e.block = std::move(block);
    Access::insertLocked(s, now() + delay, std::move(e));
}

void RunLoop::addSource(std::shared_ptr<RunLoopSource> source, RunLoopMode mode) {
    if (!source || !source->valid_) return;
    LoopState& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    source->modes_ |= modeMask(mode);
    if (std::find(s.sources.begin(), s.sources.end(), source) == s.sources.end())
        s.sources.push_back(source);
    // A signal that came before the source had any mode is still remembered in signalled_, and is
    // queued now.
    Access::queueSourceLocked(s, source);
}

void RunLoop::removeSource(const std::shared_ptr<RunLoopSource>& source, RunLoopMode mode) {
    if (!source) return;
    LoopState& s = st();
    // This and released are declared before the lock, so that the last reference to a source is
    // let go after unlocking.
    Entry dropped;
    std::shared_ptr<RunLoopSource> released;
    std::lock_guard<std::mutex> lock(s.mutex);
    source->modes_ &= ~modeMask(mode);
    // While other modes remain, both the registration and a waiting entry stay.
    if (source->modes_ != 0) return;
    auto pos = std::find(s.sources.begin(), s.sources.end(), source);
    if (pos != s.sources.end()) {
        released = std::move(*pos);
        s.sources.erase(pos);
    }
    if (source->queued_) {
        auto it = s.items.find(Key{source->queuedDue_, source->queuedSeq_});
        if (it != s.items.end()) {
            dropped = std::move(it->second);
            s.items.erase(it);
        }
        source->queued_ = false;
    }
}

void RunLoop::signalSource(std::shared_ptr<RunLoopSource> source) {
    LoopState& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto group = tBackgroundGroup) {
        // The mode mask is 0 because a source carries its own modes. signalled_ is left alone
        // until the flush, on the main thread's side.
        s.handbacks.push_back(Handback{*group, 0, 0, {}, std::move(source)});
        return;
    }
    // Repeated signals before the source runs lead to one perform_ call.
    source->signalled_ = true;
    Access::queueSourceLocked(s, source);
}

void RunLoop::invalidateSource(RunLoopSource& source) {
    LoopState& s = st();
    Entry dropped;
    std::shared_ptr<RunLoopSource> released;
    std::lock_guard<std::mutex> lock(s.mutex);
    // Final, unlike removeSource: addSource refuses the source from now on, and a handback that
    // arrives later cannot queue it.
    source.valid_ = false;
    source.modes_ = 0;
    source.signalled_ = false;
    auto pos = std::find_if(s.sources.begin(), s.sources.end(),
                            [&source](const auto& p) { return p.get() == &source; });
    if (pos != s.sources.end()) {
        released = std::move(*pos);
        s.sources.erase(pos);
    }
    if (source.queued_) {
        auto it = s.items.find(Key{source.queuedDue_, source.queuedSeq_});
        if (it != s.items.end()) {
            dropped = std::move(it->second);
            s.items.erase(it);
        }
        source.queued_ = false;
    }
}

bool RunLoop::servesSourceNow(const std::shared_ptr<RunLoopSource>& source) const {
    if (!source || !source->valid_) return false;
    const RunLoopModeMask current = modeMask(currentMode());
    LoopState& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    return (source->modes_ & current) != 0;
}

RunLoopMode RunLoop::currentMode() const {
    // Read without the mutex, so this belongs on the main thread. Outside a run the answer is
    // Default.
    const auto& stack = st().modeStack;
    return stack.empty() ? RunLoopMode::Default : stack.back();
}

int RunLoop::nestingDepth() const { return static_cast<int>(st().modeStack.size()); }

std::size_t RunLoop::pendingCount() const {
    LoopState& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Handbacks count too, as they are work that has not reached the map yet.
    return s.items.size() + s.handbacks.size();
}

std::optional<AbsoluteTime> RunLoop::nextDueDate(RunLoopMode mode) const {
    LoopState& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Looks at the map alone, so handbacks do not show here. The date may already have passed if
    // the entry is overdue.
    auto it = Access::firstFor(s, modeMask(mode));
    if (it == s.items.end()) return std::nullopt;
    return it->first.due;
}

void RunLoop::discardPendingWork() {
    LoopState& s = st();
    // Taken out under the lock, destroyed after it: a dropped block may own
    // something whose destructor queues work.
    std::map<Key, Entry> items;
    std::vector<std::shared_ptr<RunLoopSource>> sources;
    std::vector<Handback> handbacks;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        // Workers still in flight may add handbacks, so they must end first for the swap to catch
        // everything.
        s.workDone.wait(lock, [&s] { return s.inFlight == 0; });
        items.swap(s.items);
        sources.swap(s.sources);
        handbacks.swap(s.handbacks);
        // Timers and sources may be held elsewhere and live on, so their flags must stop claiming
        // an entry. The queued timers become invalid; the sources stay valid and can be added
        // again.
        for (auto& [key, e] : items) {
            if (e.timer) {
                e.timer->valid_ = false;
                e.timer->queued_ = false;
                e.timer->modes_ = 0;
            }
            if (e.source) e.source->queued_ = false;
        }
        for (auto& src : sources) {
            src->modes_ = 0;
            src->signalled_ = false;
        }
    }
}

void dispatchMain(std::function<void()> block) {
    RunLoop::main().performAfter(0, modeMask(RunLoopMode::Common), std::move(block));
}

void dispatchAfter(TimeInterval delay, std::function<void()> block) {
    RunLoop::main().performAfter(delay, modeMask(RunLoopMode::Common), std::move(block));
}

namespace detail {

std::uint64_t beginBackgroundWork() {
    // Work begun from inside a worker keeps that worker's group, so its handbacks sort with the
    // parent's. Other work gets the next number, starting at 1.
    const std::uint64_t group = tBackgroundGroup ? *tBackgroundGroup : ++gLastGroup;
    LoopState& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Each call must be matched by one endBackgroundWork; otherwise nextRunnableLocked and
    // discardPendingWork wait forever.
    ++s.inFlight;
    return group;
}

void endBackgroundWork() {
    LoopState& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Handbacks have to be in the list before this call, since a count of 0 lets the main thread
    // flush them.
    if (--s.inFlight == 0) s.workDone.notify_all();
}

// Keeps the earlier group for the destructor to restore, so scopes can nest on one thread and a
// reused thread does not keep a stale group.
BackgroundScope::BackgroundScope(std::uint64_t group) : previous_(tBackgroundGroup) {
    tBackgroundGroup = group;
}

BackgroundScope::~BackgroundScope() { tBackgroundGroup = previous_; }

std::optional<std::uint64_t> currentBackgroundGroup() { return tBackgroundGroup; }

} // namespace detail

} // namespace ns
