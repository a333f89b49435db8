/*
 * Turns whatever a step body throws into one Err, records it, and then either skips the step or
 * lets the handler's answer steer the loop.
 */
#include "vb/Procedure.h"

namespace vb {

Procedure::Procedure(std::string_view module, std::string_view name, Mode mode)
    : module_(module), name_(name), mode_(mode) {}

bool Procedure::step(const std::function<void()>& body) {
    for (;;) {
        std::optional<Err> failure;
        try {
            body();
            return true;
        } catch (const Abort&) {
            throw;
        } catch (const Err& e) {
            failure = e;
        } catch (const std::exception& e) {
            failure = Err(errnum::InternalError, e.what());
        }
        // Handled after the catch blocks, so an exception thrown by handleError() itself leaves
        // step() and is not taken as another failure of the body.
        if (failure->Source.empty()) failure->Source = module_;
        lastError_ = *failure;
        if (mode_ == ResumeNext) return false;
        switch (handleError(*failure, module_, name_)) {
            case ErrAction::Retry:
                continue;
            case ErrAction::Ignore:
                return false;
            case ErrAction::Abort:
                throw Abort(*failure);
        }
    }
}

}  // namespace vb
