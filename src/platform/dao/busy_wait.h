// How long an operation waits for a file another connection (another program) has locked before it
// gives up with 3218 / 3045. 250 ms by default; a long run beside other programs (the pre-print
// check over every land) waits longer than any save of theirs holds the file, for as long as it runs.
//
//   const dao::BusyWait wait(2000);   // connections opened from now on wait up to 2 s
#pragma once

namespace dao {

inline constexpr int kDefaultBusyWaitMs = 250;

// The wait given to connections opened from now on (in milliseconds).
int busyWaitMs();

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
