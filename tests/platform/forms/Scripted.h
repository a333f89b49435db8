#pragma once
// A scripted presenter whose unscripted calls fail the running test instead of aborting.

#include <gtest/gtest.h>

#include "forms/ScriptedPresenter.h"

struct TestPresenter : forms::ScriptedPresenter {
    TestPresenter() : scope(*this) {
        onFailure = [](const QString& message) { ADD_FAILURE() << message.toStdString(); };
    }
    forms::PresenterScope scope;
};
