#pragma once
// What stands at the name of a lock file, as the settings store and the single-instance lock judge
// it before they take their lock: a lock is never taken through a link, and a writer never waits
// on anything but a lock file of this user's.
#include <QString>

namespace win {

// What stands at `lock` when it is no lock file of this user's, in words ("its lock file <lock> is
// a link, not a lock file", "... is a folder, not a lock file", "... is not a lock file",
// "... belongs to another user"); empty when nothing is there or a lock file of this user's is.
QString LockFileProblem(const QString& lock);

}  // namespace win
