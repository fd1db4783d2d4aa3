#include "clock_leap.h"

#include <atomic>
#include <ctime>

#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<long long> leaptNs{0};
}

void leapClock(int ms) { leaptNs += static_cast<long long>(ms) * 1000000LL; }

// Stands in for the C library's: the toolkit asks it for the time, and the monotonic clocks come
// back as far ahead as the stalls so far put them.
extern "C" int clock_gettime(clockid_t clock, struct timespec* at) {
    const int r = static_cast<int>(syscall(SYS_clock_gettime, clock, at));
    if (r != 0 || (clock != CLOCK_MONOTONIC && clock != CLOCK_MONOTONIC_RAW && clock != CLOCK_MONOTONIC_COARSE &&
                   clock != CLOCK_BOOTTIME))
        return r;
    const long long t = static_cast<long long>(at->tv_sec) * 1000000000LL + at->tv_nsec + leaptNs.load();
    at->tv_sec = static_cast<time_t>(t / 1000000000LL);
    at->tv_nsec = static_cast<long>(t % 1000000000LL);
    return r;
}
