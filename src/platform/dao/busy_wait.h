// How long an operation waits for a file another connection (another program) has locked before it
// gives up with 3218 / 3045. Seconds by default: another program's commit, which holds the file for
// a moment on a quiet machine, may hold it many times as long on a loaded one or over a network
// share, and a save the user asked for must outwait it rather than fail.
//
//   const dao::BusyWait wait(2000);   // connections opened from now on wait up to 2 s
#pragma once

#include <functional>

namespace dao {

inline constexpr int kDefaultBusyWaitMs = 5000;

// The wait given to connections opened from now on (in milliseconds).
int busyWaitMs();

// A wait that lasts is shown: once it has waited kWaitShownAfterMs, the hook is called on the
// waiting thread before each further pause (every tenth of a second at most), with the time waited
// so far, so that the program can show that it waits and keep its windows painted. None by default.
inline constexpr int kWaitShownAfterMs = 300;
void setWaitingHook(std::function<void(int waitedMs)> hook);

class BusyWait {
public:
    explicit BusyWait(int ms);
    ~BusyWait();
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

private:
    int previous_;
};

}  // namespace dao
