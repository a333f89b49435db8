// One batch step: its rows found, added or rebuilt, calculated, saved and stamped in one
// transaction, and nothing of it kept when any part fails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchFixture.h"
#include "app/batch/BaseRevenue.h"
#include "app/data/clsGlobalParam.h"

namespace batchtest {
namespace {

using app::batch::BaseRevenue;
using app::batch::StepArgs;
using app::batch::StepOutcome;

// Builds the arguments shared by the steps below; every field not named here keeps its StepArgs
// default, so a test that needs a school, a name or a licence number sets it afterwards. The
// default district, 98765, is the one the unemployment tests fill with inputs.
StepArgs step(const std::string& table, int16_t form, int32_t district = 98765) {
    StepArgs a;
    a.table = table;
    a.formNo = form;
    a.district = district;
    return a;
}

// A calculator that answers true and keeps what it was handed.
struct Recorder {
    // Grows with every calculation and is never cleared, so a Recorder handed to two steps lists
    // the rows of both; a test that needs one step's rows makes a new one.
    std::vector<std::string> rows;  // "<district>/<school>/<res district>" per row
    // The collection of the latest calculation, and null until one has run; test it before reading
    // an item.
    ParamCollectionPtr params;
    // The returned function writes into this object through its captured pointer, so the Recorder
    // has to outlive the step that calls it.
    app::batch::Calculator calculator() {
        return [this](const std::string&, ado::RecordsetPtr& rs, const ParamCollectionPtr& p,
                      std::string*) {
            params = p;
            // Rewinds first, so the list does not depend on where the step left the cursor.
            for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
                std::string row = vb::CStr(rs->Value("SCHOOL_DISTRICT_ID")) + "/" +
                                  vb::CStr(rs->Value("SCHOOL_ID"));
                // Only the worksheets kept per district of residence have these columns. With them
                // a row reads "98711/0/98722 North", without them "98722/9802002".
                if (rs->Fields().Contains("RES_SCHOOL_DISTRICT_ID"))
                    row += "/" + vb::CStr(rs->Value("RES_SCHOOL_DISTRICT_ID")) + " " +
                           vb::CStr(rs->Value("RES_SCHOOL_DISTRICT_NAME"));
                rows.push_back(row);
            }
            // No figure is written into the rows, so what the step then saves is what it had
            // prepared itself.
            return true;
        };
    }
};

// The worksheet figure is the insurance amount less the preloaded expense of 1000: 5000 gives
// 4000, and after the change to 7000 it must be 6000, still in one row.
TEST_F(BatchTest, AFirstStepAddsTheKeyRowAndASecondRecalculatesIt) {
    unemploymentInputs(98765, 5000);
    const auto args = step("RevUnemployment", 124);
    ASSERT_EQ(BaseRevenue(conn(), districtRun(), args, inProcess).outcome, StepOutcome::Saved);
    EXPECT_EQ(count("REVUNEMPLOYMENT"), 1);
    EXPECT_EQ(vb::CDbl(value("SELECT TotUnEmpRev FROM REVUNEMPLOYMENT WHERE SCHOOL_ID = 0 AND "
                             "PERIOD_ID = 2 AND SCHOOL_DISTRICT_ID = 98765")),
              4000);
    // Nothing in the test's own inputs sets CERT_KEY, so a value here has to come from the step.
    EXPECT_FALSE(value("SELECT CERT_KEY FROM REVUNEMPLOYMENT").isNull());

    // Only the source amount changes. A step that found its row and kept the old figure would
    // still show 4000 below.
    exec("UPDATE DISTRICTLIMITK12 SET UnemploymentInsurance = 7000");
    ASSERT_EQ(BaseRevenue(conn(), districtRun(), args, inProcess).outcome, StepOutcome::Saved);
    EXPECT_EQ(count("REVUNEMPLOYMENT"), 1);
    EXPECT_EQ(vb::CDbl(value("SELECT TotUnEmpRev FROM REVUNEMPLOYMENT")), 6000);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BatchTest, AFailedStepLeavesNothingSavedOrStamped) {
    unemploymentInputs(98765, 5000);
    const auto args = step("RevUnemployment", 124);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        app::batch::Calculator calculate;
    } cases[] = {
        {"the calculation answers False (no Preload row)", [this] { exec("DELETE FROM Preload"); },
         inProcess},
        {"no calculation component", [] {},
         [](const std::string&, ado::RecordsetPtr&, const ParamCollectionPtr&, std::string* note) {
             *note = "Cannot create calculation object";
             // A false answer is what fails the step; the note is how a calculator passes on its
             // reason, as inProcess does with the error's description.
             return false;
         }},
        {"the database refuses the write",
         [this] {
             // RAISE(ABORT) makes SQLite reject the insert but leaves the surrounding transaction
             // open, so undoing the rest is up to the caller.
             rawSql(
                 "CREATE TRIGGER refuse BEFORE INSERT ON REVUNEMPLOYMENT BEGIN "
                 "SELECT RAISE(ABORT, 'refused'); END");
         },
         inProcess},
        {"the worksheet table does not exist", [] {}, inProcess},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Case has no field for the arguments, so the one case with another table is picked out by
        // its name. The two texts must stay equal, or that case would run on RevUnemployment.
        const auto a = std::string(c.name) == "the worksheet table does not exist"
                           ? step("NoSuchWorksheet", 124)
                           : args;
        const auto result = BaseRevenue(conn(), districtRun(), a, c.calculate);
        EXPECT_EQ(result.outcome, StepOutcome::Failed);
        // The outcome alone is not enough: each kind of failure must also come with words to show
        // the user.
        EXPECT_FALSE(result.reason.empty());
        EXPECT_EQ(count("REVUNEMPLOYMENT"), 0);
    }
}

