#pragma once
// Which of the clerk's saves each commit of the data layer is of, and who is told of each mark
// (the mark itself: MarkTable.h).

#include <functional>
#include <set>
#include <string>

#include "ado/MarkTable.h"

namespace ado {

// ---- the clerk's saves, for the data layer's commits (SaveMark.cpp)

// One of the clerk's actions: every commit this thread makes while it lives (the innermost one
// alive) is of one save, named `work` for `lea`; empty names are asked of the describer when the
// first commit comes. Outside any, each commit is a save of its own.
class SaveScope {
  public:
    explicit SaveScope(std::string work = {}, std::string lea = {}, const void* source = nullptr);
    ~SaveScope();
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

    // What the data layer asks as it commits on `database`: whether this commit begins a new
    // save (the scope's first on that database), and the names.
    struct Names {
        bool newSave = true;
        std::string lea, work;
    };
    static Names forCommit(const std::string& database);

  private:
    std::string work_, lea_;
    const void* source_;
    std::set<std::string> counted_;  // the databases this save has committed on already
    SaveScope* outer_;
};

// What the program is doing, asked for a scope that names nothing itself: `source` is what the
// scope was made for (the object an event went to), nullptr outside any scope. Set by the program.
using WorkDescriber = std::function<void(const void* source, std::string& lea, std::string& work)>;
void setWorkDescriber(WorkDescriber describer);

// Told of each mark as the commit that carries it is about to be made, with the database's path
// (the start's record of the file keeps the latest). Set by the program.
using MarkObserver = std::function<void(const std::string& database, const SaveMark& mark)>;
void setMarkObserver(MarkObserver observer);
void markCommitting(const std::string& database, const SaveMark& mark);

}  // namespace ado
