// A tiny HTTP server on 127.0.0.1 for tests: it answers every GET with one configured reply (status and body,
// with or without a Content-Length), holds the connection without answering, answers only after a silence,
// or trickles a body a byte at a time. It records the paths asked for and stops when destroyed. Header-only
// so that every test folder that talks HTTP can use it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

struct Reply {
    int status = 200;
    std::string body;
    bool sendLength = true;  // false: the body ends when the connection closes
    bool stall = false;      // true: read the request and never answer
    int trickleMs = 0;       // > 0: after the head, one byte of the body every trickleMs, without end
    int silentMs = 0;        // > 0: read the request, then say nothing for that long before answering
};

class LocalHttpServer {
  public:
    explicit LocalHttpServer(Reply reply = {}) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void setReply(Reply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(reply);
    }
    std::vector<std::string> paths() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_;
    }

    // A port on 127.0.0.1 where nothing listens (connections are refused).
    static int deadPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

  private:
    bool waitReadable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }

    void serve() {
        while (!stop_) {
            if (!waitReadable(fd_, 20)) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            handle(c);
            ::close(c);
        }
    }

    void handle(int c) {
        std::string request;
        char buf[4096];
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (request.find("\r\n\r\n") == std::string::npos && !stop_ &&
               std::chrono::steady_clock::now() < deadline) {
            if (!waitReadable(c, 20)) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        Reply reply;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            size_t start = request.find(' ') + 1, end = request.find(' ', start);
            paths_.push_back(request.substr(start, end - start));
            reply = reply_;
        }
        if (reply.stall) {
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return;
        }
        const auto answerAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.silentMs);
        while (!stop_ && std::chrono::steady_clock::now() < answerAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Reply\r\nConnection: close\r\n";
        if (reply.trickleMs > 0) {
            head += "\r\n";
            if (::send(c, head.data(), head.size(), MSG_NOSIGNAL) <= 0) return;
            while (!stop_) {
                auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.trickleMs);
                while (!stop_ && std::chrono::steady_clock::now() < next) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                if (::send(c, "x", 1, MSG_NOSIGNAL) <= 0) return;
            }
            return;
        }
        if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        std::string all = head + "\r\n" + reply.body;
        size_t sent = 0;
        while (sent < all.size()) {
            ssize_t n = ::send(c, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    Reply reply_;
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace testing_http
