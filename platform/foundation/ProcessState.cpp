#include "platform/foundation/ProcessState.h"

#include "platform/foundation/MissingBackend.h"

#include <atomic>

namespace ns {

namespace {
std::atomic<ProcessState*> gState{nullptr};
} // namespace

ProcessState::~ProcessState() {
    // One at a time and outside the lock: a piece's destructor may reach
    // another piece, or make one, which then goes too.
    for (;;) {
        Piece last;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (pieces_.empty()) break;
            last = pieces_.back();
            pieces_.pop_back();
        }
        last.destroy(last.object);
    }
}

void* ProcessState::findLocked(const void* k) const {
    for (const Piece& p : pieces_)
        if (p.key == k) return p.object;
    return nullptr;
}

ProcessState& processState(const char* family) {
    ProcessState* s = gState.load();
    if (!s) missingBackend(family);
    return *s;
}

ProcessState* currentProcessState() { return gState.load(); }

namespace detail {
void setProcessState(ProcessState* state) { gState.store(state); }
} // namespace detail

} // namespace ns
