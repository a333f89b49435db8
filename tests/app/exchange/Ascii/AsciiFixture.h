#pragma once
// The ASCII tests' program context: a fresh demo database in a program folder (Import, Export),
// the program-wide record on Larchmere County (98) for P-2 of 2004 as a county office logon, the
// shared connection on the database, errors collected, every box scripted; and the county at its
// size, with its charter block grant and district attendance rows and their file.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/ProgramFolder.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/exchange/AsciiCodec.h"
#include "app/exchange/AsciiExport.h"
#include "app/status/CertKeys.h"
#include "support/ProgramState.h"
#include "support/SharedConnection.h"
#include "support/SqliteQuery.h"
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

    // Stamps the certification keys of every row of the table, as a save stamps them.
    void stampKeys(const std::string& table) {
        ado::RecordsetPtr rs =
            app::paramquery::readDetached(app::adoUtils().Conn(), "SELECT * FROM " + table);
        app::SetCertKeysInRs(table, rs, false);
        rs->setActiveConnection(app::adoUtils().Conn());
        rs->UpdateBatch();
    }

    // The county at its size: 80 districts and 350 charter schools beside the demo county's
    // LEAs. Each district has its district attendance row; each charter school three charter
    // block grant rows: its resident ADA, the ADA of pupils of the next district, its
    // supplemental hours. The keys are stamped.
    void fillCounty() {
        const std::string n =
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ";
        for (
            const std::string& sql :
            {n + "79) INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "LEA_TYPE, COUNTY_NAME, SCHOOL_DISTRICT_NAME, STAT_TYPE, CHARTER_ID) SELECT 2004, "
                 "98, 60001 + i, 0, 3, 'Larchmere County', 'District ' || (60001 + i), 'OPEN', "
                 "'N' FROM n",
             n + "349) INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, "
                 "LEA_TYPE, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, STAT_TYPE, CHARTER_ID) "
                 "SELECT 2004, 98, 60001 + i % 80, 9900001 + i, 4, 'Larchmere County', "
                 "'District ' || (60001 + i % 80), 'Charter ' || i, 'OPEN', 'Y' FROM n",
             n + "79) INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                 "SCHOOL_ID, ELEM_REGSCHL_KINDER, HIGH_REGSCHL_KINDER, ELEM_ADA_TOT) SELECT 2004, "
                 "2, "
                 "98, 60001 + i, 0, i / 4.0, 100 - i, i * 0.1 FROM n",
             n + "349), t(type, next) AS (VALUES (1, 0), (11, 1), (2, 0)) INSERT INTO ATT_CS_BG_U "
                 "(FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "RES_COUNTY_ID, "
                 "RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO, Kinder1, G1to31, G9to122) SELECT 2004, 2, "
                 "98, 60001 + i % 80, 9900001 + i, 98, 60001 + (i + next) % 80, type, 45, "
                 "i / 4.0 + type, i * 0.1, NULL FROM n, t"})
            rwtest::query(db.databasePath(), sql);
        stampKeys("ATT_SD");
        stampKeys("ATT_CS_BG_U");
    }

    // The ASCII export's file of the table's rows of every LEA that has some.
    std::vector<std::string> countyFile(const std::string& table, int32_t formNo) {
        app::ascii::ExportRequest r{
            table, formNo, {}, 2004, 2, 2, db.exportDir() / (table + ".txt")};
        for (const auto& lea : rwtest::query(
                 db.databasePath(), "SELECT DISTINCT SCHOOL_DISTRICT_ID, SCHOOL_ID FROM " + table +
                                        " WHERE COUNTY_ID = 98 AND FISCAL_YEAR = "
                                        "2004 AND PERIOD_ID = 2"))
            r.leas.push_back({lea[0], lea[1], "98"});
        const app::ascii::ExportResult e = app::ascii::exportAsciiFile(app::adoUtils().Conn(), r);
        EXPECT_TRUE(e.exported) << e.failure;
        return app::ascii::readLines(r.file);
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
