#pragma once
// The running program's process state: what each part of the platform keeps
// for as long as the program runs (the main run loop's queue, the
// notification centres, the hot keys, the program's windows, caches).
//
// One object holds all of it, owned by the application object; every part
// asks it for its own piece by type, which makes the piece on first use.
// Destroying the object destroys the pieces, the newest first, so a second
// program in the same process starts with nothing of the first one's. The
// piece types stay private to the file that uses them.
//
// Without a live application there is no state, and asking for it stops the
// process with a message naming the family that asked.

#include <mutex>
#include <vector>

namespace ns {

class ProcessState {
public:
    ProcessState() = default;
    ~ProcessState();
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    // Thread-safe: workers reach the run loop's piece too.
    // A piece is made outside the lock, as its constructor may ask for
    // another.
    template <class T>
    T& piece() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (void* p = findLocked(&key<T>)) return *static_cast<T*>(p);
        }
        T* made = new T();
        void (*destroy)(void*) = [](void* p) { delete static_cast<T*>(p); };
        std::unique_lock<std::mutex> lock(mutex_);
        if (void* p = findLocked(&key<T>)) {
            lock.unlock();
            destroy(made);
            return *static_cast<T*>(p);
        }
        pieces_.push_back(Piece{&key<T>, made, destroy});
        return *made;
    }

    // Whether the piece exists already, without making it.
    template <class T>
    T* existingPiece() {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<T*>(findLocked(&key<T>));
    }

private:
    template <class T>
    static constexpr char key = 0;

    struct Piece {
        const void* key;
        void* object;
        void (*destroy)(void*);
    };

    void* findLocked(const void* k) const;

    mutable std::mutex mutex_;
    std::vector<Piece> pieces_;
};

// The live program's state; stops the process, naming the family, when no
// application runs.
ProcessState& processState(const char* family);
// Null when no application runs.
ProcessState* currentProcessState();

namespace detail {
// Set by the application object for its lifetime.
void setProcessState(ProcessState* state);
} // namespace detail

} // namespace ns