// The residence rows of a district, rebuilt from the basic aid choice attendance (form 7) and
// from the charter supplement ADA (form 318: the district's own, or those of the charter schools
// that name it as DeniedLEA, stored under the district).
TEST_F(BatchTest, RebuiltWorksheetsTakeOneRowPerDistrictOfResidence) {
    // Four source rows, of which two count. The ones marked "Other period" (period 1) and "Other
    // year" (2003) differ from the run's 2004 and period 2 in one key column each, so a query that
    // forgot either column would add residence 98733.
    exec(
        "INSERT INTO ATT_SD_BS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_SCHOOL_DISTRICT_NAME) VALUES "
        "(2004, 2, 98, 98711, 0, 98, 98722, 'North'), (2004, 2, 98, 98711, 0, 98, 98765, "
        "'Larchmere'), (2004, 1, 98, 98711, 0, 98, 98733, 'Other period'), "
        "(2003, 2, 98, 98711, 0, 98, 98733, 'Other year')");
    // Schools 9801002 and 9801099 of district 98711 both have residents of 98711, and the rebuilt
    // worksheet must merge them into one row. The third source row is stored under district 98765
    // and is reached only through the denial code.
    exec(
        "INSERT INTO ADACSBA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_SCHOOL_DISTRICT_NAME) VALUES "
        "(2004, 2, 98, 98711, 9801002, 98, 98711, 'Brackenridge'), "
        "(2004, 2, 98, 98711, 9801099, 98, 98711, 'Brackenridge'), "
        "(2004, 2, 98, 98765, 9801001, 98, 98765, 'Larchmere')");
    struct Case {
        const char* name;
        StepArgs args;
        std::vector<std::string> rows;
    } cases[] = {
        {"basic aid choice",
         step("BasicAidChoiceCalculation", 7, 98711),
         {"98711/0/98722 North", "98711/0/98765 Larchmere"}},
        {"own supplement rows, one per residence",
         [] {
             auto a = step("BasicAidSupplementCalculation", 318, 98711);
             // A denial code equal to the district itself selects the district's own source rows
             // and no others.
             a.denialCode = 98711;
             return a;
         }(),
         {"98711/0/98711 Brackenridge"}},
        // Sycamore Ridge (98765) names Brackenridge as DeniedLEA: its district's rows count.
        {"rows through the charter schools that name the district",
         [] {
             auto a = step("BasicAidSupplementCalculation", 318, 98711);
             // With 98765 as the denial code that district's source row is taken in as well, yet
             // the result is stored under 98711, as the first number of both expected rows shows.
             a.denialCode = 98765;
             return a;
         }(),
         {"98711/0/98711 Brackenridge", "98711/0/98765 Larchmere"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        ASSERT_EQ(BaseRevenue(conn(), districtRun(), c.args, recorder.calculator()).outcome,
                  StepOutcome::Saved);
        // Compares ordered lists, so the residences must also arrive in ascending order: 98722
        // before 98765.
        EXPECT_EQ(recorder.rows, c.rows);
        // The last two cases fill the same table. The first of them leaves one row and the second
        // must leave two, not three, which shows that a rebuild replaces the district's earlier
        // rows instead of adding to them.
        EXPECT_EQ(count(c.args.table + " WHERE SCHOOL_DISTRICT_ID = 98711"),
                  static_cast<long>(c.rows.size()));
    }

    // Without source rows the district's rows go and nothing is calculated.
    exec("DELETE FROM ATT_SD_BS");
    // A new Recorder, so that an empty list speaks for this step alone.
    Recorder recorder;
    EXPECT_EQ(BaseRevenue(conn(), districtRun(), step("BasicAidChoiceCalculation", 7, 98711),
                          recorder.calculator())
                  .outcome,
              StepOutcome::NoRows);
    EXPECT_TRUE(recorder.rows.empty());
    // The first case above left two rows here. They must be gone although the outcome is NoRows,
    // so that outcome still changes the table.
    EXPECT_EQ(count("BASICAIDCHOICECALCULATION"), 0);
}

// The same school is run with type 1 and then type 2, and each must get its own row. Recorder does
// not show the type, hence two equal entries in its list; the count of 2 tells the rows apart from
// one row found twice.
TEST_F(BatchTest, ASmallSchoolRowIsKeyedBySchoolAndTypeAndNamed) {
    auto args = step("BrlSdNshs", 66, 98722);
    args.school = 9802002;
    args.feFhType = 1;
    Recorder recorder;
    ASSERT_EQ(BaseRevenue(conn(), districtRun(), args, recorder.calculator()).outcome,
              StepOutcome::Saved);
    args.feFhType = 2;
    ASSERT_EQ(BaseRevenue(conn(), districtRun(), args, recorder.calculator()).outcome,
              StepOutcome::Saved);
    EXPECT_EQ(recorder.rows, (std::vector<std::string>{"98722/9802002", "98722/9802002"}));
    // The name is not among the arguments, so the step has to look it up from the school's number.
    EXPECT_EQ(count("BRLSDNSHS WHERE SCHOOL_ID = 9802002 AND School_Name = 'Granite Flat High "
                    "School'"),
              2);
}

// The figures travel in the run options, but the user group in the step's arguments decides
// whether they are handed over: group 3 gets them, group 2 gets 0.
TEST_F(BatchTest, TheLocalRevenueStepHandsOverTheDistrictsTaxFiguresAsNumbers) {
    auto options = districtRun(3);
    options.localPropertyTax = 1234567;
    options.miscFund = 890.5;
    auto args = step("DistLoRev", 122);
    args.logUserGroup = 3;
    Recorder recorder;
    ASSERT_EQ(BaseRevenue(conn(), options, args, recorder.calculator()).outcome,
              StepOutcome::Saved);
    // Stops here if the calculator was never called, since the next lines read through the
    // pointer.
    ASSERT_TRUE(recorder.params);
    EXPECT_EQ(vb::CDbl(recorder.params->Item("LocalPropertyTax")), 1234567);
    EXPECT_EQ(vb::CDbl(recorder.params->Item("MiscFund")), 890.5);

    // The options keep group 3 and both amounts, so the 0 below can only follow from the group in
    // the arguments.
    args.logUserGroup = 2;
    ASSERT_EQ(BaseRevenue(conn(), options, args, recorder.calculator()).outcome,
              StepOutcome::Saved);
    EXPECT_EQ(vb::CDbl(recorder.params->Item("LocalPropertyTax")), 0);
}

// A cost pool claim (form 100) and a placement (form 6) are found by their key columns, a quote
// in a name included; a claim not stored ends the step, a placement not stored is added with its
// whole key, so that the next step finds it again.
TEST_F(BatchTest, ClaimsAndPlacementsAreFoundByTheirKeyColumns) {
    // Name and licence overlap on purpose: two claims share the name and two share L-1, so a
    // search by either column alone would find two rows. Only both together single out V1.
    exec(
        "INSERT INTO SeCostPool (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
        "Name, LicenseNumber, SelpaLocation, VELDRISStudentID) VALUES (2004, 2, 98, 98765, 0, "
        "'O''Neil Home', 'L-1', 3, 'V1'), (2004, 2, 98, 98765, 0, 'O''Neil Home', 'L-2', 3, 'V2'), "
        "(2004, 2, 98, 98765, 0, 'Other', 'L-1', 3, 'V3')");
    auto claim = step("SeCostPool", 100);
    claim.selpaLocation = 3;
    claim.name = "O'Neil Home";
    claim.selpaLicenseNumber = "L-1";
    Recorder recorder;
    ASSERT_EQ(BaseRevenue(conn(), districtRun(), claim, recorder.calculator()).outcome,
              StepOutcome::Saved);
    EXPECT_EQ(recorder.rows.size(), 1u);
    // No stored claim has L-9. The step must report that and leave the three claims as they are,
    // not add a fourth.
    claim.selpaLicenseNumber = "L-9";
    EXPECT_EQ(BaseRevenue(conn(), districtRun(), claim, recorder.calculator()).outcome,
              StepOutcome::NoRows);
    EXPECT_EQ(count("SeCostPool"), 3);

    auto placement = step("SeNpsLci", 6);
    placement.npsNpaTypeId = 2;
    placement.code = "C'1";
    placement.selpaLocation = 3;
    placement.name = "Hillside";
    placement.lciName = "Hillside LCI";
    placement.selpaLicenseNumber = "LIC-7";
    // The first pass adds the placement and the second must find it by the same key. If a key
    // column were left unwritten, the second pass would miss the row and add another.
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(BaseRevenue(conn(), districtRun(), placement, recorder.calculator()).outcome,
                  StepOutcome::Saved);
    EXPECT_EQ(count("SeNpsLci WHERE code = 'C''1' AND LCilicensenumber = 'LIC-7' AND "
                    "NpsNpaTypeID = 2 AND LCIName = 'Hillside LCI'"),
              1);
    // Counts without conditions, to catch a second row whose key columns differ from those asked
    // for above.
    EXPECT_EQ(count("SeNpsLci"), 1);
}

// The program-wide values are set to a district and form other than the step's (98733 and 21
// against 98765 and 124), so a step that wrote its own there would be noticed.
TEST_F(BatchTest, AStepLeavesTheProgramWideRecordAlone) {
    program().DistrictID = 98733;
    program().FormNo = 21;
    program().formname = "ATT_SD";
    unemploymentInputs(98765, 5000);
    ASSERT_EQ(BaseRevenue(conn(), districtRun(), step("RevUnemployment", 124), inProcess).outcome,
              StepOutcome::Saved);
    EXPECT_EQ(program().DistrictID, 98733);
    EXPECT_EQ(program().FormNo, 21);
    EXPECT_EQ(program().formname, "ATT_SD");
}

}  // namespace
}  // namespace batchtest
