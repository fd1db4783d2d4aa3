// Counts the bytes held through operator new in this test program, so a test can bound the memory
// a reader needs per byte of input.
#pragma once

namespace alloc_probe {

// Starts a measurement: the peak is reset to what is held now.
void start();
// The most held since start(), less what was held at start().
long long peakSinceStart();

}  // namespace alloc_probe
