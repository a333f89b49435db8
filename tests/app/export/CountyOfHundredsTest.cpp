// The county office's export of a county of some hundreds of LEAs, filled through SQL as its
// clerks fill it (each LEA's attendance form, status row, signers' answers, contact and note):
// the sealed file carries every LEA's rows, and the working database stamps every pair it holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/certify/frmQuestions.h"
#include "app/exchange/Seal.h"
#include "app/export/ExportRun.h"
#include "app/export/ExportSelection.h"
#include "app/status/StatusFixture.h"
#include "forms/Buttons.h"
#include "support/SqliteQuery.h"
#include "support/StatusWindow.h"

namespace {

constexpr int kDistricts = 150, kCharters = 250;

using Lea = std::tuple<std::string, std::string>;  // district, school

class CountyOfHundreds : public rwtest::StatusTest {
  protected:
    void SetUp() override {
        StatusTest::SetUp();
        ASSERT_TRUE(out.isValid());
        QDir(out.path()).mkdir("Export");
        // The districts 70001.. and the charter schools 9700001.. of county 98, each charter
        // under a district, open; then for each its form of the period with a figure, an
        // exportable status row, its signers' answers, contact and note.
        rawSql(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kDistricts) +
            ") INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "LEA_TYPE, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, STAT_TYPE, DISTRICT_TYPE, "
            "CHARTER_ID) SELECT 2004, 98, 70000 + i, 0, 3, 'Larchmere County', 'District ' || "
            "i, 'District ' || i, 'OPEN', 'UNIFIED', 'N' FROM n");
        rawSql(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kCharters) +
            ") INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "LEA_TYPE, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, STAT_TYPE, DISTRICT_TYPE, "
            "CHARTER_ID, CS_BA_CHARTER_FILL_BY_DIST) SELECT 2004, 98, 70001 + i % " +
            std::to_string(kDistricts) +
            ", 9700000 + i, 4, 'Larchmere County', 'District', 'Charter ' || i, 'OPEN', "
            "'UNIFIED', 'Y', 0 FROM n");
        const std::string added =
            " FROM QVN_LEAS WHERE FISCAL_YEAR = 2004 AND COUNTY_ID = 98 AND (SCHOOL_DISTRICT_ID "
            "BETWEEN 70001 AND 79999)";
        rawSql(
            "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, ELEM_REGSCHL_KINDER) SELECT 2004, 2, 98, SCHOOL_DISTRICT_ID, 0, "
            "SCHOOL_DISTRICT_ID / 100.0" +
            added + " AND LEA_TYPE = 3");
        rawSql(
            "INSERT INTO ATT_CS_RL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID) SELECT 2004, 2, 98, SCHOOL_DISTRICT_ID, SCHOOL_ID" +
            added + " AND LEA_TYPE = 4");
        rawSql(
            "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, "
            "NUM_WARNING, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE) SELECT 2004, 2, 98, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, CASE LEA_TYPE WHEN 3 THEN 21 ELSE 41 END, "
            "SCHOOL_ID + SCHOOL_DISTRICT_ID, 1, 0, 0, '2004-10-01 10:00:00', "
            "'2004-10-01 10:30:00'" +
            added);
        rawSql(
            "INSERT INTO VEMO_FORM_NOTES SELECT 2004, 2, 98, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "CASE LEA_TYPE WHEN 3 THEN 'ATT_SD' ELSE 'ATT_CS_RL' END, 'Reviewed.'" +
            added);
        rawSql(
            "INSERT INTO VemoLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, TYPE, Qn1, Qn2, Qn1Comments) SELECT 2004, 2, 98, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, CASE LEA_TYPE WHEN 3 THEN 'DISTRICT' ELSE 'CHARTER' END, 0, 0, ''" +
            added);
        rawSql(
            "INSERT INTO ImportContactInfo (FISCAL_YEAR, PERIOD_ID, county_id, "
            "school_district_id, school_id, SCHOOL_DISTRICT_NAME, CONTACT) SELECT 2004, 2, 98, "
            "SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME, 'Contact of ' || SCHOOL_NAME" +
            added);
        for (const std::string& l :
             rwtest::column(db.databasePath(), "SELECT SCHOOL_DISTRICT_ID || ',' || SCHOOL_ID" +
                                                   added + " ORDER BY 1"))
            leas.insert({l.substr(0, l.find(',')), l.substr(l.find(',') + 1)});
        ASSERT_EQ(leas.size(), size_t(kDistricts + kCharters));

