#pragma once
// The state a component library keeps between calls: its two connection strings and the
// program's message pump. It belongs to the calling thread (each thread has its own, as each COM
// apartment had), every object created on that thread shares it, and it outlives the objects.
// Each library links its own copy of rwcom and so has its own state.

#include <functional>
#include <string>

namespace com {

void StoreConnectionString(const std::string& value);
std::string ReadConnectionString();
void StorePYConnectionString(const std::string& value);
std::string ReadPYConnectionString();

// The callback the program hands in; DoEvents runs it (nothing when none was given).
void StoreDoEvents(std::function<void()> doEvents);
void DoEvents();

}  // namespace com
