#include "com/ModuleState.h"

#include <utility>

namespace com {

namespace {
thread_local std::string connectionString;
thread_local std::string pyConnectionString;
thread_local std::function<void()> doEventsCallback;
}  // namespace

void StoreConnectionString(const std::string& value) {
    connectionString = value;
}
std::string ReadConnectionString() {
    return connectionString;
}
void StorePYConnectionString(const std::string& value) {
    pyConnectionString = value;
}
std::string ReadPYConnectionString() {
    return pyConnectionString;
}

void StoreDoEvents(std::function<void()> doEvents) {
    doEventsCallback = std::move(doEvents);
}

void DoEvents() {
    if (doEventsCallback) doEventsCallback();
}

}  // namespace com
