// The edit check: Error_Log rows, counts, messages and the findings shown, with a fabricated
// error recordset that the stand-in validation component hands back as its findings.
#include "DataFixture.h"
#include "app/data/modValidationCalculation.h"
#include "forms/Form.h"
#include "forms/ListBox.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace {

using app::EditCheckOutcome;
using apptest::DataTest;

struct Finding {
    int county;
    const char* field;
    const char* type;
    const char* message;
};

class EditCheckTest : public DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        registerTestComponents();
        ASSERT_TRUE(app::ComponentStatus(2004, 3));
        gp_.FormNo = 42;
        previous_ = app::setErrorLogReportPresenter(
            [this](const ado::RecordsetPtr& errors, app::clsGlobalParam& gp) {
                ++shown_;
                shownRows_ = errors->RecordCount();
                shownSort_ = errors->Sort();
                shownRecord_ = &gp;
                errorLogWhileShown_ = count("Error_Log");
            });
    }
    void TearDown() override {
        app::setErrorLogReportPresenter(previous_);
        DataTest::TearDown();
    }

    // A recordset laid out as the validation component's findings.
    static ado::RecordsetPtr findings(const std::vector<Finding>& rows) {
        auto rs = std::make_shared<ado::Recordset>();
        const std::pair<const char*, long> text[] = {
            {"Table_Name", 30},    {"FieldName", 255},
            {"Where_Clause", 255}, {"Error_Check", 70},
            {"Line_Name", 50},     {"Error_Msg", 255},
            {"Error_Type", 10},    {"Where_Clause_Description", 255},
            {"Line_Name2", 50},    {"Caption", 512},
            {"Column_No", 10},     {"Caption2", 255}};
        for (const char* f : {"FiscalYear", "PeriodID", "CountyID", "SchoolDistrictID", "School_ID",
                              "Form_No", "Res_County_ID", "Res_School_District_ID"}) {
            rs->Fields().Append(f, ado::adInteger, 0, ado::adFldIsNullable);
        }
        for (const auto& [f, size] : text) {
            rs->Fields().Append(f, ado::adVarWChar, size, ado::adFldIsNullable);
        }
        rs->Open();
        for (const auto& r : rows) {
            rs->AddNew();
            rs->setValue("FiscalYear", vb::Variant::Long(2004));
            rs->setValue("PeriodID", vb::Variant::Long(3));
            rs->setValue("CountyID", vb::Variant::Long(r.county));
            rs->setValue("SchoolDistrictID", vb::Variant::Long(10));
            rs->setValue("School_ID", vb::Variant::Long(0));
            rs->setValue("Table_Name", vb::Variant("ATT_SD"));
            rs->setValue("FieldName", vb::Variant(r.field));
            rs->setValue("Where_Clause", vb::Variant("COUNTY_ID = 1"));
            rs->setValue("Error_Check", vb::Variant("."));
            rs->setValue("Form_No", vb::Variant::Long(42));
            rs->setValue("Line_Name", vb::Variant("A-1"));
            rs->setValue("Line_Name2", vb::Variant("A-001"));
            rs->setValue("Column_No", vb::Variant("1"));
            rs->setValue("Error_Msg", vb::Variant(r.message));
            rs->setValue("Error_Type", vb::Variant(r.type));
            rs->setValue("Res_County_ID", vb::Variant::Long(1));
            rs->setValue("Res_School_District_ID", vb::Variant::Long(2));
            rs->Update();
        }
        return rs;
    }

    bool check(const std::string& table, ado::RecordsetPtr rs, bool quiet = false) {
        return app::Validate(table, rs, gp_, quiet, nullptr, &outcome_);
    }

    app::clsGlobalParam gp_;
    EditCheckOutcome outcome_ = EditCheckOutcome::NotRun;
    app::ErrorLogReportPresenter previous_;
    int shown_ = 0;
    long shownRows_ = 0;
    std::string shownSort_;
    app::clsGlobalParam* shownRecord_ = nullptr;
    long errorLogWhileShown_ = -1;
};

