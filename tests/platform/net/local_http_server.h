// A tiny HTTP/1.0 server on 127.0.0.1 for tests: listens on a free port, answers each request
// from a handler on its own thread, and stops (closing every connection) when destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// One thread accepts and serves connections one at a time, so a delayed reply also holds up the
// next client. m_ guards stop_, paths_ and requests_, which the test's thread and the server's
// thread share.
class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;          // waits this long before answering (ends early when the server stops)
        bool hangUp = false;      // closes the connection without a reply
    };
    using Handler = std::function<Reply(const std::string& path)>;

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) throw std::runtime_error("socket failed");
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname then reads back into the
        // same structure.
        a.sin_port = 0;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0)
            throw std::runtime_error("bind/listen failed");
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, because run() uses fd_ at once. By now the members declared after thread_,
        // such as m_ and cv_, are constructed too.
        thread_ = std::thread([this] { run(); });
    }
    ~LocalHttpServer() {
        {
            // Set under the lock so that a delay in serve() cannot miss it between testing stop_
            // and going to sleep.
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        // Joined before the socket is closed, since run() polls and accepts on fd_ until it ends.
        thread_.join();
        ::close(fd_);
    }
    // The thread holds this and the destructor closes fd_, so a copy would share both.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Request paths in the order they arrived, and the raw request heads.
    std::vector<std::string> paths() const {
        std::lock_guard<std::mutex> lock(m_);
        return paths_;
    }
    // Returns a copy made under the lock, so the caller can index it while the server's thread
    // appends.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(m_);
        return requests_;
    }
    int requestCount() const { return static_cast<int>(paths().size()); }

private:
    bool stopping() {
        std::lock_guard<std::mutex> lock(m_);
        return stop_;
    }
    void run() {
        while (!stopping()) {
            pollfd p{fd_, POLLIN, 0};
            // Waits 20 ms at most, so that stop_ is looked at again even when no client comes; a
            // blocking accept would keep the destructor waiting.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            serve(c);
            ::close(c);
        }
    }
    void serve(int c) {
        std::string req;
        char buf[2048];
        // Read the head, bounded in size and time.
        for (int i = 0; i < 100 && req.find("\r\n\r\n") == std::string::npos && req.size() < 65536; ++i) {
            pollfd p{c, POLLIN, 0};
            // 100 rounds of 20 ms let go of a silent client after about 2 seconds.
            if (::poll(&p, 1, 20) <= 0) {
                if (stopping()) return;
                continue;
            }
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<size_t>(n));
        }
        std::string path;
        if (auto sp = req.find(' '); sp != std::string::npos) {
            auto sp2 = req.find(' ', sp + 1);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives 2 characters from index
            // 4: "/a". A head without a space leaves the path empty but is still recorded.
            path = req.substr(sp + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp - 1);
        }
        {
            // Recorded before the handler runs, so a client that has its answer finds its request
            // listed, and hang-ups count too. The lock ends here, so a handler may take it.
            std::lock_guard<std::mutex> lock(m_);
            paths_.push_back(path);
            requests_.push_back(req);
        }
        Reply r = handler_(path);
        if (r.delayMs > 0) {
            std::unique_lock<std::mutex> lock(m_);
            // The wait releases m_ while it sleeps and holds it again on return, so stop_ is read
            // under the lock below.
            cv_.wait_for(lock, std::chrono::milliseconds(r.delayMs), [this] { return stop_; });
            if (stop_) return;
        }
        if (r.hangUp) return;
        std::string out = "HTTP/1.0 " + std::to_string(r.status) + " X\r\nContent-Length: " +
                          std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body;
        size_t sent = 0;
        while (sent < out.size()) {
            // Without MSG_NOSIGNAL, a client that has already given up could end the whole test
            // program with SIGPIPE. send may take only part of the data, hence the loop.
            ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    std::vector<std::string> paths_;
    std::vector<std::string> requests_;
};

}  // namespace testing_support
