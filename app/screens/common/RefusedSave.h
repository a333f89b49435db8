#pragma once
// A save that the database refuses, as the clerk is told: "The record could not be saved." with
// the reason in words (forms::describeFailure), the database's own text and the statement in the
// box's detail, and Retry (the refused step is tried again) or Cancel (the save stops; what was
// typed stays on the screen). A failure that is not the database's goes on to the handler in
// place before (the "Exception" dialog).

#include "vb/ErrorHandler.h"

namespace app {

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
