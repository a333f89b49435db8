#pragma once
// The tests' presenter: a scripted presenter that is in use while it lives and whose unscripted
// or mismatched calls fail the running test instead of aborting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/ScriptedPresenter.h"

namespace rwtest {

struct TestPresenter : forms::ScriptedPresenter {
    TestPresenter() : scope(*this) {
        onFailure = [](const QString& message) { ADD_FAILURE() << message.toStdString(); };
    }
    // The calls of one kind, in order.
    std::vector<Call> of(Kind kind) const {
        std::vector<Call> out;
        for (const Call& c : calls())
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    // The prompts of the message boxes shown, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const Call& c : of(Kind::MsgBox)) out.push_back(c.text.toStdString());
        return out;
    }
    // How many boxes told a refused save: "The record could not be saved." with a reason in
    // words, the database's own text in the detail only.
    int refusedSaves() const {
        int n = 0;
        for (const Call& c : of(Kind::MsgBox))
            if (c.text.startsWith("The record could not be saved.\r\n") && !c.detail.isEmpty() &&
                !c.text.contains("Statement"))
                ++n;
        return n;
    }
    forms::PresenterScope scope;
};

}  // namespace rwtest
