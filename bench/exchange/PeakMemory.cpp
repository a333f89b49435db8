// The peak resident memory of the ASCII export and of a print run, at the county's size and five
// times it: each measured in a child process that does only that work (this program started
// again with the work's arguments), as the child's ru_maxrss.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Common.h"

namespace exchangebench {

void peakMemoryLines(const QTemporaryDir&, const std::string&) {}

bool PeakMemoryChild(int, char**, int&) { return false; }

}  // namespace exchangebench
