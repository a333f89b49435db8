// The global parameter record and the connection holder.
#include <QCoreApplication>

#include "DataFixture.h"
#include "app/data/clsTableCols.h"

namespace {

using app::clsGlobalParam;
using app::clsMyAdoUtils;
using apptest::DataTest;

// Checks the global parameter record and the connection holder that the program shares through
// appState. Paths run one way: the record works out the database file from the stored setting, the
// mode and BasePath, and the holder wraps that file in a Jet connection string like the one built
// here. The holder opens its connection only when it is asked for and remembers a failed opening.
// Failures arrive in reports_ under module and procedure names, so the tests check that list as
// well as the results.
std::string jet(const std::string& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file + ";Persist Security Info=False";
}

TEST(GlobalParam, NewRecordHoldsTheDefaults) {
    clsGlobalParam gp;
    EXPECT_EQ(gp.ReportYear, 2004);
    EXPECT_EQ(gp.FiscalYearText, "FY 2004-05");
    EXPECT_FALSE(gp.ReconciliationMode);
    EXPECT_FALSE(gp.ForecastingMode);
    EXPECT_EQ(gp.ReportPeriod, 0);
    EXPECT_EQ(gp.CertKey, 0);
    EXPECT_EQ(gp.NumError, 0);
    EXPECT_TRUE(gp.Username.empty());
    EXPECT_EQ(gp.EditCheckDate.serial, 0.0);
    EXPECT_FALSE(gp.bSelpaAu);
    // The fiscal year text is a value of its own and not derived from ReportYear: after the change
    // to 2005 it still reads "FY 2004-05", so whoever changes the year has to set the text too.
    gp.ReportYear = 2005;
    EXPECT_EQ(gp.FiscalYearText, "FY 2004-05");
}

// Every field gets a value of its own; CopyTo must carry all but the four it keeps.
#define RW_FIELDS_INT(X)                                                                         \
    X(logonUserid)                                                                               \
    X(UserGroup) X(LogonUserGroup) X(ReportYear) X(ReportPeriod) X(CountyID) X(DistrictID)       \
        X(LogonCountyID) X(LogonDistrictID) X(SchoolId) X(RescountyId) X(ReschdistId) X(FormNo)  \
            X(NumRecord) X(NumError) X(NumWarning) X(LocCountyID) X(EditCounty) X(EditDistrict)  \
                X(EditSchool) X(GradeEditLow) X(GradeEditHigh) X(SplRLAdj) X(RocpId) X(RocpType) \
                    X(CSPSequence) X(lnglogonCounty) X(lnglogonDistrict) X(lnglogonSchool)
// The fields are listed by type because each type needs its own way of making a value. A new field
// has to join the matching list, or the copy test does not look at it.
#define RW_FIELDS_TEXT(X)                                                                          \
    X(Username)                                                                                    \
    X(CountyName) X(UserCountyName) X(DistrictName) X(DistrictType) X(ResDistrictType) X(formname) \
        X(FormDisplayName) X(FormGroupName) X(PeriodText) X(FiscalYearText) X(LogonCountyName)     \
            X(LogonDistrictName) X(LogonSchoolName) X(ResCountyName) X(ResDistName)                \
                X(UserDistrictName) X(UserPhone) X(UserFax) X(UserEMail) X(FormTitle)              \
                    X(FormDisplayTitle) X(EditSchoolName) X(EditDistrictName) X(SchoolName)        \
                        X(EditContact) X(BasePath) X(PyReasonCode) X(PyCorrectionNote)             \
                            X(PyFormsCorrected) X(AURegion) X(AuName)
#define RW_FIELDS_BOOL(X)                                                                         \
    X(SmallDistrict)                                                                              \
    X(AllCharterDistrict) X(SmallRocp) X(AttSdBlockRocp) X(AttCoeBlockRocp) X(ReconciliationMode) \
        X(ForecastingMode)
#define RW_FIELDS_DATE(X) X(EditCheckDate) X(LastModifiedDate) X(LastExportDate) X(LastImportDate)

// Fills a record through the lists above, copies it into a new one and compares field by field.
TEST(GlobalParam, CopyToCarriesEveryFieldButTheFourItKeeps) {
    clsGlobalParam source;
    // Counted up before each use, so logonUserid gets 101 and the dates carry on where the numbers
    // stop. With distinct values, a number copied into the wrong field shows up.
    int n = 100;
// The cast to the field's own type lets one macro serve integer fields of different widths.
#define SET_INT(f) source.f = static_cast<decltype(source.f)>(++n);
// The field's name becomes part of its value: Username holds "Username-value".
#define SET_TEXT(f) source.f = #f "-value";
#define SET_BOOL(f) source.f = true;
#define SET_DATE(f) source.f = vb::Date{static_cast<double>(++n)};
    // The macros bring their own semicolons, so a list expands to complete statements and needs
    // none after it.
    RW_FIELDS_INT(SET_INT)
    RW_FIELDS_TEXT(SET_TEXT) RW_FIELDS_BOOL(SET_BOOL) RW_FIELDS_DATE(SET_DATE) source.CertKey = 5;
    // The fields that are not copied also get values other than their defaults. Only then do the 0
    // and false found in the target show that CopyTo left them out.
    source.bSelpaAu = true;
    source.bDifferentSelpaLocation = true;
    source.AuCountyId = 9;

    clsGlobalParam target;
    source.CopyTo(target);
// All checks of a list expand on one source line, so the field's name is added to the message to
// tell which one failed.
#define CHECK_SAME(f) EXPECT_EQ(target.f, source.f) << #f;
    RW_FIELDS_INT(CHECK_SAME)
    RW_FIELDS_TEXT(CHECK_SAME) RW_FIELDS_BOOL(CHECK_SAME) RW_FIELDS_DATE(CHECK_SAME)
        EXPECT_EQ(target.CertKey, 0);
    EXPECT_FALSE(target.bSelpaAu);
    EXPECT_FALSE(target.bDifferentSelpaLocation);
    EXPECT_EQ(target.AuCountyId, 0);
}

TEST_F(DataTest, RecordPathsFollowModeSettingAndBasePath) {
    clsGlobalParam gp;
    EXPECT_EQ(gp.RegMDBFile(), db_.databasePath().string());
    EXPECT_EQ(gp.MDBFile(), gp.RegMDBFile());
    // Forecasting alone does not change the file; of the two modes only reconciliation switches
    // MDBFile to the _Recon database below BasePath.
    gp.ForecastingMode = true;
    EXPECT_EQ(gp.MDBFile(), gp.RegMDBFile());
    gp.BasePath = "/opt/rw";
    gp.ReconciliationMode = true;
    EXPECT_EQ(gp.MDBFile(), "/opt/rw/Data/RADUZU_Recon.mdb");
    EXPECT_EQ(gp.ExportPath(), "/opt/rw/Export/");
    // An empty BasePath adds nothing in front, so both paths begin with the slash.
    gp.BasePath.clear();
    EXPECT_EQ(gp.ReconMDBFile(), "/Data/RADUZU_Recon.mdb");
    EXPECT_EQ(gp.ExportPath(), "/Export/");

    // Without the setting: the running program's folder, whatever BasePath says; a new value
    // is read at the next call.
    win::DeleteSetting("OSB-QVN", "Setting", "Database");
    EXPECT_EQ(gp.RegMDBFile(),
              QCoreApplication::applicationDirPath().toStdString() + "/Data/RADUZU.mdb");
    win::SaveSetting("OSB-QVN", "Setting", "Database", "/elsewhere/x.mdb");
    EXPECT_EQ(gp.RegMDBFile(), "/elsewhere/x.mdb");
}

TEST_F(DataTest, HolderBuildsItsStringFromTheRecordAndOpensOnDemand) {
    const std::string file = db_.databasePath().string();
    EXPECT_EQ(app::adoUtils().ConnectionString, jet(file));
    EXPECT_EQ(app::appState().gstrConnectionString, jet(file));

    clsMyAdoUtils fresh;  // not opened by its construction
    // The string is ready as soon as the holder is constructed, before any connection is opened.
    EXPECT_EQ(fresh.ConnectionString, jet(file));

    auto& holder = app::adoUtils();
    // The pointer is kept so that the old connection can still be examined after the holder has
    // closed it.
    auto first = holder.Conn();
    holder.CloseConn();
    EXPECT_EQ(first->State(), ado::adStateClosed);
    holder.CloseConn();  // closed already: nothing happens
    auto second = holder.Conn();
    EXPECT_EQ(second->State(), ado::adStateOpen);
    // Reopening makes a new connection object. A pointer taken before CloseConn stays closed, so
    // callers should ask Conn again and not hold on to the old one.
    EXPECT_NE(first, second);
    // The catalog has to work against the second connection, not the closed first one.
    EXPECT_EQ(holder.cat()->Tables().Item("CONTACTS")->Name(), "CONTACTS");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DataTest, RePointingFollowsTheRecordOrAnExplicitFile) {
    auto& holder = app::adoUtils();
    // Kept for comparison: re-pointing changes the holder's own string, while the one in appState
    // stays as it was.
    const std::string before = app::appState().gstrConnectionString;

    // Reconciliation: an empty name follows MDBFile and is handed back.
    app::globalParam().BasePath = db_.folder().string();
    app::globalParam().ReconciliationMode = true;
    holder.CloseConn();
    // The name is passed as a variable because ResetMDBFile writes the file it chose back into it.
    std::string name;
    holder.ResetMDBFile(name);
    EXPECT_EQ(name, db_.folder().string() + "/Data/RADUZU_Recon.mdb");
    EXPECT_EQ(holder.ConnectionString, jet(name));
    EXPECT_EQ(app::appState().gstrConnectionString, before);

    // A forecast copy named explicitly.
    app::globalParam().ReconciliationMode = false;
    // A second test database with a file of its own, so the data source tells which of the two was
    // opened.
    rwtest::TestDatabase forecast;
    std::string forecastFile = forecast.databasePath().string();
    holder.ResetMDBFile(forecastFile);
    holder.OpenConn();
    EXPECT_EQ(holder.Conn()->DataSource(), forecastFile);
    // An explicit file does not touch the record: MDBFile still names the regular database while
    // the holder is connected to the copy. The file actually in use is known from the connection,
    // not from the record.
    EXPECT_EQ(app::globalParam().MDBFile(), db_.databasePath().string());
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DataTest, HolderFailuresReachTheHandlerUnderTheirNames) {
    // Before any record exists the string cannot be built.
    app::appState().gGlobalParam.reset();
    // The constructor does not throw when the record is missing. The failure goes to the handler
    // and the holder is left with an empty string.
    clsMyAdoUtils orphan;
    EXPECT_TRUE(orphan.ConnectionString.empty());
    ASSERT_FALSE(reports_.empty());
    EXPECT_EQ(reports_[0].module, "clsMyAdoUtils");
    EXPECT_EQ(reports_[0].procedure, "Class_Initialize");
    // The holders constructed below read the record, so one has to exist again before they are
    // built.
    app::appState().gGlobalParam = std::make_unique<clsGlobalParam>();
    reports_.clear();

    // A missing database: OpenConn reports it once. Later calls get the closed connection
    // without trying again (the file that turns up meanwhile is not opened) and without a
    // report; an explicit OpenConn tries anew.
    clsMyAdoUtils missing;
    std::string file = (db_.folder() / "absent.mdb").string();
    missing.ResetMDBFile(file);
    // Conn hands back a connection object even when opening failed, so callers tell the failure by
    // its state and not by a null pointer.
    EXPECT_EQ(missing.Conn()->State(), ado::adStateClosed);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].procedure, "OpenConn");
    // This remembered failure is what keeps the following calls from trying again.
    ASSERT_TRUE(missing.openFailure());
    std::filesystem::copy_file(db_.databasePath(), file);
    EXPECT_EQ(missing.Conn()->State(), ado::adStateClosed);
    missing.cat();
    EXPECT_EQ(missing.Conn()->State(), ado::adStateClosed);
    EXPECT_EQ(reports_.size(), 1u);
    // A successful explicit opening clears the remembered failure, and the report count stays at
    // 1.
    missing.OpenConn();
    EXPECT_EQ(missing.Conn()->State(), ado::adStateOpen);
    EXPECT_FALSE(missing.openFailure());
    EXPECT_EQ(reports_.size(), 1u);
    reports_.clear();

    // The schema helpers read the catalog as it is: unbound before the first OpenConn.
    clsMyAdoUtils unbound;
    // getTables does not open the connection by itself: it reports the failure and returns an
    // empty collection, so the result can still be counted.
    EXPECT_EQ(unbound.getTables()->Count(), 0);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].procedure, "getTables");
    reports_.clear();

    // Dlookup names the column by fld without its first nine characters.
    auto& holder = app::adoUtils();
    // "DISTINCT " is nine characters long with its blank, so what remains is ComponentTypeName,
    // the column the query returns.
    EXPECT_EQ(vb::CStr(holder.Dlookup("DISTINCT ComponentTypeName", "ComponentType",
                                      "ComponentTypeID = 2")),
              "Validate");
    EXPECT_TRUE(reports_.empty());
    // Without the prefix the nine characters cut off are "Component". The remaining "TypeName" is
    // no column of the result, so the lookup fails and is reported.
    holder.Dlookup("ComponentTypeName", "ComponentType", "ComponentTypeID = 2");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].procedure, "Dlookup");
}

