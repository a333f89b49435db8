#include "gui/Walks.h"

#include <stdexcept>
#include <string>

#include "support/SqliteQuery.h"

namespace gui {

namespace {

constexpr const char* kClickAddNew = "Click Add New to add a new record";

const std::vector<Walk>& walks() {
    static const std::vector<Walk> table = {
        {"residence", "Dana Whitfield", 3, 98, 98765, 0, "Larchmere Unified School District",
         "Supplemental Attendance", "Supplemental Attendance", "ATT_SD_SUPP",
         "txtHIGH_REGSCHL_GRADE9TO12", "HIGH_REGSCHL_GRADE9TO12", "12.5", "Larchmere County",
         "North Larchmere Union High School District", {kClickAddNew}},
        {"single-record", "Dana Whitfield", 3, 98, 98765, 0, "Larchmere Unified School District",
         "School District Attendance", "School District Attendance", "ATT_SD",
         "txtELEM_REGSCHL_KINDER", "ELEM_REGSCHL_KINDER", "40.25", "", "", {}},
        {"multi-row", "Robin Ostrander", 4, 98, 98765, 9801001, "Sycamore Ridge Charter Academy",
         "Basic Aid Supplement Charter School", "Basic Aid Supplement Charter School", "CS_BA",
         "txtADA_TOT", "ADA_TOT", "310.75", "Larchmere County",
         "Brackenridge Elementary School District",
         {"you must revalidate Basic Aid Supplement Charter School", kClickAddNew},
         "No records in Attendance Charter School Block Grant."},
        // The shipped data has no contact of a charter school funded by revenue limit.
        {"track page", "Morgan Ellery", 4, 98, 98711, 9801002, "Meadowlark Independent Study Charter",
         "Charter School Revenue Limit Attendance", "Charter School Revenue Limit Attendance",
         "ATT_CS_RL", "txtAdaClassEK", "AdaClassEK", "7.5", "", "", {}},
    };
    return table;
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

}  // namespace

const Walk& walk(const char* name) {
    for (const Walk& w : walks()) {
        if (std::string(w.name) == name) return w;
    }
    throw std::invalid_argument(std::string("no walk ") + name);
}

std::vector<std::string> walkNames() {
    std::vector<std::string> names;
    for (const Walk& w : walks()) names.push_back(w.name);
    return names;
}

void addContact(const std::filesystem::path& database, const Walk& w) {
    const std::string name = quoted(w.contact);
    if (rwtest::scalar(database, "select count(*) from CONTACTS where CONTACT = " + name) != "0")
        return;
    rwtest::query(database,
                  "insert into CONTACTS (CONTACT, USER_GROUP, COUNTY_ID, SCHOOL_DISTRICT_ID, "
                  "SCHOOL_ID, PHONE, FAX, EMAIL, FISCAL_YEAR) select " + name + ", " +
                                std::to_string(w.group) + ", " + std::to_string(w.county) + ", " +
                                std::to_string(w.district) + ", " + std::to_string(w.school) +
                                ", '', '', '', max(FISCAL_YEAR) from CONTACTS");
}

std::optional<Window> openByClicks(Program& program, const Walk& w, Window& main) {
    if (!program.start()) return std::nullopt;
    addContact(program.database(), w);
    const auto logged = program.logOn(w.contact);
    if (!logged) return std::nullopt;
    main = *logged;
    if (!program.clickRow(main.id, "dgLEA", w.lea)) return std::nullopt;
    // The forms grid opens once the LEA is current.
    if (!program.waitForSnapshot([&](const Snapshot& s) {
            const Control* forms = s.control(main.id, "dgForms");
            return forms && forms->enabled && s.row(main.id, "dgForms", w.screen);
        })) {
        return std::nullopt;
    }
    if (!program.clickRow(main.id, "dgForms", w.screen)) return std::nullopt;
    return program.desktop().waitForWindow(
        QRegularExpression("^" + QRegularExpression::escape(w.title) + " \\\\"));
}

}  // namespace gui
