// The shipped reference and demo data: consistent across tables, and covering the cases that the
// directory look-ups and the applicability rules tell apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"

namespace rwtest {
namespace {

// Checks the rows of a demo database by SQL, each test for one part of it: contacts, directory
// rows, charter rules, prior-year figures, form catalogue and code tables. The tests go through
// the fixture's two helpers, and results come back as text, so even a count is compared with a
// string such as "0". Most rules are checked backwards: a query counts the rows that break the
// rule and the test expects none. Where coverage matters instead, the test asks for at least one
// matching row. The tests share no state and can run in any order, as GoogleTest builds a new
// fixture for each.
class DemoData : public ::testing::Test {
  protected:
    // Constructed before each test body and destroyed after it, so the path that both helpers read
    // stays valid for the whole test.
    TestDatabase db_;
    // Callers reach columns by position, as in c[4] or r[0]; reordering a SELECT list means
    // renumbering the indexes in its loop.
    Rows q(const std::string& sql) { return query(db_.databasePath(), sql); }
    // For queries that yield a single value, such as a count or a comparison that SQLite reports
    // as 1 or 0.
    std::string one(const std::string& sql) { return scalar(db_.databasePath(), sql); }
};

// Checks the link from both sides. The NOT EXISTS query finds directory rows without a contact,
// and the loop finds contacts without a directory row; either alone would let the other kind of
// gap through.
TEST_F(DemoData, ContactsLogOnToLeasOfTheDirectory) {
    // The logon list: contacts of groups 3 and 4 joined with the directory on the county.
    Rows logon =
        q("SELECT DISTINCT q.COUNTY_NAME, c.id, c.CONTACT, c.USER_GROUP FROM CONTACTS c "
          "INNER JOIN qvn_leas q ON c.COUNTY_ID = q.COUNTY_ID "
          "WHERE c.USER_GROUP = 3 OR c.USER_GROUP = 4 ORDER BY c.CONTACT");
    // The join is on the county alone, so a contact meets every directory row of its county and
    // DISTINCT folds those back into one. A contact whose county is not in the directory drops
    // out, and a county spelled in two ways would list its contacts twice; both change the total.
    ASSERT_EQ(logon.size(), 10u);
    // Every open district and charter school of the demo county has its contact.
    EXPECT_EQ(one("SELECT count(*) FROM QVN_LEAS q WHERE q.FISCAL_YEAR = 2004 AND q.STAT_TYPE = "
                  "'OPEN' AND (q.LEA_TYPE = 3 OR (q.LEA_TYPE = 4 AND q.CHARTER_ID = 'Y')) AND "
                  "NOT EXISTS (SELECT 1 FROM CONTACTS c WHERE c.COUNTY_ID = q.COUNTY_ID AND "
                  "c.SCHOOL_DISTRICT_ID = q.SCHOOL_DISTRICT_ID AND c.SCHOOL_ID = q.SCHOOL_ID AND "
                  "c.USER_GROUP = q.LEA_TYPE)"),
              "0");
    // Each contact's LEA is an open row of the report year: the district itself for group 3,
    // a charter school for group 4.
    for (const auto& c : q("SELECT CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                           "FISCAL_YEAR, length(PHONE) FROM CONTACTS")) {
        // Puts the contact's name into the message of any check that fails in this pass, as the
        // compared values alone would not tell which row it was.
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(c[5], "2004");
        EXPECT_GE(std::stoi(c[6]), 10);
        // Any group other than 3 takes the charter branch. A group 4 contact with school id
        // 1234567 gets "LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND SCHOOL_ID = 1234567", while a group
        // 3 contact must match the row with school id 0, whatever its own school id.
        std::string lea = c[1] == "3" ? "LEA_TYPE = 3 AND SCHOOL_ID = 0"
                                      : "LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND SCHOOL_ID = " + c[4];
        // Exactly one: 0 means the contact points at nothing open, and 2 or more that the
        // directory repeats the LEA.
        EXPECT_EQ(one("SELECT count(*) FROM QVN_LEAS WHERE FISCAL_YEAR = 2004 AND "
                      "STAT_TYPE = 'OPEN' AND COUNTY_ID = " +
                      c[2] + " AND SCHOOL_DISTRICT_ID = " + c[3] + " AND " + lea),
                  "1");
    }
}

// Walks the whole directory without a filter, so a new demo row of any type has to meet these
// rules too. Schools and SELPAs (types 4 and 5) have no rule on the id's prefix, because their
// parent may be either a district or a county office.
TEST_F(DemoData, DirectoryKeepsTheIdRules) {
    for (const auto& r : q("SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, COUNTY_ID, "
                           "SCHOOL_DISTRICT_NAME, SCHOOL_NAME FROM QVN_LEAS")) {
        SCOPED_TRACE(r[0] + "/" + r[1] + " " + r[5]);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // "begins with" test: "1012345" gives true, "2101234" gives false although it contains 10.
        const bool countyOffice = r[0].rfind("10", 0) == 0;
        // County office district ids begin with 10, other district and ROC/P ids do not.
        if (r[2] == "2") {
            EXPECT_TRUE(countyOffice);
        }
        if (r[2] == "3" || r[2] == "6") {
            EXPECT_FALSE(countyOffice);
        }
        // School id 0 marks the row of the office, district or ROC/P itself. The parent look-up
        // below depends on it, as it finds a parent by SCHOOL_ID = 0.
        if (r[2] == "2" || r[2] == "3" || r[2] == "6") {
            EXPECT_EQ(r[1], "0");
        }
        if (r[2] == "4" || r[2] == "5") {
            // The length is taken from the id as text, so a placeholder such as "0" fails here.
            EXPECT_EQ(r[1].size(), 7u);
            // A school or SELPA belongs to a district or county office of the directory, and
            // carries its name.
            EXPECT_EQ(
                one("SELECT count(*) FROM QVN_LEAS WHERE FISCAL_YEAR = 2004 AND SCHOOL_ID = 0 "
                    "AND LEA_TYPE IN (2, 3) AND COUNTY_ID = " +
                    r[3] + " AND SCHOOL_DISTRICT_ID = " + r[0] + " AND SCHOOL_DISTRICT_NAME = '" +
                    r[4] + "'"),
                "1");
        }
    }
    // The conditions are joined by OR, so a single wrong column is enough for a row to be counted.
    EXPECT_EQ(one("SELECT count(*) FROM QVN_LEAS WHERE FISCAL_YEAR <> 2004 OR STAT_TYPE <> 'OPEN' "
                  "OR SELECTED <> 'No' OR PY_LEA_CORRECTED <> 'No'"),
              "0");
}

TEST_F(DemoData, EveryLeaHasTheColumnsTheLookUpsTest) {
    // Flags are -1 or 0, never Null (a Null flag fails both = -1 and <> -1); ROCP_SMALL uses 1.
    const char* flags[] = {"SMALL_DISTRICT",
                           "CS_BA_CHARTER_FILL_BY_DIST",
                           "SBEApproved",
                           "AllCharterDistrict",
                           "IS_BASIC_AID",
                           "IS_BASIC_AID_CHOICE",
                           "EXCEPTION_COURTORDER",
                           "EXCEPTION_ATT_SUPP",
                           "EXCEPTION_ATT_SUPP_LIST",
                           "EXCEPTION_SD_2501",
                           "EXCEPTION_SD_SCH_2501",
                           "ExceptionAttCoe",
                           "AdultEdCOEParticipation",
                           "ApprenticeProgram",
                           "AllocationProgram",
                           "MigrantPopulation",
                           "HighRiskYouth",
                           "InfantProgram",
                           "selpaTax",
                           "selpaada",
                           "CalculateAsHighSchoolList"};
    for (const char* flag : flags) {
        // The Null test has to stand on its own: in SQL, Null NOT IN (-1, 0) is itself Null, so
        // without it a row with a Null flag would not be counted and would slip through.
        EXPECT_EQ(one(std::string("SELECT count(*) FROM QVN_LEAS WHERE ") + flag + " IS NULL OR " +
                      flag + " NOT IN (-1, 0)"),
                  "0")
            << flag;
    }
    // Only Null is refused for these columns; an empty text is a value to SQLite and passes, so a
    // row to which a column does not apply can hold ''.
    const char* required[] = {
        "COUNTY_NAME",  "SCHOOL_DISTRICT_NAME", "SCHOOL_NAME", "CHARTER_ID", "CHARTER_TYPE",
        "LOWEST_GRADE", "HIGHEST_GRADE",        "ROCP",        "ROP",        "ROCP_TYPE",
        "ROCP_SMALL"};
    for (const char* name : required) {
        EXPECT_EQ(one(std::string("SELECT count(*) FROM QVN_LEAS WHERE ") + name + " IS NULL"), "0")
            << name;
    }
    // Relies on the loop above having ruled out Null for this column, since NOT IN would not count
    // such a row.
    EXPECT_EQ(one("SELECT count(*) FROM QVN_LEAS WHERE ROCP_SMALL NOT IN (0, 1)"), "0");
    // District types for the district lists and the district-type tests of the opener; a
    // school carries the type of its district.
    EXPECT_EQ(one("SELECT count(*) FROM QVN_LEAS WHERE LEA_TYPE IN (2, 3, 4) AND DISTRICT_TYPE "
                  "NOT IN ('ELEMENTARY', 'HIGH', 'UNIFIED')"),
              "0");
    // Joins the directory to itself: s is the school, d the row with school id 0 under the same
    // district id. A school without such a row falls out of the join unnoticed here;
    // DirectoryKeepsTheIdRules is what catches it.
    EXPECT_EQ(one("SELECT count(*) FROM QVN_LEAS s JOIN QVN_LEAS d ON d.SCHOOL_DISTRICT_ID = "
                  "s.SCHOOL_DISTRICT_ID AND d.SCHOOL_ID = 0 AND d.LEA_TYPE IN (2, 3) "
                  "WHERE s.LEA_TYPE = 4 AND s.DISTRICT_TYPE <> d.DISTRICT_TYPE"),
              "0");
    // The school type is required of every school, the charter number and a charter type from 1 to
    // 7 only of charter schools. An ordinary school with a Null charter number therefore passes.
    EXPECT_EQ(
        one("SELECT count(*) FROM QVN_LEAS WHERE LEA_TYPE = 4 AND (SCHL_TYPE IS NULL OR "
            "(CHARTER_ID = 'Y' AND (CHARTER_NO IS NULL OR CHARTER_TYPE NOT BETWEEN 1 AND 7)))"),
        "0");
}

// Guards against demo data that is consistent but too uniform: removing the last LEA of a kind
// fails here, under that kind's label.
TEST_F(DemoData, DirectoryHoldsEachKindOfLea) {
    // Each condition is appended after "STAT_TYPE = 'OPEN' AND", so one with an OR at its top
    // level would need its own parentheses. One LEA may serve several kinds at once; a district
    // can be both unified and migrant.
    const std::pair<const char*, const char*> kinds[] = {
        {"county office", "LEA_TYPE = 2 AND COUNTY_ID = 98"},
        {"unified district", "LEA_TYPE = 3 AND DISTRICT_TYPE = 'UNIFIED'"},
        {"elementary district", "LEA_TYPE = 3 AND DISTRICT_TYPE = 'ELEMENTARY'"},
        {"high school district", "LEA_TYPE = 3 AND DISTRICT_TYPE = 'HIGH'"},
        {"all-charter district", "LEA_TYPE = 3 AND AllCharterDistrict = -1"},
        {"basic aid choice district", "LEA_TYPE = 3 AND IS_BASIC_AID_CHOICE = -1"},
        {"supplemental exception", "LEA_TYPE = 3 AND EXCEPTION_ATT_SUPP = -1"},
        {"migrant district", "LEA_TYPE = 3 AND MigrantPopulation = -1"},
        {"high-risk youth district", "LEA_TYPE = 3 AND HighRiskYouth = -1"},
        {"SELPA with infant program",
         "LEA_TYPE = 5 AND InfantProgram = -1 AND "
         "SELPA_AU_REGION = SELPA_DistrictRegion"},
        {"small ROC/P", "LEA_TYPE = 6 AND ROCP_SMALL = 1 AND ROCP_TYPE = 1"},
        {"small elementary school",
         "LEA_TYPE = 4 AND CHARTER_ID = 'N' AND "
         "EXCEPTION_SD_SCH_2501 = -1 AND SCHL_TYPE = 'ELEMENTARY'"},
        {"small high school",
         "LEA_TYPE = 4 AND CHARTER_ID = 'N' AND EXCEPTION_SD_SCH_2501 = -1 "
         "AND SCHL_TYPE = 'HIGH SCHOOL'"},
        {"continuation school", "LEA_TYPE = 4 AND CHARTER_ID = 'N' AND SCHL_TYPE = 'CONTINUATION'"},
        {"ROC/P small school",
         "LEA_TYPE = 4 AND CHARTER_ID = 'N' AND ROCP_SMALL = 1 AND ROCP = "
         "(SELECT SCHOOL_DISTRICT_ID FROM QVN_LEAS WHERE LEA_TYPE = 6)"},
        {"county office charter",
         "LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND "
         "SCHOOL_DISTRICT_ID LIKE '10%'"},
        {"charter filled in by its district", "LEA_TYPE = 4 AND CS_BA_CHARTER_FILL_BY_DIST = -1"},
        {"charter naming a denying district",
         "LEA_TYPE = 4 AND CHARTER_TYPE = 2 AND DeniedLEA IN "
         "(SELECT SCHOOL_DISTRICT_ID FROM QVN_LEAS WHERE "
         "LEA_TYPE = 3)"},
    };
    for (const auto& [kind, where] : kinds) {
        // Any number above zero will do, so more demo LEAs of a kind can be added without touching
        // the test.
        EXPECT_NE(
            one(std::string("SELECT count(*) FROM QVN_LEAS WHERE STAT_TYPE = 'OPEN' AND ") + where),
            "0")
            << kind;
    }
}

// For each charter screen, at least one demo charter school for which it applies and one for
// which it does not (the combinations under which each screen applies).
TEST_F(DemoData, CharterSchoolsExerciseEveryCharterScreen) {
    // The four directory columns that the rules below decide on. The fill flag is -1 or 0, and a
    // charter with -1 can meet no rule but that of CS_BA, the only one that accepts both values.
    struct Charter {
        int fill;
        int type;
        std::string funding;  // empty for Null
        std::string districtType;
    };
    auto in = [](int v, std::initializer_list<int> set) {
        return std::find(set.begin(), set.end(), v) != set.end();
    };
    // True when a funding type is set and is none of the given letters. "L" against {"N", "X"}
    // gives true, "L" against {"L", "D", "X"} gives false.
    auto fundedNeither = [](const Charter& c, std::initializer_list<const char*> letters) {
        // An unset funding type counts as failing, the way a Null compared with <> is not true in
        // SQL. Without this line an empty text would differ from every letter and the rule would
        // apply.
        if (c.funding.empty()) return false;
        for (const char* l : letters)
            if (c.funding == l) return false;
        return true;
    };
    // The lambdas hold references to the two helpers above, so the map must not outlive this test
    // body. A new charter screen needs only an entry here; the loops below pick it up.
    const std::map<std::string, std::function<bool(const Charter&)>> applies = {
        {"EDS_CS",
         [&](const Charter& c) {
             // Types 1, 5 and 7 qualify whatever their funding, even when it is unset; types 2, 3,
             // 4 and 6 need a funding type other than N and X. So type 1 without funding applies
             // and type 2 without funding does not.
             return c.fill == 0 && (in(c.type, {1, 5, 7}) ||
                                    (in(c.type, {2, 3, 4, 6}) && fundedNeither(c, {"N", "X"})));
         }},
        {"CS_BA",
         [&](const Charter& c) {
             return in(c.fill, {0, -1}) && in(c.type, {2, 3, 4, 6}) && fundedNeither(c, {"N", "X"});
         }},
        {"ATT_CS_RL",
         [&](const Charter& c) {
             // The excluded letters differ from those of the other rules: a type 6 charter funded
             // "N" with fill 0 gets this screen alone, while one funded "L" gets EDS_CS and CS_BA
             // but not this one.
             return c.fill == 0 && c.type == 6 && fundedNeither(c, {"L", "D", "X"});
         }},
        {"ATT_CS_BG_U",
         [&](const Charter& c) {
             // Same types and letters as CS_BA, but narrower: the fill flag must be 0 and the
             // district type one of the three named.
             return c.fill == 0 && in(c.type, {2, 3, 4, 6}) && fundedNeither(c, {"N", "X"}) &&
                    (c.districtType == "UNIFIED" || c.districtType == "HIGH" ||
                     c.districtType == "ELEMENTARY");
         }},
        {"ATTCOECHCCSE",
         [&](const Charter& c) {
             // The condition is identical to that of SCICS, so the two screens apply to the same
             // schools; type 7 gets neither, though it does get ATTCSBGCOE.
             return c.fill == 0 && in(c.type, {1, 5});
         }},
        {"SCICS",
         [&](const Charter& c) {
             return c.fill == 0 && in(c.type, {1, 5});
         }},
        {"ATTCSBGCOE",
         [&](const Charter& c) {
             return c.fill == 0 && in(c.type, {1, 5, 7});
         }},
    };
    std::vector<Charter> charters;
    // Null funding is turned into an empty text, the form that fundedNeither tests for. The fill
    // flag and charter type must hold numbers, because std::stoi throws on text without digits.
    for (const auto& r : q("SELECT CS_BA_CHARTER_FILL_BY_DIST, CHARTER_TYPE, "
                           "ifnull(CharterFundingType, ''), DISTRICT_TYPE FROM QVN_LEAS "
                           "WHERE LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND STAT_TYPE = 'OPEN'"))
        charters.push_back({std::stoi(r[0]), std::stoi(r[1]), r[2], r[3]});
    // The count has to lie strictly between zero and the number of charters, so an empty list
    // fails on the first check and a list of one can never pass.
    for (const auto& [form, rule] : applies) {
        int yes = 0;
        for (const Charter& c : charters) yes += rule(c) ? 1 : 0;
        EXPECT_GT(yes, 0) << form << " applies to no demo charter school";
        EXPECT_LT(yes, static_cast<int>(charters.size())) << form << " applies to every one";
    }
    // One charter school for which no charter screen applies.
    int none = 0;
    // Counts schools that fail every rule at once, for example one with fill -1 and type 1, or one
    // of type 6 funded "X". The loop above cannot show this, as each screen could have its
    // exception in a different school.
    for (const Charter& c : charters) {
        bool any = false;
        for (const auto& [form, rule] : applies) any = any || rule(c);
        none += any ? 0 : 1;
    }
    EXPECT_GT(none, 0);
}

TEST_F(DemoData, PriorYearRevenueLimitCharterAdaIsThatOfTheDistrictsRevenueLimitCharters) {
    // The revenue-limit ADA worksheet pays a district on the greater of this figure and its
    // revenue-limit charter schools' current ADA, on top of its own regular ADA: a district
    // without such a school has 0, one with them no more than their prior-year enrolment.
    const std::string charters =
        "FROM QVN_LEAS c WHERE c.FISCAL_YEAR = p.FISCAL_YEAR AND c.COUNTY_ID = p.COUNTY_ID AND "
        "c.SCHOOL_DISTRICT_ID = p.SCHOOL_DISTRICT_ID AND c.LEA_TYPE = 4 AND c.CHARTER_ID = 'Y' "
        "AND c.STAT_TYPE = 'OPEN' AND c.CHARTER_TYPE = 6 AND c.CS_BA_CHARTER_FILL_BY_DIST = 0 "
        "AND ifnull(c.CharterFundingType, '') NOT IN ('L', 'D', 'X')";
    // The charters text starts at FROM and refers to the outer alias p, so it serves twice: once
    // counted and once to pick school ids for the enrolment sum. Its type, fill and letters match
    // the ATT_CS_RL rule, except that a Null funding type becomes '' and is accepted here, while
    // fundedNeither refuses it. In each row, d[3] is the count of charters and d[4] the sum.
    Rows districts =
        q("SELECT p.SCHOOL_DISTRICT_ID, p.PYADARl, p.PYP2ADAStudent, (SELECT count(*) " + charters +
          "), (SELECT sum(e.PYTRESKK12) FROM Preload e WHERE e.FISCAL_YEAR = p.FISCAL_YEAR AND "
          "e.COUNTY_ID = p.COUNTY_ID AND e.LEA_TYPE = 4 AND e.SCHOOL_ID IN (SELECT c.SCHOOL_ID " +
          charters + ")) FROM Preload p WHERE p.LEA_TYPE = 3");
    ASSERT_FALSE(districts.empty());
    int withCharters = 0;
    for (const auto& d : districts) {
        SCOPED_TRACE(d[0]);
        // An assertion rather than an expectation, because std::stod throws on an empty text; the
        // test has to stop before the conversion.
        ASSERT_FALSE(d[1].empty());
        const double py = std::stod(d[1]);
        // A district without such charters ends its pass here: its enrolment sum runs over no
        // rows, which SQL gives as Null, so there is no upper bound to compare with.
        if (d[3] == "0") {
            EXPECT_EQ(py, 0.0);
            continue;
        }
        ++withCharters;
        EXPECT_GT(py, 0.0);
        // A district can have charters in the directory and still no enrolment rows in Preload,
        // which leaves the sum Null.
        ASSERT_FALSE(d[4].empty());
        EXPECT_LE(py, std::stod(d[4]));
    }
    // Without this, data in which no district has such a charter would pass with the upper bound
    // never tried.
    EXPECT_GT(withCharters, 0);
}

// Checks the catalogue from two sides, by number with code and by code alone, and then the columns
// of all its rows.
TEST_F(DemoData, CatalogueHoldsTheHardWiredForms) {
    // Form numbers that the program's code relies on, with their form codes.
    const std::pair<int, const char*> forms[] = {{21, "ATT_SD"},
                                                 {22, "ATT_SD_BS"},
                                                 {24, "BRL_SD_CSP_NEW"},
                                                 {25, "ATT_SD_SUPP"},
                                                 {26, "ATTCOE"},
                                                 {29, "TAX"},
                                                 {30, "TAXMISC"},
                                                 {31, "SCHA"},
                                                 {32, "ROCPALL"},
                                                 {33, "ROCPALLSMALL"},
                                                 {36, "ROCPALLSMALLSCHL"},
                                                 {41, "ATT_CS_RL"},
                                                 {45, "ATT_CS_BG_U"},
                                                 {47, "ATTCOECHCCSE"},
                                                 {48, "EDS_CS"},
                                                 {49, "ATTCSBGCOE"},
                                                 {50, "CS_BA"},
                                                 {55, "SCICS"},
                                                 {88, "ATTCOECCSE"},
                                                 {94, "ROCPDISTRICT"},
                                                 {95, "ROCPSCHOOL"},
                                                 {96, "ROCPSCHOOL"},
                                                 {100, "SECOSTPOOL"},
                                                 {102, "INFANTFUNDING"},
                                                 {110, "BRL_SD_NSCHS_ADA"},
                                                 {111, "BRL_SD_NSES_ADA"},
                                                 {112, "BRL_SD_NSHS_ADA"},
                                                 {113, "COUNTYMODEL"}};
    for (const auto& [no, code] : forms) {
        // Number and code are tested together, since a code need not be unique: 95 and 96 are both
        // ROCPSCHOOL. The stored name is upper-cased first, so its case is free, but the codes in
        // these lists must be written in capitals.
        EXPECT_EQ(one("SELECT count(*) FROM OSB_VEMO_FORMS WHERE FORM_NO = " + std::to_string(no) +
                      " AND upper(FORM_NAME) = '" + code + "'"),
                  "1")
            << no << " " << code;
    }
    // Every form code that the entry-screen opener knows has its catalogue row.
    const char* opened[] = {"BRL_SD_CSP_NEW",
                            "BRL_SD_NSES_ADA",
                            "BRL_SD_NSHS_ADA",
                            "BRL_SD_NSCHS_ADA",
                            "SMALL SCHOOL FUNDING MODEL",
                            "ATT_SD",
                            "ATT_SD_BS",
                            "ATT_SD_SUPP",
                            "SE_SDCOE_ROCPH",
                            "GATE",
                            "MIGRANTCERT",
                            "HIGHRISKYOUTH",
                            "ROCPSCHOOL",
                            "EDS_CS",
                            "ATT_CS_BG_U",
                            "ATT_CS_RL",
                            "CS_BA",
                            "ATTCSBGCOE",
                            "SCICS",
                            "ATTCOECHCCSE",
                            "ATTCOE",
                            "ATTCOECCSE",
                            "ROCPLOCAL",
                            "COUNTYREVENUELIMITFORMO",
                            "ROCPSCHOOLREVLOCAL",
                            "CROSSCTYREVLT",
                            "DISTRICTLIMITK12",
                            "COUNTYMODEL",
                            "TAX",
                            "TAXMISC",
                            "SPEDTAXALLOC",
                            "SELPAADAALLOC",
                            "SECOSTPOOL",
                            "INFANTFUNDING"};
    for (const char* code : opened) {
        // Not compared with "1", because a code may have several rows, as ROCPSCHOOL has.
        EXPECT_NE(
            one(std::string("SELECT count(*) FROM OSB_VEMO_FORMS WHERE upper(FORM_NAME) = '") +
                code + "'"),
            "0")
            << code;
    }
    // Kind flags: 'Y' marks an entry form, 'S'/'RS' a worksheet; never both on one row.
    EXPECT_EQ(one("SELECT count(*) FROM OSB_VEMO_FORMS WHERE "
                  "COE NOT IN ('Y', 'N', 'S', 'RS') OR SCHD NOT IN ('Y', 'N', 'S', 'RS') OR "
                  "CHARTER NOT IN ('Y', 'N', 'S') OR SELPA NOT IN ('Y', 'N') OR "
                  "CATEGORY NOT IN ('A', 'R', 'CA', 'T', 'S') OR "
                  "('Y' IN (COE, SCHD, CHARTER, SELPA) AND (COE IN ('S', 'RS') OR "
                  "SCHD IN ('S', 'RS') OR CHARTER = 'S')) OR "
                  "NOT ('Y' IN (COE, SCHD, CHARTER, SELPA) OR COE IN ('S', 'RS') OR "
                  "SCHD IN ('S', 'RS') OR CHARTER = 'S')"),
              "0");
    // Every row serves the report year in every period, starts unselected and has its place.
    EXPECT_EQ(one("SELECT count(*) FROM OSB_VEMO_FORMS WHERE FY_2004 <> 'Y' OR SELECTED <> 'No' "
                  "OR REPORTING_PERIOD NOT LIKE '%P-1%' OR REPORTING_PERIOD NOT LIKE '%P-2%' OR "
                  "REPORTING_PERIOD NOT LIKE '%Annual%' OR OrderNo IS NULL OR "
                  "program_type NOT IN (2, 3, 4, 5) OR FORM_DISPLAY_NAME IS NULL OR "
                  "FORM_TITLE1 IS NULL"),
              "0");
    // Every place number must differ. Rows placed 1, 2 and 2 give 2 = 3, which SQLite returns as
    // 0.
    EXPECT_EQ(one("SELECT count(DISTINCT OrderNo) = count(*) FROM OSB_VEMO_FORMS"), "1");
}

TEST_F(DemoData, CodeTablesHoldTheRowsTheProgramNeeds) {
    // Start-up needs both components for every period of the report year.
    for (int period = 1; period <= 3; ++period) {
        Rows rows =
            q("SELECT ComponentTypeName, ComponentName  FROM ComponentType A\r"
              "INNER JOIN ComponentConfiguration B on A.ComponentTypeID = "
              "B.ComponentTypeID\rWHERE Fiscal_Year=2004 AND Period_ID= " +
              std::to_string(period) + " ORDER BY ComponentTypeName");
        // Compares the complete result, so an extra or repeated component fails as well as a
        // missing one. The ORDER BY makes the order dependable, and the same two names are
        // expected for all three periods.
        EXPECT_EQ(rows,
                  (Rows{{"Calculate", "OSBCalculate2004P2"}, {"Validate", "OSBValidate2004P2"}}))
            << period;
    }
    // Reason 0 is the empty reason every new status row joins; the others are numbered 1..n.
    EXPECT_EQ(one("SELECT PY_REASON_DESC FROM PY_CORRECTION_REASON WHERE PY_REASON_CODE = 0"), "");
    // With distinct codes, a lowest of 0 and a highest of one less than the number of rows leave
    // no gap: 0, 1, 2 passes, while 0, 1, 3 fails as 3 is not 2. At least three rows means two
    // real reasons besides the empty one.
    EXPECT_EQ(one("SELECT max(PY_REASON_CODE) = count(*) - 1 AND count(*) >= 3 AND "
                  "min(PY_REASON_CODE) = 0 FROM PY_CORRECTION_REASON"),
              "1");
    // The tax lists of the demo county name counties that have a county office.
    for (const char* sql :
         {"SELECT loc_county_id, county_name FROM taxcoe WHERE county_id = 98",
          "SELECT county_id, county_name FROM taxcoe1 WHERE loc_county_id = 98"}) {
        // The two tables are read in opposite directions, one filtered on county_id and the other
        // on loc_county_id. Both queries put the id of the listed county first and its name
        // second, so one loop serves both.
        Rows rows = q(sql);
        // An empty list would skip the loop and pass without checking anything.
        ASSERT_FALSE(rows.empty()) << sql;
        for (const auto& r : rows) {
            // Id and name have to match in the same county office row, so a right id with a
            // differently spelled name fails.
            EXPECT_EQ(one("SELECT count(*) FROM QVN_LEAS WHERE LEA_TYPE = 2 AND COUNTY_ID = " +
                          r[0] + " AND COUNTY_NAME = '" + r[1] + "'"),
                      "1")
                << sql;
        }
    }
}

}  // namespace
}  // namespace rwtest
