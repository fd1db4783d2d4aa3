// The failure runs of a tool that replaces what a user has (tests/README.md): the steps of its
// replacements (shell::faults) counted, one of them refused as a disk turning read-only would, and
// the message boxes of such runs answered by rules, since which one comes depends on the step.
//
//   const int steps = testing_support::ReplacementSteps([&] { run(); });
//   for (int n = 1; n <= steps; ++n) {
//       testing_support::RefusedStep refused(n);           // the n-th step fails with EROFS
//       testing_support::RuleBoxes boxes({{"エラー番号", forms::vbCancel}});
//       run();  ... the target old or new, whole ...
//   }
#pragma once

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/message_box.h"
#include "platform/shell/file_faults.h"

namespace testing_support {

// While it lives, the n-th step (from 1) of the replacements fails with `err`; 0 refuses none.
// `steps()` counts the steps seen. `of`: only the steps on the paths it takes count (those of the
// tool's target, not of the databases a run happens to create on its way).
using StepPaths = std::function<bool(const std::string& path)>;
class RefusedStep {
public:
    explicit RefusedStep(int n, int err = EROFS, StepPaths of = {}) {
        shell::faults::setStepFailure([this, n, err, of](shell::faults::Step, const std::string& path) {
            if (of && !of(path)) return 0;
            return ++seen_ == n ? err : 0;
        });
    }
    ~RefusedStep() { shell::faults::setStepFailure(nullptr); }
    RefusedStep(const RefusedStep&) = delete;
    RefusedStep& operator=(const RefusedStep&) = delete;
    int steps() const { return seen_; }

private:
    int seen_ = 0;
};

// The steps a whole run of `run` takes (on the paths `of` takes).
inline int ReplacementSteps(const std::function<void()>& run, StepPaths of = {}) {
    RefusedStep counting(0, EROFS, std::move(of));
    run();
    return counting.steps();
}

// A tool's replacements refused at each of their steps in turn, as a disk turning read-only there
// would: `lay` puts the fixture back as it was, `run` runs the tool once, `state` tells what the tool
// replaces holds (after the next start, which finishes or undoes what a refused run left). Every
// refused run must leave `before` or `after`; those that left anything else are named, with the
// step they were refused at. `steps` is 0 for a tool that replaces nothing through the routine.
struct RefusedRuns {
    int steps = 0;
    std::vector<std::string> otherwise;
};
inline RefusedRuns RefuseEachStep(const std::function<void()>& lay, const std::function<void()>& run,
                                  const std::function<std::string()>& state, const std::string& before,
                                  const std::string& after, StepPaths of = {}) {
    RefusedRuns out;
    lay();
    out.steps = ReplacementSteps(run, of);
    for (int n = 1; n <= out.steps; ++n) {
        lay();
        {
            RefusedStep refused(n, EROFS, of);
            run();
        }
        const std::string now = state();
        if (now != before && now != after) out.otherwise.push_back("refused at step " + std::to_string(n) + ": " + now);
    }
    return out;
}

// While it lives, every message box is answered by the first rule whose text is part of its
// prompt, else OK; `prompts` holds what was shown.
class RuleBoxes : public forms::MessageBoxBackend {
public:
    using Rules = std::vector<std::pair<std::string, int>>;
    static std::shared_ptr<RuleBoxes> install(Rules rules) {
        auto boxes = std::shared_ptr<RuleBoxes>(new RuleBoxes(std::move(rules)));
        boxes->previous_ = forms::setMessageBoxBackend(boxes);
        return boxes;
    }
    void uninstall() {
        if (previous_) forms::setMessageBoxBackend(std::move(previous_));
        previous_.reset();
    }
    int show(const forms::MessageBoxRequest& r) override {
        prompts.push_back(r.prompt);
        for (const auto& [part, answer] : rules_)
            if (r.prompt.find(part) != std::string::npos) return answer;
        return forms::vbOK;
    }
    std::string last() const { return prompts.empty() ? std::string() : prompts.back(); }
    std::vector<std::string> prompts;

private:
    explicit RuleBoxes(Rules rules) : rules_(std::move(rules)) {}
    Rules rules_;
    std::shared_ptr<forms::MessageBoxBackend> previous_;
};

}  // namespace testing_support
