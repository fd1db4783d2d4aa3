/*
 * Keeps two process-wide callbacks behind one mutex and runs whichever are set for each step
 * reported.
 */
#include "platform/shell/file_faults.h"

#include <mutex>

namespace shell::faults {

namespace {
std::mutex g_mutex;
std::function<void(Step, const std::string&)> g_counter;
std::function<int(Step, const std::string&)> g_failure;
}  // namespace

void setStepCounter(std::function<void(Step, const std::string& path)> counter) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_counter = std::move(counter);
}

void setStepFailure(std::function<int(Step, const std::string& path)> failure) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_failure = std::move(failure);
}

int step(Step s, const std::string& path) {
    std::function<void(Step, const std::string&)> counter;
    std::function<int(Step, const std::string&)> failure;
    {
        // Both are copied under the lock and called after its release, so a callback may itself
        // set or clear either one without deadlocking on the non-recursive g_mutex.
        std::lock_guard<std::mutex> lock(g_mutex);
        counter = g_counter;
        failure = g_failure;
    }
    if (counter) counter(s, path);
    return failure ? failure(s, path) : 0;
}

}  // namespace shell::faults
