#pragma once

// The program's monotonic clock jumps forward, as it does for a process the machine stalled: what
// counts time (elapsed timers, due timers) sees the stall at once, without a test waiting for it.
void leapClock(int ms);
