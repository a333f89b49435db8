#pragma once
// The ASCII tests' program context: a fresh demo database in a program folder (Import, Export),
// the program-wide record on Larchmere County (98) for P-2 of 2004 as a county office logon, the
// shared connection on the database, errors collected, every box scripted.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/AppState.h"
#include "app/data/ProgramFolder.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "support/ProgramState.h"
#include "support/SharedConnection.h"
#include "support/TestDatabase.h"
#include "support/TestPresenter.h"
#include "vb/ErrorHandler.h"
#include "win/Settings.h"

namespace rwtest {

class AsciiTest : public ::testing::Test, public SharedConnectionAccess {
  protected:
    void SetUp() override {
        state_.emplace();
        state_->useDatabase(db, false);
        state_->useProgramFolder(db);
        app::clsGlobalParam& g = app::globalParam();
        g.ReportYear = 2004;
        g.ReportPeriod = 2;
        g.CountyID = 98;
        g.DistrictID = 10980;
        g.LogonUserGroup = 2;
    }
    void TearDown() override { state_.reset(); }

    std::filesystem::path file(const std::string& name) const { return db.importDir() / name; }
    // Writes the lines, each ended CR LF.
    std::filesystem::path writeFile(const std::string& name, const std::vector<std::string>& lines) {
        const auto path = file(name);
        std::ofstream out(path, std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
        return path;
    }
    static std::string slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    TestDatabase db{TestDatabase::ProgramFolder};
    // Made by SetUp, put back by TearDown.
    std::optional<ProgramState> state_;
    std::vector<std::string> errors;
    vb::ScopedErrorHandler handler{[this](const vb::Err& e, std::string_view module,
                                          std::string_view procedure) {
        errors.push_back(std::string(module) + "." + std::string(procedure) + ": " + e.Description);
        return vb::ErrAction::Ignore;
    }};
};

}  // namespace rwtest
