// The pick lists over the directory: which rows each list gives for the open screen's form number
// and the selected LEA, on the demo set.

#include <functional>

#include "NavFixture.h"
#include "app/navigation/LeaLookups.h"

namespace navtest {
namespace {

using Ids = std::set<std::string>;

// One pick list with the state it is read under. The rows are filled by position, and column names
// the field whose values are compared with expected.
struct ListCase {
    const char* name;
    int formNo;
    int userGroup;
    int district;
    const char* districtType;
    // Held as a callable so that the lookup runs only after the loop has set the form number and
    // LEA. Plain functions and lambdas that bind an argument both fit.
    std::function<ado::RecordsetPtr()> list;
    const char* column;
    Ids expected;
};

// The lookup can write to its argument, as the empty county id below shows, so it gets a named
// local instead of a temporary. Whatever it writes there is dropped on return.
ado::RecordsetPtr districts(const char* county) {
    vb::Variant c(county);
    return app::getRS_Districts(c);
}

ado::RecordsetPtr taxDistricts(const char* county) {
    vb::Variant c(county);
    return app::getRS_DistrictsForCOETax(c);
}

// The necessary small schools: 1 elementary, 2 high, 3 continuation high.
ado::RecordsetPtr school(int kind) {
    // The county goes in as a number here, while the two helpers above pass it as text.
    vb::Variant c(98);
    if (kind == 1) return app::getRS_DistrictsNSES(c);
    if (kind == 2) return app::getRS_DistrictsNSHS(c);
    return app::getRS_DistrictsNSCHS(c);
}

class LookupsTest : public NavTest {};

// The expected sets show how form and LEA act together. On form 50 the elementary district 98711
// gets three districts without 98722, while the unified 98765 gets all four. For ROC/P 98901 a
// district user gets three members on form 94 but only its own district on form 95.
TEST_F(LookupsTest, EachListGivesTheRowsOfItsFormAndLea) {
    // clang-format off
    const ListCase cases[] = {
        {"counties, new contact", 0, 3, 98765, "UNIF", app::getRS_CountiesForForm, "county_id",
         {"97", "98"}},
        {"counties, cross-county", 80, 3, 98765, "UNIF", app::getRS_CountiesForForm, "county_id",
         {"97"}},
        {"counties, supplemental list", 25, 3, 98765, "UNIF", app::getRS_CountiesForForm,
         "county_id", {"98"}},
        {"districts of residence", 1, 3, 98765, "UNIF", [] { return districts("98"); },
         "district_id", {"98711", "98722", "98733", "98765"}},
        {"form 50, elementary", 50, 4, 98711, "ELEM", [] { return districts("98"); },
         "district_id", {"98711", "98733", "98765"}},
        {"form 50, unified adds no type", 50, 4, 98765, "UNIFIED", [] { return districts("98"); },
         "district_id", {"98711", "98722", "98733", "98765"}},
        // Grades 9 to 12: spans that overlap, never a basic aid district.
        {"form 22, grade span", 22, 3, 98722, "HIGH", [] { return districts("98"); },
         "district_id", {"98722", "98765"}},
        {"form 45, offices and schools", 45, 4, 98765, "UNIFIED", [] { return districts("98"); },
         "district_id", {"10980", "98711", "98722", "98733", "98765"}},
        {"small elementary schools", 111, 3, 98765, "UNIF", [] { return school(1); },
         "school_id", {"9802005"}},
        {"small high schools", 112, 3, 98765, "UNIF", [] { return school(2); },
         "school_id", {"9802004"}},
        {"continuation high schools", 110, 3, 98722, "HIGH", [] { return school(3); },
         "school_id", {"9802003"}},
        {"SELPA districts", 102, 5, 10980, "SELPA AU",
         [] { return app::getRS_SELPADistricts("SR98", false); }, "SELPA_DISTRICT_ID",
         {"10980", "98711", "98722", "98733", "98765"}},
        {"SELPA allocation districts", 102, 5, 10980, "SELPA AU",
         [] { return app::getRS_SELPADistricts("SR98", true); }, "HashedValue",
         {" 98711: 0", " 98765: 0"}},
        {"SELPA AUs of the county", 88, 2, 10980, "UNIFIED",
         [] { return app::getRS_SELPAAus(""); }, "HashedValue", {" 10980: 9809001"}},
        {"SELPA AUs of other regions", 1, 2, 10980, "UNIFIED",
         [] { return app::getRS_SELPAAus("SR98"); }, "HashedValue", {}},
        {"tax counties, P-1", 29, 2, 10980, "UNIFIED", app::getRS_Counties, "countyid", {"97"}},
        {"tax districts, form 29", 29, 2, 10980, "UNIFIED", [] { return taxDistricts("97"); },
         "district_id", {"10970"}},
        {"tax districts, form 30", 30, 2, 10980, "UNIFIED", [] { return taxDistricts("97"); },
         "district_id", {"10980", "98711", "98722", "98733", "98765"}},
        {"small ROC/Ps of a county office", 95, 2, 10980, "UNIFIED",
         [] { return app::getRS_ROCPCounties(true); }, "school_district_id", {"98901"}},
        {"ROC/P members, district user", 94, 3, 98765, "UNIF",
         [] { return app::getRS_DistrictsForROCP("98901", 94); }, "school_district_id",
         {"10980", "98722", "98765"}},
        {"ROC/P members, form 95 district user", 95, 3, 98765, "UNIF",
         [] { return app::getRS_DistrictsForROCP("98901", 95); }, "school_district_id",
         {"98765"}},
        {"ROC/P small high schools", 95, 3, 98722, "HIGH",
         [] { return app::getRS_SchoolForROCP("98722", "98901", 95); }, "school_id",
         {"9802002"}},
    };
    // clang-format on
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The user group serves as both logon and working group, so no row covers a user working
        // as another group.
        app::clsGlobalParam& p = atLea(c.userGroup, c.userGroup, c.district);
        p.FormNo = c.formNo;
        p.DistrictType = c.districtType;
        p.RocpId = 98901;
        // This must follow the assignments above: getRS_CountiesForForm, for one, takes no
        // argument and still gives different counties for forms 0, 80 and 25.
        ado::RecordsetPtr rs = c.list();
        // An empty result may come back as a null pointer or as a recordset without rows, and both
        // pass.
        if (c.expected.empty()) {
            EXPECT_TRUE(!rs || rs->RecordCount() == 0);
        } else {
            // Stops the test before a null recordset is read, which also leaves the later rows of
            // the table unrun.
            ASSERT_TRUE(rs);
            // Compared as sets, so the sort order of a pick list and repeated ids are not checked
            // here.
            EXPECT_EQ(columnSet(rs, c.column), c.expected);
        }
    }
}

TEST_F(LookupsTest, CountyIdsWithoutANumberGiveNoListAndEmptyOnesBecomeMinusOne) {
    atLea(3, 3, 98765);
    // The loop variable is a copy, so the lookup may change it without touching the list of
    // inputs.
    for (vb::Variant county : {vb::Variant::Null(), vb::Variant(""), vb::Variant(0)}) {
        ado::RecordsetPtr rs = app::getRS_Districts(county);
        ASSERT_TRUE(rs);
        // The recordset object exists but was not opened, so a caller must look at its State and
        // not only at the pointer.
        EXPECT_EQ(rs->State(), ado::adStateClosed);
    }
    vb::Variant empty("");
    app::getRS_Districts(empty);
    // The lookup replaces the empty text in the caller's own variable with -1, so the caller goes
    // on with a number.
    EXPECT_EQ(vb::CLng(empty), -1);
    // The three school lists and the SELPA lists give nothing for an empty result.
    vb::Variant c(98);
    // Only the district changes; the user group stays as atLea set it.
    g().DistrictID = 98711;
    // Here no result means a null pointer, unlike the closed recordset of getRS_Districts above.
    EXPECT_FALSE(app::getRS_DistrictsNSHS(c));
    // The quote in the region has to be taken as data: the lookup finds nothing and raises no SQL
    // error.
    EXPECT_FALSE(app::getRS_SELPADistricts("O'Brien", false));
    // A user group without ROC/P lists.
    g().UserGroup = 5;
    // The result is dereferenced at once, so for group 5 the lookup has to return a closed
    // recordset and not a null pointer.
    EXPECT_EQ(app::getRS_ROCPCounties(false)->State(), ado::adStateClosed);
}

TEST_F(LookupsTest, HashedValuesSplitIntoTheirWholeIds) {
    // The ids are split at the colon and not by fixed widths: a four-digit district after the
    // leading space comes out whole as 1234, and the seven-digit school below as 9809001.
    EXPECT_EQ(app::splitHashedValue(" 1234: 0").district, 1234);
    EXPECT_EQ(app::splitHashedValue(" 10980: 9809001").school, 9809001);
    // Empty text gives district 0 and no error.
    EXPECT_EQ(app::splitHashedValue("").district, 0);
}

}  // namespace
}  // namespace navtest
