#pragma once
// Another SQLite program on a database, in a process of its own: the sqlite3 shell, given
// statements on its input. It keeps no record of what it writes; a read it begins holds its moment
// of the file (and so cuts a checkpoint short), and as the last connection to end it takes the
// whole log into the file and deletes it, as SQLite does.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace rwtest {

class AnotherProgram {
  public:
    explicit AnotherProgram(const std::filesystem::path& database) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
            ::execlp("sqlite3", "sqlite3", "-batch", "-bail", database.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
        run(".timeout 5000");
    }
    ~AnotherProgram() {
        if (pid_ > 0 && !ended_) end();
    }
    AnotherProgram(const AnotherProgram&) = delete;
    AnotherProgram& operator=(const AnotherProgram&) = delete;

    // Runs `sql` and waits until the program has answered it; false when it ended first (an
    // error ends it). What it wrote is in said().
    bool run(const std::string& sql) {
        const std::string mark = "rwtest-answered-" + std::to_string(++asked_);
        const std::string text = sql + "\nSELECT '" + mark + "';\n";
        if (::write(input_, text.data(), text.size()) != ssize_t(text.size())) return false;
        for (;;) {
            if (said_.find(mark + "\n") != std::string::npos) return true;
            char buffer[4096];
            const ssize_t n = ::read(output_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            said_.append(buffer, size_t(n));
        }
    }

    // Its input ends, as when its user quits it: its connection closes. True when it ended by
    // itself with nothing wrong.
    bool end() {
        ended_ = true;
        ::close(input_);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(output_, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) said_.append(buffer, size_t(n));
        ::close(output_);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Ended by the system, as a kill or a crash ends it: what it holds stays as it lies.
    void kill() {
        ended_ = true;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        ::close(input_);
        ::close(output_);
    }

    const std::string& said() const { return said_; }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
    int asked_ = 0;
    bool ended_ = false;
    std::string said_;
};

}  // namespace rwtest
