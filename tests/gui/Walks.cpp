/*
 * Holds one table of walks, a walk being a screen with the contact, LEA, keys and rows a test
 * opens and fills it with, and looks entries up in it. The table is built once, in two steps: the
 * literal rows, then the settings that only some screens need. Tests take a walk by its index, by
 * its screen title or by its frame, and all three ways return references into the same table. A
 * title or frame that isn't in the table throws. The remaining functions turn a walk into a test
 * name or into the where clause that selects its LEA's records.
 */
#include "gui/Walks.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace gui {

namespace {

// The walks that carry this text are the ones that also list rows to add, so a walk that is given
// rows or loses them should be checked for it.
constexpr const char* kClickAddNew = "Click Add New to add a new record";
constexpr const char* kLarchmere = "Larchmere County";

}  // namespace

// Built on the first call and const from then on, so it can be used while tests are still being
// registered, and references to its entries stay valid until the program ends. The order matters:
// parameterized tests pass an index into this table.
const std::vector<Walk>& walks() {
    static const std::vector<Walk> table = [] {
        std::vector<Walk> t = {
            {"School District Attendance",
             "Dana Whitfield",
             "Larchmere Unified School District",
             98,
             98765,
             0,
             "ATT_SD",
             {},
             {},
             {},
             {}},
            {"Basic Aid Choice Attendance",
             "Elena Marchetti",
             "Brackenridge Elementary School District",
             98,
             98711,
             0,
             "ATT_SD_BS",
             {{{{"dcoRES_COUNTY_ID", kLarchmere},
                {"dcoRES_SCHOOL_DISTRICT_ID", "Quillon Elementary School District"}},
               "RES_SCHOOL_DISTRICT_ID = 98733"}},
             {},
             {kClickAddNew},
             {}},
            {"Supplemental Attendance",
             "Dana Whitfield",
             "Larchmere Unified School District",
             98,
             98765,
             0,
             "ATT_SD_SUPP",
             {{{{"dcoRES_COUNTY_ID", kLarchmere},
                {"dcoRES_SCHOOL_DISTRICT_ID", "North Larchmere Union High School District"}},
               "RES_SCHOOL_DISTRICT_ID = 98722"}},
             {},
             {kClickAddNew},
             {}},
            {"Charter School Revenue Limit Attendance",
             "Marcus Delaney",
             "Meadowlark Independent Study Charter",
             98,
             98711,
             9801002,
             "ATT_CS_RL",
             {},
             {},
             {},
             {}},
            {"Charter School Block Grant Attendance",
             "Robin Ostrander",
             "Sycamore Ridge Charter Academy",
             98,
             98765,
             9801001,
             "ATT_CS_BG_U",
             {{{{"Combo1", "Average Daily Attendance and Days of Operation - Resident", "Home"}},
               "TYPE = 1"},
              {{{"Combo1", "Average Daily Attendance and Days of Operation - Non Resident",
                 "Home Down"}},
               "TYPE = 11"}},
             {"OpDayNo"},
             {kClickAddNew},
             {}},
            {"Charter School Additional Funding",
             "Robin Ostrander",
             "Sycamore Ridge Charter Academy",
             98,
             98765,
             9801001,
             "EDS_CS",
             {},
             {},
             {},
             {}},
            {"Basic Aid Supplement Charter School",
             "Robin Ostrander",
             "Sycamore Ridge Charter Academy",
             98,
             98765,
             9801001,
             "CS_BA",
             {{{{"dcoRES_COUNTY_ID", kLarchmere},
                {"dcoRES_SCHOOL_DISTRICT_ID", "Brackenridge Elementary School District"}},
               "RES_SCHOOL_DISTRICT_ID = 98711"},
              {{{"dcoRES_COUNTY_ID", kLarchmere},
                {"dcoRES_SCHOOL_DISTRICT_ID", "Quillon Elementary School District"}},
               "RES_SCHOOL_DISTRICT_ID = 98733"}},
             {},
             {"you must revalidate Basic Aid Supplement Charter School", kClickAddNew},
             "No records in Attendance Charter School Block Grant."},
            {"County-Operated Charter Community School ADA",
             "Helen Vasquez",
             "Larchmere County Community Charter",
             98,
             10980,
             9801003,
             "AttCoeCHCcSe",
             {{{{"dcoRES_COUNTY_ID", kLarchmere},
                {"dcoRES_SCHOOL_DISTRICT_ID", "Larchmere Unified School District"}},
               "RES_SCHOOL_DISTRICT_ID = 98765"}},
             {},
             {kClickAddNew},
             {}},
            {"County Office Charter School Block Grant Attendance",
             "Helen Vasquez",
             "Larchmere County Community Charter",
             98,
             10980,
             9801003,
             "AttCsBgCoe",
             {},
             {"Opt2", "OpDayNo"},
             {},
             {}},
            {"Charter School County Program Attendance",
             "Helen Vasquez",
             "Larchmere County Community Charter",
             98,
             10980,
             9801003,
             "SciCs",
             {},
             {"Opt2", "OpDayNo"},
             {},
             {}},
        };
        for (Walk& w : t) {
            // The table name is wrapped in std::string because comparing two const char* would
            // compare addresses, not text.
            if (std::string(w.table) == "EDS_CS") w.editCheck = false;
            if (std::string(w.table) == "ATT_CS_BG_U") w.preview = false;
            // Its Print asks for one of its reports: Space takes the first, Alt+P prints it.
            if (std::string(w.table) == "AttCsBgCoe") w.reportChoice = "space alt+p";
        }
        // The frame walks: one screen of each frame, each with the box it types into.
        const auto give = [&](const char* screen, const char* frame, const char* box,
                              const char* column, const char* figure) {
            // A title that equals no row's changes nothing and raises no error, so it must be
            // spelled exactly as in the rows above. A second call for the same screen would
            // overwrite the first.
            for (Walk& w : t) {
                if (std::string(w.screen) != screen) continue;
                w.frame = frame;
                w.box = box;
                w.column = column;
                w.figure = figure;
            }
        };
        // The box is the column's name with txt in front, in each of these four calls.
        give("Supplemental Attendance", "residence", "txtHIGH_REGSCHL_GRADE9TO12",
             "HIGH_REGSCHL_GRADE9TO12", "12.5");
        give("School District Attendance", "single-record", "txtELEM_REGSCHL_KINDER",
             "ELEM_REGSCHL_KINDER", "40.25");
        give("Basic Aid Supplement Charter School", "multi-row", "txtADA_TOT", "ADA_TOT", "310.75");
        give("Charter School Revenue Limit Attendance", "track page", "txtAdaClassEK", "AdaClassEK",
             "7.5");
        return t;
    }();
    return table;
}

