// Faults on demand at the steps of a replacement (shell::Replacement), for the tests of what a tool
// leaves when a write fails or the program dies there: every step (a block written, a file flushed
// or read back, a journal written, a file moved aside, moved in or let go) is shown to a counter
// (the database layer's, which ends a test's child process at a chosen write) and then to a failure
// that may refuse it with an errno (a disk that turns read-only at the third rename).
#pragma once

#include <functional>
#include <string>

namespace shell::faults {

// Note: the note of a replacement in the program folder, written once its disk's mark stands.
enum class Step { Write, Flush, ReadBack, Journal, Aside, In, LetGo, Note };

// Called with every step before it is taken; nullptr removes it.
void setStepCounter(std::function<void(Step, const std::string& path)> counter);
// Asked after the counter: 0 lets the step go on, an errno makes it fail as the system would.
void setStepFailure(std::function<int(Step, const std::string& path)> failure);
// Shows the step to both: 0, or the errno the step must fail with.
int step(Step s, const std::string& path);

}  // namespace shell::faults
