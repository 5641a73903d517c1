/*
 * Keeps logged lines in one process-wide list and passes each to an optional echo, with one mutex
 * guarding both. The statics live inside functions, so they exist from their first use, even
 * during static initialization.
 */
#include "platform/foundation/Log.h"

#include <mutex>

namespace ns {

namespace {
// Lines may come from worker threads (a shell command, a download), so the
// sink guards itself.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& lines() {
    static std::vector<std::string> v;
    return v;
}
LogEcho& echo() {
    static LogEcho e;
    return e;
}
} // namespace

void log(const std::string& line) {
    LogEcho e;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        lines().push_back(line);
        // The echo is copied here and called after the unlock, because an echo that itself logs
        // would otherwise lock the same non-recursive mutex twice.
        e = echo();
    }
    if (e) e(line);
}

std::vector<std::string> logLines() {
    std::lock_guard<std::mutex> lock(logMutex());
    return lines();
}

bool logContains(const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex());
    for (const auto& l : lines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void clearLog() {
    std::lock_guard<std::mutex> lock(logMutex());
    lines().clear();
}

void setLogEcho(LogEcho e) {
    std::lock_guard<std::mutex> lock(logMutex());
    echo() = std::move(e);
}

} // namespace ns