// The title must match in full, case and punctuation included.
const Walk& walkOf(const std::string& screen) {
    for (const Walk& w : walks()) {
        if (screen == w.screen) return w;
    }
    throw std::invalid_argument("no screen " + screen + " in README's table");
}

// GoogleTest accepts only letters, digits and underscores in a parameterized test's name, so the
// rest is dropped: "County-Operated Charter Community School ADA" becomes
// CountyOperatedCharterCommunitySchoolADA. Two titles that differ only in spaces or punctuation
// would give the same name, which GoogleTest refuses within a suite.
std::string testNameOf(const std::string& screen) {
    std::string name;
    for (char c : screen) {
        // The cast is needed because isalnum is undefined for a negative char.
        if (isalnum(static_cast<unsigned char>(c))) name += c;
    }
    return name;
}

std::string walkTestName(const ::testing::TestParamInfo<size_t>& info) {
    return testNameOf(walks().at(info.param).screen);
}

// The names come in table order, not in the order the frames were given out: single-record,
// residence, track page, multi-row.
std::vector<std::string> frameNames() {
    std::vector<std::string> names;
    for (const Walk& w : walks()) {
        // Reads the first character, so frame must never be null; an empty string marks a walk
        // that has no frame.
        if (*w.frame) names.push_back(w.frame);
    }
    return names;
}

const Walk& frame(const std::string& name) {
    for (const Walk& w : walks()) {
        if (name == w.frame) return w;
    }
    throw std::invalid_argument("no frame walk " + name);
}

// Starts with a space so that it can follow a table name directly. For School District Attendance
// and period 1 it gives " where FISCAL_YEAR = 2004 and PERIOD_ID = 1 and COUNTY_ID = 98 and
// SCHOOL_DISTRICT_ID = 98765 and SCHOOL_ID = 0". The year is fixed, and a walk without a charter
// school selects on school 0.
std::string leaKey(const Walk& w, int period) {
    return " where FISCAL_YEAR = 2004 and PERIOD_ID = " + std::to_string(period) +
           " and COUNTY_ID = " + std::to_string(w.county) +
           " and SCHOOL_DISTRICT_ID = " + std::to_string(w.district) +
           " and SCHOOL_ID = " + std::to_string(w.school);
}

}  // namespace gui
