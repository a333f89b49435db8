#pragma once
// A clean program state for each test (support/ProgramState.h, without a parameter record: the
// start makes it), and a scripted presenter that fails the test on any unscripted dialog.

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <optional>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "support/ProgramState.h"
#include "support/TestDatabase.h"
#include "support/TestPresenter.h"

namespace shelltest {

// Makes the working database of `db` (a program folder) one of layout version 1, the layout before
// the residence names of AttCoeCHCcSe were renamed, with a residence row; the shipped database
// goes into the folder's Template/, as the start's upgrade reads it.
void makeLayoutOne(const rwtest::TestDatabase& db);

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the program-wide record (as Main does) without the connection.
    app::clsGlobalParam& makeGlobalParam();
    // The program-wide record and an open shared connection to `db`.
    void openDatabase(const rwtest::TestDatabase& db);
    // Registers the staged calculation and validation components in this test's registry.
    void registerComponents();

    QString settingsDir() const { return state_->settingsDir(); }
    std::filesystem::path temp() const { return state_->folder(); }
    std::filesystem::path runtimeDir() const { return state_->runtimeDir(); }

    rwtest::TestPresenter presenter_;
    // Made by SetUp, put back by TearDown.
    std::optional<rwtest::ProgramState> state_;
};

}  // namespace shelltest
