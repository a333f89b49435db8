// The clerk's saves and the observer of marks (SaveMark.h).

#include "ado/SaveMark.h"

#include <mutex>

namespace ado {

namespace {

// Each thread has its own chain of scopes, linked through outer_, so a commit sees only the saves
// of its own thread.
thread_local SaveScope* innermost = nullptr;

struct Hooks {
    std::mutex lock;
    WorkDescriber describer;
    MarkObserver observer;
};

Hooks& hooks() {
    static auto* h = new Hooks;  // never destroyed: commits may come as statics go
    return *h;
}

}  // namespace

SaveScope::SaveScope(std::string work, std::string lea, const void* source)
    : work_(std::move(work)), lea_(std::move(lea)), source_(source), outer_(innermost) {
    innermost = this;
}

SaveScope::~SaveScope() {
    // Scopes must end in the reverse order of their start, on the same thread, or the chain points
    // at the wrong one.
    innermost = outer_;
}

SaveScope::Names SaveScope::forCommit(const std::string& database) {
    Names names;
    SaveScope* s = innermost;
    // insert reports true the first time a database is named in this scope, so only its first
    // commit counts as a new save.
    if (s) names.newSave = s->counted_.insert(database).second;
    if (s && !s->work_.empty()) {
        names.work = s->work_;
        names.lea = s->lea_;
        return names;
    }
    WorkDescriber describer;
    {
        // The describer is copied under the lock and called after it is released, so it can itself
        // call setWorkDescriber() without deadlock.
        std::lock_guard<std::mutex> hold(hooks().lock);
        describer = hooks().describer;
    }
    if (describer) describer(s ? s->source_ : nullptr, names.lea, names.work);
    return names;
}

void setWorkDescriber(WorkDescriber describer) {
    std::lock_guard<std::mutex> hold(hooks().lock);
    hooks().describer = std::move(describer);
}

void setMarkObserver(MarkObserver observer) {
    std::lock_guard<std::mutex> hold(hooks().lock);
    hooks().observer = std::move(observer);
}

void markCommitting(const std::string& database, const SaveMark& mark) {
    MarkObserver observer;
    {
        std::lock_guard<std::mutex> hold(hooks().lock);
        observer = hooks().observer;
    }
    if (observer) observer(database, mark);
}

}  // namespace ado
