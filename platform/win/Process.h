#pragma once
#include <functional>

#include <QtGlobal>

// The program's own process: its id and its end.
namespace win {

// The process id.
qint32 GetProcessID();

// Adds a step that EndProcess runs before the process ends (closing the database, ...). The steps
// run in the reverse order of their adding, each once.
void AddExitHook(std::function<void()> hook);

// Ends the process at once with the exit code, as the system ends a process: the exit steps run,
// the work files and folders this process made are removed (files/WorkRecord.h), the
// single-instance lock is given up and the standard streams are flushed; nothing else (no
// window, no destructor of the running program) gets to run.
[[noreturn]] void EndProcess(int exitCode);

}  // namespace win
