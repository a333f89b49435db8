#include "win/Process.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <vector>

#include <unistd.h>

#include "files/WorkRecord.h"
#include "win/SingleInstance.h"

namespace win {
namespace {

std::mutex g_hooksMutex;

std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

qint32 GetProcessID() {
    return qint32(::getpid());
}

void AddExitHook(std::function<void()> hook) {
    std::lock_guard lock(g_hooksMutex);
    hooks().push_back(std::move(hook));
}

void EndProcess(int exitCode) {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard lock(g_hooksMutex);
        steps.swap(hooks());
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        // A failing step must not keep the process alive.
        try {
            (*it)();
        } catch (...) {
        }
    }
    // The work this process had in hand (its private folders, half-written files) goes with it.
    files::RemoveAllWork();
    SingleInstance::release();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace win
