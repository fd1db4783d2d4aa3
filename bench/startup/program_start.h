// The real program started as its users start it, watched by the start probe (a Qt plugin the
// program loads, tests/package/start_probe): from just before the program is started to the
// file list shown and taking input.
#pragma once

#include <string>
#include <thread>
#include <vector>

namespace bench_startup {

struct ProgramStart {
    bool ok = false;         // the list was seen taking input and the program ended by itself
    double listShownMs = 0;  // the list first on the screen
    double usableMs = 0;     // the list on the screen with the program's event loop running, nothing modal
    double splashMs = 0;     // the splash on the screen (from its showing to the frame's)
    double toolkitMs = 0;    // the toolkit up: its platform loaded (the probe's own start)
    double firstShownMs = 0; // the first window on the screen (the splash; the bare program's frame)
    std::vector<std::string> steps;  // what the probe saw, one line each
};

// Starts `executable` (with `arguments`) under `home` (its settings and run-time folders) with
// the probe in `probeFolder` watching, and waits until it has ended (at most 120 s).
ProgramStart runProgram(const std::string& executable, const std::vector<std::string>& arguments,
                        const std::string& home, const std::string& probeFolder);

// A bare toolkit window standing in for the list (the floor of any start of a Qt program): what
// `bench_startup --bare-window` runs as the program.
int bareWindow(int argc, char** argv);

// A server on 127.0.0.1 that takes every connection and never answers: an update server that
// does not reply. Stops when destroyed.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace bench_startup
