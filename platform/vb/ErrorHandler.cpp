/*
 * Keeps one process-wide error handler behind a mutex, and routes each trapped error to it or,
 * when none is installed, to stderr.
 */
#include "vb/ErrorHandler.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace vb {
namespace {

std::mutex& handlerMutex() {
    static std::mutex m;
    return m;
}

ErrorHandler& installedHandler() {
    static ErrorHandler h;
    return h;
}

}  // namespace

ErrorHandler setErrorHandler(ErrorHandler handler) {
    std::lock_guard<std::mutex> lock(handlerMutex());
    // Taking the old handler and storing the new one happen under one lock, so concurrent callers
    // cannot both receive the same previous handler.
    ErrorHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

ErrAction handleError(const Err& err, std::string_view module, std::string_view procedure) {
    // The handler is copied under the lock and called after its release. It may therefore call
    // setErrorHandler itself; with the non-recursive mutex still held, that would deadlock.
    ErrorHandler handler;
    {
        std::lock_guard<std::mutex> lock(handlerMutex());
        handler = installedHandler();
    }
    if (handler) return handler(err, module, procedure);
    std::fprintf(stderr, "Error No: %ld\nDescription: %s\nSource: %.*s\nProcedure: %.*s\n",
                 err.Number, err.Description.c_str(), static_cast<int>(module.size()),
                 module.data(), static_cast<int>(procedure.size()), procedure.data());
    return ErrAction::Ignore;
}

}  // namespace vb
