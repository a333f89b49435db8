#pragma once
// A save that the database refuses, as the clerk is told: "The record could not be saved." with
// the reason in words (forms::describeFailure), the database's own text and the statement in the
// box's detail, and Retry (the refused step is tried again) or Cancel (the save stops; what was
// typed stays on the screen). A save whose wait for another program's lock the clerk gave up
// (ado::lockWaitGivenUp) is told as not made, what was typed still on the screen (kGivenUpSave).
// A failure that is not the database's goes on to the handler in place before (the "Exception"
// dialog).

#include "vb/ErrorHandler.h"

namespace app {

inline constexpr const char* kGivenUpSave =
    "The record was not saved: you gave up waiting for another program that has the database "
    "open. What you typed is still on the screen.";

// Tells refused saves as above while it lives.
class RefusedSaveMessages {
  public:
    RefusedSaveMessages();
    ~RefusedSaveMessages();
    RefusedSaveMessages(const RefusedSaveMessages&) = delete;
    RefusedSaveMessages& operator=(const RefusedSaveMessages&) = delete;

  private:
    vb::ErrorHandler previous_;
};

}  // namespace app
