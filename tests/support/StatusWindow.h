#pragma once
// The Status window (frmStatus, which shows a run's log) answered as a clerk does: read, then
// closed with its Close. Scripted as the next modal window of a test's presenter; the log's text
// goes into `text` when the window shows.
//
// Needs rwapp.

#include <string>

#include "app/shell/frmStatus.h"
#include "forms/LogView.h"
#include "forms/ScriptedPresenter.h"

namespace rwtest {

inline forms::ScriptedPresenter& answerStatusWindow(forms::ScriptedPresenter& presenter,
                                                    std::string& text) {
    return presenter.answerModal([&text](forms::Form& form) {
        auto& status = dynamic_cast<app::frmStatus&>(form);
        text = status.txtStatus->Text().toStdString();
        status.cmdClose_Click();
    });
}

}  // namespace rwtest
