/*
 * Forks one child per hardware thread that spins until killed, and tells from the running test's
 * suite name whether load is wanted. The destructor ends and reaps the children by the pids the
 * constructor kept.
 */
#include "gui/harness/Load.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace gui {

BusyCores::BusyCores() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const pid_t parent = getpid();
    for (unsigned i = 0; i < cores; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            // Only what is safe after a fork of a process with threads: ended with the test.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // A parent that died before prctl took effect sends no signal; the changed parent pid
            // shows it.
            if (getppid() != parent) _exit(0);
            volatile unsigned long n = 0;
            for (;;) {
                n = n + 1;
            }
        }
        if (pid > 0) spinners_.push_back(pid);
    }
}

BusyCores::~BusyCores() {
    for (pid_t pid : spinners_) kill(pid, SIGKILL);
    for (pid_t pid : spinners_) waitpid(pid, nullptr, 0);
}

bool runningUnderLoad() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info && std::strncmp(info->test_suite_name(), "UnderLoad/", 10) == 0;
}

}  // namespace gui