TEST_F(EditCheckTest, CleanDataPassesAndEmptiesTheLog) {
    execute("INSERT INTO Error_Log (FiscalYear, ErrorType) VALUES (2003, 'E')");
    presenter_.answerMsgBox(forms::vbOK);
    EXPECT_TRUE(check("ATT_SD", std::make_shared<ado::Recordset>()));
    EXPECT_EQ(outcome_, EditCheckOutcome::Passed);
    EXPECT_EQ(presenter_.last().text, "The data has passed the edit check process");
    EXPECT_EQ(presenter_.last().buttons, forms::vbInformation | forms::vbOKOnly);
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(count("Error_Log"), 0);
    EXPECT_EQ(gp_.NumError, 0);
    EXPECT_EQ(gp_.NumWarning, 0);
    EXPECT_NE(gp_.EditCheckDate.serial, 0.0);
    EXPECT_EQ(gp_.EditCheckDate, gp_.LastModifiedDate);
    EXPECT_EQ(app::globalParam().EditCheckDate, gp_.EditCheckDate);
    EXPECT_EQ(app::globalParam().FormNo, 42);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(EditCheckTest, OneRowPerKeyPreferringTheErrorAndEveryFindingCountedByItsType) {
    auto rs = findings({
        {1, "F1", "W", "warning first"},  // one key, the warning listed before the error
        {1, "F1", "E", "the error"},
        {1, "F2", "E", "first"},  // one key, two errors
        {1, "F2", "E", "second"},
        {2, "F1", "W", "alone"},
        {0, "", "W", "all key values zero or empty"},
    });
    EXPECT_FALSE(check("ATT_SD", rs));
    EXPECT_EQ(outcome_, EditCheckOutcome::Findings);

    // The findings were shown first, all of them, sorted as the report lists them.
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(shownRows_, 6);
    EXPECT_EQ(shownSort_,
              "Where_Clause, Res_County_ID, Res_School_District_ID,Line_Name2,Column_No ");
    EXPECT_EQ(shownRecord_, &gp_);
    EXPECT_EQ(errorLogWhileShown_, 0);

    EXPECT_EQ(gp_.NumError, 3);
    EXPECT_EQ(gp_.NumWarning, 3);
    EXPECT_EQ(app::globalParam().NumError, 3);
    EXPECT_EQ(app::globalParam().NumWarning, 3);
    EXPECT_EQ(count("Error_Log"), 4);
    auto one = query("SELECT * FROM Error_Log WHERE CountyID = 1 AND FieldName = 'F1'");
    ASSERT_EQ(one->RecordCount(), 1);
    EXPECT_EQ(vb::Trim(vb::CStr(one->Value("ErrorType"))), "E");
    EXPECT_EQ(vb::CStr(one->Value("ErrorMsg")), "the error");
    EXPECT_EQ(count("Error_Log", "CountyID = 1 AND FieldName = 'F2' AND ErrorMsg = 'first'"), 1);
    EXPECT_EQ(count("Error_Log", "CountyID = 0"), 1);
    EXPECT_EQ(count("Error_Log",
                    "Type = 0 AND EntityID = 0 AND FormNum = 42 AND ResCountyID = 1 "
                    "AND ResSchoolID = 2 AND LineName = 'A-1'"),
              4);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(EditCheckTest, NullsAndOverlongTextsAreStoredAsTheTableTakesThem) {
    auto rs = findings({{1, "F1", "E", "m"}});
    rs->MoveFirst();
    for (const char* f : {"Res_County_ID", "Res_School_District_ID", "Form_No", "Where_Clause",
                          "Error_Check", "Where_Clause_Description", "Error_Msg"}) {
        rs->setValue(f, vb::Variant::Null());
    }
    rs->setValue("FieldName", vb::Variant(std::string(100, 'f')));
    rs->setValue("Line_Name", vb::Variant("SECTION-123456"));
    rs->Update();
    EXPECT_FALSE(check("ATT_SD", rs, true));
    EXPECT_EQ(shown_, 0);
    auto row = query("SELECT * FROM Error_Log");
    ASSERT_EQ(row->RecordCount(), 1);
    EXPECT_TRUE(row->Value("ResCountyID").isNull());
    EXPECT_TRUE(row->Value("ResSchoolID").isNull());
    EXPECT_TRUE(row->Value("FormNum").isNull());
    EXPECT_EQ(vb::CStr(row->Value("WhereClause")), "");
    EXPECT_EQ(vb::CStr(row->Value("ErrorMsg")), "");
    EXPECT_EQ(vb::CStr(row->Value("FieldName")), std::string(64, 'f'));
    EXPECT_EQ(vb::CStr(row->Value("LineName")), "SECTION-12");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(EditCheckTest, FindingsWithNullKeysAreStoredAndGroupedWithTheirLikes) {
    auto rs = findings({
        {1, "F1", "E", "county unknown"},  // these two share a key with a Null county
        {0, "", "E", "unexpected"},        // every key field Null, as a rule set's failure row
        {2, "F1", "W", "county unknown too"},
        {3, "F1", "W", "keyed"},
        {4, "F2", "", "no type"},
    });
    auto setNull = [&](int row, std::initializer_list<const char*> fields) {
        rs->MoveFirst();
        rs->Move(row);
        for (const char* f : fields) rs->setValue(f, vb::Variant::Null());
        rs->Update();
    };
    setNull(0, {"CountyID"});
    setNull(1, {"FiscalYear", "PeriodID", "CountyID", "SchoolDistrictID", "School_ID", "Table_Name",
                "FieldName", "Where_Clause"});
    setNull(2, {"CountyID"});
    setNull(4, {"Error_Type"});

    EXPECT_FALSE(check("ATT_SD", rs, true));
    EXPECT_TRUE(reports_.empty()) << reports_.front().description;
    EXPECT_EQ(outcome_, EditCheckOutcome::Findings);
    EXPECT_EQ(gp_.NumError, 2);
    EXPECT_EQ(gp_.NumWarning, 2);
    EXPECT_EQ(count("Error_Log"), 4);
    auto nullCounty = query("SELECT * FROM Error_Log WHERE CountyID IS NULL AND FiscalYear = 2004");
    ASSERT_EQ(nullCounty->RecordCount(), 1);
    EXPECT_EQ(vb::CStr(nullCounty->Value("ErrorMsg")), "county unknown");
    auto unkeyed = query("SELECT * FROM Error_Log WHERE FiscalYear IS NULL");
    ASSERT_EQ(unkeyed->RecordCount(), 1);
    for (const char* f : {"PeriodID", "CountyID", "SchoolDistrictID", "SchoolID"}) {
        EXPECT_TRUE(unkeyed->Value(f).isNull()) << f;
    }
    for (const char* f : {"TableName", "FieldName", "WhereClause"}) {
        EXPECT_EQ(vb::CStr(unkeyed->Value(f)), "") << f;
    }
    EXPECT_EQ(vb::CStr(unkeyed->Value("ErrorMsg")), "unexpected");
    EXPECT_EQ(count("Error_Log", "CountyID = 3"), 1);
    EXPECT_EQ(count("Error_Log", "CountyID = 4 AND ErrorType = ''"), 1);
}

TEST_F(EditCheckTest, TheSmallSchoolScreensCountOneErrorAtMost) {
    std::vector<Finding> five;
    for (const char* f : {"A", "B", "C", "D", "E"}) five.push_back({1, f, "E", "x"});
    struct Case {
        const char* table;
        int16_t errors;
    };
    for (const Case& c : {Case{"BRL_SD_NSES_ADA", 1}, Case{"BRL_SD_NSHS_ADA", 1},
                          Case{"brl_sd_nses_ada", 5}, Case{"ATT_SD", 5}}) {
        EXPECT_FALSE(check(c.table, findings(five), true));
        EXPECT_EQ(gp_.NumError, c.errors) << c.table;
        EXPECT_EQ(count("Error_Log"), 5) << c.table;
    }
}

TEST_F(EditCheckTest, ACheckThatDidNotRunIsNeverRecordedAsPassed) {
    struct Case {
        const char* what;
        const char* table;
        bool registered;
        std::string message;  // the box, or empty when the central handler reports
    };
    const Case cases[] = {
        {"no component", "ATT_SD", false, "Cannot create validation object"},
        {"no rule set", "NORULES", true, ""},
        {"the check failed", "RAISE", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.registered) com::Registry::remove("OSBValidate2004P2.clsValidate");
        execute("INSERT INTO Error_Log (FiscalYear, ErrorType) VALUES (2003, 'E')");
        gp_.NumError = 7;
        gp_.EditCheckDate = vb::Date{38000.5};
        app::globalParam().EditCheckDate = vb::Date{38000.5};
        presenter_.clear();
        reports_.clear();
        if (!c.message.empty()) presenter_.answerMsgBox(forms::vbOK);

        EXPECT_FALSE(check(c.table, std::make_shared<ado::Recordset>()));
        EXPECT_EQ(outcome_, EditCheckOutcome::NotRun);
        EXPECT_EQ(gp_.NumError, 7);
        EXPECT_EQ(gp_.EditCheckDate.serial, 0.0);
        EXPECT_EQ(app::globalParam().EditCheckDate.serial, 0.0);
        EXPECT_EQ(count("Error_Log"), 0);
        if (c.message.empty()) {
            ASSERT_EQ(reports_.size(), 1u);
            EXPECT_EQ(reports_[0].module, "modValidationCalculation");
            EXPECT_EQ(reports_[0].procedure, "Validate");
        } else {
            ASSERT_EQ(presenter_.calls().size(), 1u);
            EXPECT_EQ(presenter_.last().text.toStdString(), c.message);
            EXPECT_EQ(presenter_.last().buttons, forms::vbExclamation | forms::vbOKOnly);
        }
        registerTestComponents();
    }
}

TEST_F(EditCheckTest, WithoutTheReportThePlainListShowsEveryFinding) {
    app::setErrorLogReportPresenter({});
    int lines = -1;
    presenter_.answerModal([&](forms::Form& form) {
        auto* list = form.findChild<forms::ListBox*>("lstFindings");
        lines = list ? list->ListCount() : -1;
        form.Unload();
    });
    EXPECT_FALSE(check("ATT_SD", findings({{1, "A", "E", "x"}, {1, "B", "W", "y"}})));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(presenter_.pending(), 0u);
}

}  // namespace
