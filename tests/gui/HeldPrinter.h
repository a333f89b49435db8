#pragma once
// A print system of a desktop test's own (support/PrintScheduler.h) whose one printer, "slow",
// the default, keeps each job printing until the test lets it go on: a print run of the program
// waits for its job, its "Please Wait" up, for as long as the test wants. Made before the program
// starts, which it points at itself through a relay that tells the test each request before it
// passes it on (the test may freeze the print system at a given question); the job goes on at
// the latest when it goes.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "gui/harness/Desktop.h"
#include "support/PrintScheduler.h"

namespace gui {

// Between the program and the print system's socket, on threads of its own (a desktop test has
// no application object, which the tests' SchedulerProxy needs): every byte passed on, and each
// request's first line ("GET /printers/slow.ppd HTTP/1.1") told to `before`, on the relay's
// thread, before the request goes on.
class Relay {
  public:
    using Before = std::function<void(std::string_view request)>;
    Relay(const std::string& path, const std::string& target) : target_(target) {
        ::unlink(path.c_str());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un at = address(path);
        listening_ = listener_ >= 0 &&
                     ::bind(listener_, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 &&
                     ::listen(listener_, 64) == 0;
        if (listening_) acceptor_ = std::thread([this] { acceptAll(); });
    }
    ~Relay() {
        if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);  // ends the accept
        if (acceptor_.joinable()) acceptor_.join();
        for (const int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
        for (std::thread& t : pumps_) t.join();
        for (const int fd : sockets_) ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    bool listening() const { return listening_; }
    void setBefore(Before before) {
        const std::lock_guard<std::mutex> lock(mutex_);
        before_ = std::move(before);
    }

  private:
    static sockaddr_un address(const std::string& path) {
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        std::strncpy(at.sun_path, path.c_str(), sizeof at.sun_path - 1);
        return at;
    }
    void acceptAll() {
        for (int client; (client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            const int up = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un at = address(target_);
            if (up < 0 || ::connect(up, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
                // No scheduler behind: the program finds no one there, as without the relay.
                if (up >= 0) ::close(up);
                ::close(client);
                continue;
            }
            sockets_.insert(sockets_.end(), {client, up});
            pumps_.emplace_back([this, client, up] { pump(client, up); });
        }
    }
    // Both ways until either side ends.
    void pump(int client, int up) {
        pollfd ends[2] = {{client, POLLIN, 0}, {up, POLLIN, 0}};
        char buffer[65536];
        while (::poll(ends, 2, -1) > 0 || errno == EINTR) {
            for (int i = 0; i < 2; ++i) {
                if (ends[i].revents == 0) continue;
                const ssize_t n = ::read(ends[i].fd, buffer, sizeof buffer);
                if (n <= 0) return finish(client, up);
                const std::string_view data(buffer, size_t(n));
                if (i == 0 && (data.starts_with("GET ") || data.starts_with("POST "))) {
                    Before before;
                    {
                        const std::lock_guard<std::mutex> lock(mutex_);
                        before = before_;
                    }
                    if (before) before(data.substr(0, data.find("\r\n")));
                }
                for (ssize_t sent = 0, w; sent < n; sent += w)
                    if ((w = ::write(ends[1 - i].fd, buffer + sent, size_t(n - sent))) <= 0)
                        return finish(client, up);
            }
        }
    }
    static void finish(int client, int up) {
        ::shutdown(client, SHUT_RDWR);
        ::shutdown(up, SHUT_RDWR);
    }

    std::string target_;
    int listener_ = -1;
    bool listening_ = false;
    std::thread acceptor_;
    std::vector<int> sockets_;        // the acceptor's alone while it runs
    std::vector<std::thread> pumps_;  // likewise
    std::mutex mutex_;
    Before before_;
};

class HeldPrinter {
  public:
    explicit HeldPrinter(Program& program) {
        if (!temp_.isValid()) {
            failure_ = "no folder for the print system";
            return;
        }
        scheduler_ = std::make_unique<rwtest::PrintScheduler>(temp_.filePath("cups"));
        if (!scheduler_->running()) {
            failure_ = "the print system did not start:\n" + scheduler_->errorLog().toStdString();
            return;
        }
        gate_ = QDir(scheduler_->folder()).filePath("gate");
        if (!scheduler_->addQueue(
                "slow",
                scheduler_->gatedDriver("slow", gate_, rwtest::PrintScheduler::kPassDocument),
                "file:///dev/null", {"-o", "printer-is-shared=false"}) ||
            !scheduler_->client("lpadmin", {"-d", "slow"})) {
            failure_ = "no printer \"slow\":\n" + scheduler_->lastOutput().toStdString();
            return;
        }
        relay_ =
            std::make_unique<Relay>(QDir(scheduler_->folder()).filePath("relay.sock").toStdString(),
                                    scheduler_->socket().toStdString());
        if (!relay_->listening()) {
            failure_ = "no relay before the print system";
            return;
        }
        program.setEnvironment("CUPS_SERVER", QDir(scheduler_->folder()).filePath("relay.sock"));
    }
    ~HeldPrinter() {
        release();
        // The relay's `before` may name the test's own state: it goes first.
        relay_.reset();
    }
    HeldPrinter(const HeldPrinter&) = delete;
    HeldPrinter& operator=(const HeldPrinter&) = delete;

    // Empty once the print system is up with its printer; else what went wrong.
    const std::string& failure() const { return failure_; }
    // The job printing goes on (and every job after it prints at once).
    bool release() const { return !gate_.isEmpty() && QFile(gate_).open(QIODevice::WriteOnly); }
    rwtest::PrintScheduler& scheduler() { return *scheduler_; }
    Relay& relay() { return *relay_; }

  private:
    QTemporaryDir temp_;
    std::unique_ptr<rwtest::PrintScheduler> scheduler_;
    std::unique_ptr<Relay> relay_;
    QString gate_;
    std::string failure_;
};

}  // namespace gui