        auto& p = program();
        p.LogonUserGroup = 2;
        p.ReportYear = 2004;
        p.ReportPeriod = 2;
        p.CountyID = 98;
        p.DistrictID = p.LogonDistrictID = 10980;
        p.SchoolId = 0;
        p.BasePath = out.path().toStdString();
        p.Username = "Pat Quill";
        p.UserPhone = "9165550100";
        gp = rwtest::leaRecord(0);
        gp.LogonUserGroup = 2;
        gp.DistrictID = 10980;
        gp.PeriodText = "P-2";
        gp.DistrictName = "Larchmere County Office";
    }

    // The LEAs of the period with a row in `table` of `file` (its LEA key columns), of the
    // added ones.
    std::set<Lea> leasIn(const std::string& file, const std::string& table,
                         const std::string& where = "1") {
        std::set<Lea> found;
        for (const std::string& l : rwtest::column(
                 file, "SELECT SCHOOL_DISTRICT_ID || ',' || SCHOOL_ID FROM " + table +
                           " WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND "
                           "SCHOOL_DISTRICT_ID BETWEEN 70001 AND 79999 AND " +
                           where))
            found.insert({l.substr(0, l.find(',')), l.substr(l.find(',') + 1)});
        return found;
    }

    QTemporaryDir out;
    app::clsGlobalParam gp;
    rwtest::TestPresenter presenter;
    std::set<Lea> leas;
};

TEST_F(CountyOfHundreds, TheWholeCountysFileCarriesEveryLeasRowsAndEveryPairIsStamped) {
    app::exporting::ExportSelection selection(gp);
    selection.load();
    selection.leaTree().changeStatus(0);
    selection.programTree().changeStatus(0);
    const app::exporting::ExportRunArgs args = selection.startArgs(false);
    presenter.answerModal([](forms::Form& f) {
        auto& q = dynamic_cast<app::frmQuestions&>(f);
        q.option("Option1")->setValue(true);
        q.cmdOK->click();
    });
    std::string log;
    rwtest::answerStatusWindow(presenter, log);

    const auto result = app::exporting::ExportCertified(selection, args);

    ASSERT_FALSE(result.fileName.empty());
    ASSERT_TRUE(errors.empty()) << errors.front();
    const exchange::OpenedExport file =
        exchange::OpenSealed(program().ExportPath() + result.fileName, "KWZ");
    const std::string f = file.path();
    // Each LEA's form (the districts' district attendance, the charters' charter attendance),
    // status row, contents row, note, signer's answers and contact.
    std::set<Lea> forms = leasIn(f, "ATT_SD");
    for (const Lea& l : leasIn(f, "ATT_CS_RL")) forms.insert(l);
    EXPECT_EQ(forms, leas);
    EXPECT_EQ(leasIn(f, "LEA_FORMS_STATUS"), leas);
    EXPECT_EQ(leasIn(f, "EXPORT_FILE_INFO"), leas);
    EXPECT_EQ(leasIn(f, "VEMO_FORM_NOTES"), leas);
    EXPECT_EQ(leasIn(f, "VemoLeaNotes", "TYPE <> 'COUNTY'"), leas);
    EXPECT_EQ(leasIn(f, "VemoLeaNotes", "TYPE = 'COUNTY'"), leas);  // the one signature
    EXPECT_EQ(leasIn(f, "ImportContactInfo"), leas);
    // One row each, as many as the working database holds.
    EXPECT_EQ(rwtest::scalar(f,
                             "SELECT count(*) FROM ATT_SD WHERE SCHOOL_DISTRICT_ID BETWEEN "
                             "70001 AND 79999"),
              std::to_string(kDistricts));
    EXPECT_EQ(rwtest::scalar(f,
                             "SELECT count(*) FROM ATT_CS_RL WHERE SCHOOL_DISTRICT_ID BETWEEN "
                             "70001 AND 79999"),
              std::to_string(kCharters));
    // Every pair stamped in the working database with the file's stamp, its log line saying so.
    const std::string stamp =
        rwtest::scalar(f, "SELECT CERTIFIED_DATE FROM EXPORT_FILE_INFO LIMIT 1");
    EXPECT_EQ(leasIn(db.databasePath(), "LEA_FORMS_STATUS", "LAST_EXPORT_DATE = '" + stamp + "'"),
              leas);
    size_t exported = 0;
    for (size_t at = 0;
         (at = log.find("-- Number of Records Exported = 1", at)) != std::string::npos; ++at)
        ++exported;
    EXPECT_GE(exported, leas.size());
}

}  // namespace
