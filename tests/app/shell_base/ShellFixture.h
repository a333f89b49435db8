#pragma once
// A clean program state for each test: its own settings folder, lock folder and component
// registry, a scripted presenter that fails the test on any unscripted dialog, and a fresh
// application state.

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "support/TestDatabase.h"
#include "support/TestPresenter.h"

namespace shelltest {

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

    QString settingsDir() const;
    std::filesystem::path temp() const { return temp_; }

    rwtest::TestPresenter presenter_;

  private:
    std::filesystem::path temp_;
};

}  // namespace shelltest
