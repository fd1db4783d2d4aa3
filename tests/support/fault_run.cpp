#include "support/fault_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace testing_support {

ChildEnd RunChild(const std::function<void()>& body, long long killAtWrite) {
    // Handles of the parent's idle connections must not be used by the child.
    dao::releaseIdleConnections();
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        ::close(fds[0]);
        dao::faults::setWriteHook([killAtWrite](const std::string&, long long n) {
            if (killAtWrite > 0 && n >= killAtWrite) ::kill(::getpid(), SIGKILL);
        });
        int status = 0;
        try {
            body();
        } catch (...) {
            status = 3;
        }
        const long long writes = dao::faults::writeCount();
        const ssize_t w = ::write(fds[1], &writes, sizeof writes);
        (void)w;
        ::_exit(status);
    }
    ::close(fds[1]);
    ChildEnd end;
    long long writes = 0;
    if (::read(fds[0], &writes, sizeof writes) == static_cast<ssize_t>(sizeof writes)) end.writes = writes;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

std::vector<long long> KillPoints(long long writes, int count) {
    std::vector<long long> at;
    if (writes <= 0 || count <= 0) return at;
    for (int i = 0; i < count; ++i) {
        const long long n = count == 1 ? 1 : 1 + (writes - 1) * i / (count - 1);
        if (at.empty() || n != at.back()) at.push_back(n);
    }
    return at;
}

}  // namespace testing_support
