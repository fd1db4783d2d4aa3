// A wait for what another process makes (a file a program started in the background writes, the
// lines it adds): as long as it takes, up to a limit no loaded machine comes near, so nothing
// counts on either program's speed.
//
//   ASSERT_TRUE(testing_support::waitFor([&] { return fs::exists(record); }));
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

inline constexpr std::chrono::milliseconds kGenerousWait{120000};

// True once `done` holds; false when the limit passed first.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kGenerousWait) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace testing_support
