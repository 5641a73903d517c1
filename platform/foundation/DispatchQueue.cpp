/*
 * Runs blocks on one process-wide pool of detached threads, either concurrently or, for a
 * SerialQueue, one at a time in the order they were added. Both ways take a group number from
 * beginBackgroundWork on the calling thread, run the block inside a BackgroundScope for that group
 * and call endBackgroundWork afterwards. A serial queue has no thread of its own: the first block
 * put on an idle queue submits a drain job, which works until the queue is empty and then gives
 * its worker back.
 */
#include "platform/foundation/DispatchQueue.h"

#include "platform/foundation/BackgroundWork.h"
#include "platform/foundation/SerialQueue.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace ns {

namespace {

// Worker threads for the global queues. A thread is added whenever every
// worker is busy, so a block that waits for another block cannot starve the
// pool; idle threads stay for later work.
class WorkerPool {
public:
    static WorkerPool& shared() {
        // Never destroyed: detached workers may still be finishing at exit.
        static auto* pool = new WorkerPool;
        return *pool;
    }

    void submit(std::function<void()> job, QueuePriority priority) {
        std::lock_guard<std::mutex> lock(mutex_);
        queues_[static_cast<std::size_t>(priority)].push_back(std::move(job));
        ++queued_;
        // Compares waiting jobs with waiting workers: with one idle worker, a first job adds no
        // thread, but a second one queued before that worker wakes makes 2 > 1 and starts another.
        // At kMaxThreads the job stays queued until a worker comes free.
        if (queued_ > idle_ && threads_ < kMaxThreads) {
            ++threads_;
            std::thread([this] { work(); }).detach();
        }
        available_.notify_one();
    }

private:
    static constexpr int kMaxThreads = 64;

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            // The condition is tested before sleeping, so a worker that returns while jobs are
            // queued takes one at once, even if the notification came earlier.
            available_.wait(lock, [this] { return queued_ > 0; });
            --idle_;
            std::function<void()> job;
            // The array index is the QueuePriority value, so the enumerators' order is the order
            // of service and the array needs one deque for each of them.
            for (auto& q : queues_) { // highest priority first
                if (q.empty()) continue;
                job = std::move(q.front());
                q.pop_front();
                break;
            }
            --queued_;
            lock.unlock();
            job();
            // The captures are destroyed before the mutex is taken again, because a destructor may
            // itself submit work and the mutex is not recursive.
            job = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable available_;
    std::array<std::deque<std::function<void()>>, 4> queues_;
    int queued_ = 0;
    int idle_ = 0;
    int threads_ = 0;
};

thread_local const std::string* tSerialLabel = nullptr;

} // namespace

void dispatchGlobal(std::function<void()> block, QueuePriority priority) {
    if (!block) return;
    const std::uint64_t group = detail::beginBackgroundWork();
    WorkerPool::shared().submit(
        [group, block = std::move(block)]() mutable {
            {
                detail::BackgroundScope scope(group);
                auto local = std::move(block);
                local(); // and released here, still inside the group
            }
            detail::endBackgroundWork();
        },
        priority);
}

// Held by shared_ptr so that a drain job still running keeps the label, the mutex and the blocks
// alive after the SerialQueue object is gone.
struct SerialQueue::State {
    std::string label;
    std::mutex mutex;
    std::deque<std::pair<std::uint64_t, std::function<void()>>> blocks;
    bool draining = false;
};

SerialQueue::SerialQueue(std::string label) : state_(std::make_shared<State>()) {
    state_->label = std::move(label);
}

const std::string& SerialQueue::label() const { return state_->label; }

std::string SerialQueue::currentLabel() { return tSerialLabel ? *tSerialLabel : std::string(); }

void SerialQueue::async(std::function<void()> block) {
    if (!block) return;
    const std::uint64_t group = detail::beginBackgroundWork();
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->blocks.emplace_back(group, std::move(block));
    // A drain already submitted will reach this block, so a second one must not start.
    if (state_->draining) return;
    state_->draining = true;
    // One drain at a time keeps the blocks in order and never side by side.
    WorkerPool::shared().submit(
        [state = state_] {
            for (;;) {
                std::pair<std::uint64_t, std::function<void()>> item;
                {
                    std::lock_guard<std::mutex> lock(state->mutex);
                    // The empty test and the clearing of draining share one lock. Otherwise a
                    // block added between them would see draining still set, submit nothing and be
                    // left in the queue.
                    if (state->blocks.empty()) {
                        state->draining = false;
                        return;
                    }
                    item = std::move(state->blocks.front());
                    state->blocks.pop_front();
                }
                {
                    detail::BackgroundScope scope(item.first);
                    const std::string* previous = tSerialLabel;
                    tSerialLabel = &state->label;
                    auto local = std::move(item.second);
                    local();
                    // Destroys the captures while the label and the group are still in force, so
                    // their destructors see the same surroundings as the block.
                    local = nullptr;
                    tSerialLabel = previous;
                }
                detail::endBackgroundWork();
            }
        },
        QueuePriority::Default);
}

} // namespace ns