TEST_F(DataTest, HolderSchemaHelpersReadTheCatalog) {
    auto& holder = app::adoUtils();
    auto tables = holder.getTables();
    EXPECT_TRUE(tables->ContainData("Error_Log"));
    EXPECT_TRUE(tables->ContainData("ComponentConfiguration"));
    // The fields come in the order of the table's columns, which the joined text makes visible.
    EXPECT_EQ(holder.getFields("ComponentConfiguration")->Join(","),
              "ComponentTypeID,ComponentName,Fiscal_Year,Period_ID");
    // This key has two columns, so the helper must return all parts of a compound key and not just
    // the first.
    EXPECT_EQ(holder.getPKFields("taxcoe")->Join(","), "county_id,loc_county_id");

    struct Case {
        std::string table, field, expected;
    };
    // An empty table or field name gives "NA" and, as the check at the end confirms, no report.
    // Real columns are sorted into STRING, NUMBER and DATE.
    const Case cases[] = {
        {"", "ComponentName", "NA"},
        {"ComponentConfiguration", "", "NA"},
        {"ComponentConfiguration", "ComponentName", "STRING"},
        {"ComponentConfiguration", "Fiscal_Year", "NUMBER"},
        {"LEA_FORMS_STATUS", "LAST_MODIFIED_DATE", "DATE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holder.getFieldDataType(c.table, c.field), c.expected) << c.table << c.field;
    }
    // Sorts the bare type codes without a database. Booleans and GUIDs fall into OTHER, so OTHER
    // does not mean that a type is unknown.
    for (auto [type, expected] :
         std::vector<std::pair<int, std::string>>{{ado::adBoolean, "OTHER"},
                                                  {ado::adNumeric, "NUMBER"},
                                                  {ado::adDBTimeStamp, "DATE"},
                                                  {ado::adVarWChar, "STRING"},
                                                  {ado::adGUID, "OTHER"},
                                                  {ado::adSmallInt, "NUMBER"}}) {
        EXPECT_EQ(app::dataTypeClass(type), expected) << type;
    }

    // A recordset in memory is enough here, since getFieldDataTypeNew is given the field itself
    // and no table name.
    auto rs = std::make_shared<ado::Recordset>();
    rs->Fields().Append("N", ado::adInteger, 0, ado::adFldIsNullable);
    rs->Open();
    rs->AddNew();
    rs->setValue("N", vb::Variant::Null());
    // The value counts as well as the column type: the same integer column gives "NA" while it
    // holds Null and "NUMBER" once it holds 3.
    EXPECT_EQ(holder.getFieldDataTypeNew(rs->Fields().Item("N")), "NA");
    rs->setValue("N", vb::Variant::Long(3));
    EXPECT_EQ(holder.getFieldDataTypeNew(rs->Fields().Item("N")), "NUMBER");
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
