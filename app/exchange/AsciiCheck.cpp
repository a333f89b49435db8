// The check of an ASCII data file (AsciiCheck.h): the line pass into typed rows with the key
// look-ups, then the row rules, then the sections.

#include "app/exchange/AsciiCheck.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "ado/Enums.h"
#include "ado/Field.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsTableCols.h"
#include "app/exchange/AsciiCodec.h"
#include "app/status/CertKeys.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app::ascii {

namespace {

using vb::Variant;

// The limit shared by the main section and the sub-table sections, though they count differently:
// the main section counts its "End" line, a sub-table section counts data lines only. So the main
// section takes 32,766 data lines plus "End", a sub-table section 32,767 plus "End".
constexpr size_t kMaxSectionLines = 32767;

struct Rejected {
    std::string rule;
    size_t line;
};

// Being noreturn matters to the callers: after `if (!x) reject(...)` they dereference the optional
// without testing it again.
[[noreturn]] void reject(const std::string& rule, size_t line = 0) {
    throw Rejected{rule, line};
}

std::string upper(const std::string& s) {
    return vb::UCase(s);
}

// A name as the file writes it and upper-cased, folded once for all the comparisons of a run.
struct Name {
    // The members are initialised in the order of their declaration, so asWritten must stay before
    // folded: the parameter has been moved from by then, and folded is built from the stored copy.
    std::string asWritten, folded;
    explicit Name(std::string name = {}) : asWritten(std::move(name)), folded(upper(asWritten)) {}
};

// A table of a list: names of `exact` compared as written, names of `anyCase` without regard
// to case.
bool in(const Name& table, std::initializer_list<const char*> exact,
        std::initializer_list<const char*> anyCase) {
    // Names in `anyCase` must be given in capitals, because they are compared with the folded
    // name. With "GATE" in `anyCase` a file's "Gate" matches; with "GATE" in `exact` it does not.
    for (const char* n : exact)
        if (table.asWritten == n) return true;
    for (const char* n : anyCase)
        if (table.folded == n) return true;
    return false;
}

// These tables are exempt from the county rule of rowRules and from the look-ups of single key
// values; rowRules looks up their district, school and county together instead.
bool isSpecialEducation(const Name& t) {
    return in(t, {}, {"SENPSLCI", "SECOSTPOOL", "INFANTFUNDING"});
}

// What the line pass needs of a column, read from the recordset once per table.
struct Column {
    Name name;
    int type = 0;
    long attributes = 0;
    bool certKey = false;  // CERT_KEY, in any case: recomputed when stored
};

// The result keeps the order of the recordset's fields, so an index into it is also the field's
// ordinal and the position of the value on a line. addRow, run and readSection rely on that.
std::vector<Column> columnsOf(ado::Recordset& rs) {
    std::vector<Column> columns;
    for (int i = 0; i < rs.Fields().Count(); ++i) {
        ado::Field f = rs.Fields().Item(i);
        Column c{Name(f.Name()), f.Type(), f.Attributes()};
        c.certKey = c.name.folded == "CERT_KEY";
        columns.push_back(std::move(c));
    }
    return columns;
}

// Tests the form only, not the range: blanks around the number and one leading minus are accepted,
// while "+5", "1.5", "1e3" and an empty text are not.
bool isWholeNumber(const std::string& text) {
    const std::string t = vb::Trim(text);
    // The minus is skipped only when something follows it, so a lone "-" is tested as a digit and
    // fails.
    size_t i = t.size() > 1 && t[0] == '-' ? 1 : 0;
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

bool isIntegerType(int type) {
    return type == ado::adInteger || type == ado::adSmallInt || type == ado::adTinyInt ||
           type == ado::adUnsignedTinyInt || type == ado::adBigInt;
}

// The types whose whole part readSection limits to seven characters.
bool isValueType(int type) {
    return type == ado::adDouble || type == ado::adSingle || type == ado::adCurrency ||
           type == ado::adNumeric || type == ado::adDecimal;
}

// A row's value by column name (any case); Null when the table has no such column.
Variant valueOf(ado::Recordset& rs, const std::string& column) {
    // Answering Null for a column that is not there lets one rule serve tables of different
    // layouts; where a missing column must not count as an empty one, has() asks first.
    return rs.Fields().Contains(column) ? rs.Value(column) : Variant::Null();
}

bool has(ado::Recordset& rs, const std::string& column) {
    return rs.Fields().Contains(column);
}

// The value as a number for a look-up or a comparison; empty when Null.
std::optional<int32_t> idOf(ado::Recordset& rs, const std::string& column) {
    // Empty stays distinct from 0, which is a valid school number in these rules. A vb::Err raised
    // by the conversion is not caught here; it ends the whole check in checkAsciiFile, without a
    // line number.
    const Variant v = valueOf(rs, column);
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return vb::CLng(v);
}

// The value as trimmed text for a name look-up; an empty name rejects.
std::string nameOf(ado::Recordset& rs, const std::string& column, const std::string& rule,
                   size_t line) {
    // A column the table does not have is rejected just like an empty name, since valueOf answers
    // Null for both.
    const Variant v = valueOf(rs, column);
    const std::string text = v.isNull() || v.isEmpty() ? std::string() : vb::Trim(vb::CStr(v));
    if (text.empty()) reject(rule + ": " + column + " is empty", line);
    return text;
}

// Checks one file and is then thrown away: table_, the remembered ids and the cached answers all
// belong to a single run. Its methods report a broken rule by throwing Rejected, so code after a
// check may take it as fulfilled.
class Checker {
  public:
    Checker(const ado::ConnectionPtr& conn, const CheckScope& scope) : conn_(conn), s_(scope) {}

    CheckedFile run(LineReader& in);

  private:
    // True when the directory of the report year holds an open row with the conditions.
    bool leaFound(const std::string& where, vb::VariantArray values) {
        // The year goes in front because its placeholder comes before those of `where`. Callers
        // therefore list just their own values, in the order of their question marks; `values` is
        // a copy, so the caller's list does not change.
        values.insert(values.begin(), Variant(s_.year));
        return found("QVN_LEAS", "STAT_TYPE = 'OPEN' AND FISCAL_YEAR = ? AND " + where, values);
    }
    // The database does not change while a file is checked, so each question is asked once per
    // run: a file's lines repeat the same counties, districts and schools.
    bool found(const std::string& table, const std::string& where, const vb::VariantArray& values) {
        // The key is made of the table, the condition and every value with its type. The type
        // number keeps apart values that read alike, such as the number 1 and the text "1". Table
        // and condition are constants of this code; what the file supplies goes into the query as
        // parameters.
        std::string question = table + '\n' + where;
        for (const Variant& v : values) {
            question += '\n';
            question += std::to_string(static_cast<int>(v.type()));
            question += ':';
            question += certValueText(v);
        }
        const auto known = answers_.find(question);
        if (known != answers_.end()) return known->second;
        ado::RecordsetPtr rs = paramquery::query(
            conn_, "SELECT COUNT(*) FROM " + table + " WHERE " + where, values);
        // A COUNT(*) without grouping gives exactly one row, even when nothing matches, so the
        // first field is read without testing for the end.
        const bool answer = vb::CLng(rs->Fields().Item(0).Value()) > 0;
        answers_.emplace(std::move(question), answer);
        return answer;
    }

    ado::RecordsetPtr emptyRows(const std::string& table) {
        // The condition is false for every row, so the query brings the columns with their types
        // and flags but no data; addRow then fills the recordset.
        return paramquery::readDetached(conn_, "SELECT * FROM [" + table + "] WHERE 1 <> 1");
    }
    // Adds the line's values as a row of `rs`; CERT_KEY stays Null. Returns the texts by column.
    // An empty value in a column the table declares NOT NULL (its key columns, most of all)
    // rejects: such a row could never be stored.
    std::vector<std::string> addRow(ado::Recordset& rs, const std::vector<Column>& columns,
                                    const std::string& data, size_t line);
    // Called for one non-empty value at a time, in column order. Some look-ups need an id accepted
    // earlier on the same line: a school needs its district (rowDistrict_), a residence district
    // its county (resCounty_), a residence name the matching id.
    void keyLookups(const Name& column, const std::string& value, size_t line);
    void rowRules(ado::Recordset& rs, size_t line);
    void classSizeRules(ado::Recordset& rs, const std::vector<size_t>& lines);
    void readSection(LineReader& in, const std::string& expected, CheckedFile& out);

    ado::ConnectionPtr conn_;
    CheckScope s_;
    // Set once, in run, before the first look-up, and not changed while the sections are read.
    // Names in the `exact` lists are compared with this spelling.
    Name table_;                                     // as the file writes it
    std::unordered_map<std::string, bool> answers_;  // by question (found)
    // The ids last accepted by the key look-ups.
    int32_t rowDistrict_ = 0, resCounty_ = 0, resDistrict_ = 0;
};

std::vector<std::string> Checker::addRow(ado::Recordset& rs, const std::vector<Column>& columns,
                                         const std::string& data, size_t line) {
    if (isBlankData(data)) reject("blank line", line);
    std::vector<std::string> texts = valuesOf(data);
    // The CERT_KEY column counts too: the line must hold a place for it although its value is
    // dropped. After this test texts[i] exists for every column.
    if (texts.size() != columns.size())
        reject("the line holds " + std::to_string(texts.size()) + " values for " +
                   std::to_string(columns.size()) + " columns",
               line);
    // When a later value rejects, the new row stays half filled. That does no harm, as the
    // exception discards the whole recordset.
    rs.AddNew();
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        std::string& v = texts[i];
        // Clearing the text has two effects: the field stays Null, and run, which skips empty
        // texts, asks no key look-up for it.
        if (c.certKey) v.clear();
        if (v.empty()) {
            // CERT_KEY is let through even when the table declares it NOT NULL, as its value is
            // computed on storing. In a nullable column an empty text simply leaves the field
            // unset.
            if (!(c.attributes & ado::adFldIsNullable) && !c.certKey)
                reject(std::string(c.attributes & ado::adFldKeyColumn ? "empty key column "
                                                                      : "empty column ") +
                           c.name.asWritten,
                       line);
            continue;
        }
        // Looks at the text before setFieldValue converts it, so "12.0" or "1e2" is refused
        // whatever the conversion would make of it.
        if (isIntegerType(c.type) && !isWholeNumber(v))
            reject("type: " + c.name.asWritten + " takes whole numbers only, not \"" + v + "\"",
                   line);
        // Turns the component's error into a rejection with a line number; left alone it would
        // reach checkAsciiFile, which could report only the description.
        try {
            rs.setFieldValue(static_cast<int>(i), Variant(v));
        } catch (const vb::Err& e) {
            reject("type or length: " + e.Description, line);
        }
    }
    rs.Update();
    return texts;
}

// The key look-ups of one value, in the order they run; each rejects when its condition fails.
void Checker::keyLookups(const Name& col, const std::string& value, size_t line) {
    const std::string& t = table_.asWritten;
    const std::string& column = col.asWritten;
    // The other columns of these tables are not looked up singly; rowRules asks for the LEA of the
    // whole row.
    if (isSpecialEducation(table_) && column != "RES_COUNTY_ID" &&
        column != "RES_SCHOOL_DISTRICT_ID")
        return;
    const int32_t C = s_.county, D = s_.logonDistrict;
    // A function and not a value, so that the conversion runs just for id columns; this method is
    // also called with names and other texts, which are no numbers.
    auto id = [&] { return vb::CLng(Variant(value)); };
    auto fail = [&](const char* no) { reject("key look-up " + std::string(no) + " on " + column, line); };
    const std::string& ucol = col.folded;

    if (column == "COUNTY_ID") {
        // Asks about the selected county, not about the value in the file; rowRules later compares
        // the row's own COUNTY_ID with the selected one.
        if (!leaFound("LEA_TYPE = 2 AND COUNTY_ID = ?", {Variant(C)})) fail("1");
    } else if (column == "SCHOOL_DISTRICT_ID") {
        const int32_t v = id();
        // Added conditions begin with a blank and " AND" and hold no placeholder, so the list of
        // values stays the same with or without them.
        std::string extra = t == "ATT_SD_SUPP" ? " AND EXCEPTION_ATT_SUPP = -1" : "";
        if (!leaFound("SCHOOL_DISTRICT_ID = ? AND COUNTY_ID = ?" + extra, {Variant(v), Variant(C)}))
            fail("2a");
        // Look-up 2b works the other way round: finding a row is the failure. A district flagged
        // with -1, the stored form of True, is refused in every table but those listed here.
        const bool fillByDistrict =
            in(table_,
               {"ATT_SD", "CS_BA", "BRL_SD_CSP_NEW", "SE_SDCOE_ROCPH", "GATE_ALL",
                "BRL_SD_NSCHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA"},
               {});
        if (!fillByDistrict &&
            leaFound("SCHOOL_DISTRICT_ID = ? AND COUNTY_ID = ? AND CS_BA_CHARTER_FILL_BY_DIST = -1",
                     {Variant(v), Variant(C)}))
            fail("2b");
        // Just for ATT_SD_BS: the district must also carry the basic aid choice flag, on top of 2a
        // and 2b.
        if (t == "ATT_SD_BS" &&
            !leaFound("SCHOOL_DISTRICT_ID = ? AND COUNTY_ID = ? AND IS_BASIC_AID_CHOICE = -1",
                      {Variant(v), Variant(C)}))
            fail("2c");
        // The GATE rows remember their district too, for the charter look-up of their schools.
        if (in(table_,
               {"ATT_CS_RL", "ATT_CS_BG_U", "SELPAADAALLOC", "BRL_SD_NSHS_ADA", "BRL_SD_NSES_ADA",
                "BRL_SD_NSCHS_ADA", "GATE_ALL", "SPEDTAXALLOC", "EDS_CS"},
               {"SCICS", "ATTCSBGCOE", "GATE"}))
            rowDistrict_ = v;
    } else if (column == "SCHOOL_ID") {
        // Where rowDistrict_ is used below, it must come from this same line, so
        // SCHOOL_DISTRICT_ID has to stand before SCHOOL_ID in the table. A table added to the
        // lists here must also be in the list that sets rowDistrict_.
        const int32_t v = id();
        // Groups 4, 5 and 7 look up as the county office does.
        const bool district = s_.logonGroup == 3;
        if (in(table_, {"ATT_CS_RL", "ATT_CS_BG_U", "EDS_CS"}, {"SCICS", "ATTCSBGCOE"})) {
            if (!leaFound("SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ? AND COUNTY_ID = ?",
                          {Variant(v), Variant(district ? D : rowDistrict_), Variant(C)}))
                fail("3");
        } else if (table_.folded == "GATE") {
            // School 0 passes without a look-up; any other number must be a charter school of type
            // 4 in the district. A logon of group 3 is held to its own district, the other groups
            // to the district on the line.
            if (v != 0 && !leaFound("LEA_TYPE = 4 AND CHARTER_ID = 'Y' AND SCHOOL_ID = ? AND "
                                    "COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?",
                                    {Variant(v), Variant(C), Variant(district ? D : rowDistrict_)}))
                fail("4");
        } else if (in(table_,
                      {"BRL_SD_NSHS_ADA", "BRL_SD_NSES_ADA", "BRL_SD_NSCHS_ADA", "SELPAADAALLOC",
                       "SPEDTAXALLOC"},
                      {})) {
            // For these two tables the logon decides what the id must be: group 3 needs a
            // non-charter school of type 4, every other group an entry of type 5.
            const bool selpa = t == "SELPAADAALLOC" || t == "SPEDTAXALLOC";
            std::string where = selpa && !district
                                    ? "LEA_TYPE = 5"
                                    : "LEA_TYPE = 4 AND CHARTER_ID = 'N'";
            if (t == "BRL_SD_NSES_ADA" || t == "BRL_SD_NSHS_ADA")
                where += " AND EXCEPTION_SD_SCH_2501 = -1";
            // Unlike look-ups 3 and 4, this one takes the district from the line for group 3 as
            // well; rowRules later holds that district to the logon. The values follow this
            // condition's own order: district, school, county.
            if (!leaFound(where + " AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND COUNTY_ID = ?",
                          {Variant(rowDistrict_), Variant(v), Variant(C)}))
                fail("5");
        }
    } else if (column == "RES_COUNTY_ID") {
        if (!in(table_, {"ATT_SD_BS", "ATT_SD_SUPP", "CS_BA"},
                {"AECOE", "ATT_CS_BG_U", "BASICAID", "TAXMISC", "TAX", "ATTCOECCSE",
                 "ATTCOECHCCSE"}))
            return;
        // The county of residence is not tied to the selected county; it needs only to be in the
        // year's directory.
        const int32_t v = id();
        std::string extra = t == "ATT_SD_SUPP" ? " AND EXCEPTION_ATT_SUPP_LIST = -1" : "";
        if (!leaFound("COUNTY_ID = ?" + extra, {Variant(v)})) fail("6");
        // Remembered after the look-up succeeded, for the residence district and the county name
        // further along the line.
        resCounty_ = v;
    } else if (column == "RES_SCHOOL_DISTRICT_ID") {
        const bool selpa = t == "SELPAADAALLOC" || t == "SPEDTAXALLOC";
        if (!selpa && !in(table_, {"ATT_SD_BS", "ATT_SD_SUPP", "CS_BA"},
                          {"AECOE", "ATT_CS_BG_U", "BASICAID", "TAXMISC", "TAX", "ATTCOECCSE",
                           "ATTCOECHCCSE"}))
            return;
        const int32_t v = id();
        std::string extra = t == "ATT_SD_SUPP" ? " AND EXCEPTION_ATT_SUPP_LIST = -1" : "";
        // The two SELPA tables search the selected county for an entry of type 5. The others
        // search the residence county accepted just before, among the entries with school 0, which
        // stand for the district itself.
        const bool ok = selpa ? leaFound("LEA_TYPE = 5 AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?",
                                         {Variant(C), Variant(v)})
                              : leaFound("SCHOOL_ID = 0 AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?" +
                                             extra,
                                         {Variant(resCounty_), Variant(v)});
        if (!ok) fail("8");
        resDistrict_ = v;
    } else if (column == "RES_COUNTY_NAME" || ucol == "RESCOUNTYNAME" ||
               column == "RES_SCHOOL_DISTRICT_NAME" || ucol == "RESSCHOOLDISTNAME") {
        // A shorter list than for the ids: ATT_CS_BG_U and BASICAID have their residence ids
        // looked up but not the names. The residence name of the two SELPA tables is checked in
        // rowRules.
        if (!in(table_, {"ATT_SD_BS", "ATT_SD_SUPP", "CS_BA"},
                {"AECOE", "TAXMISC", "TAX", "ATTCOECCSE", "ATTCOECHCCSE"}))
            return;
        std::string extra = t == "ATT_SD_SUPP" ? " AND EXCEPTION_ATT_SUPP_LIST = -1" : "";
        const bool county = column == "RES_COUNTY_NAME" || ucol == "RESCOUNTYNAME";
        // The name must belong to the id accepted on the same line, so a valid name beside the
        // wrong number fails. Both id columns therefore have to precede their name columns.
        const bool ok = county ? leaFound("SCHOOL_ID = 0 AND COUNTY_ID = ? AND COUNTY_NAME = ?" + extra,
                                          {Variant(resCounty_), Variant(vb::Trim(value))})
                               : leaFound("SCHOOL_ID = 0 AND SCHOOL_DISTRICT_ID = ? AND "
                                          "SCHOOL_DISTRICT_NAME = ?" + extra,
                                          {Variant(resDistrict_), Variant(vb::Trim(value))});
        if (!ok) fail(county ? "7" : "9");
    }
}

// The rules of one row, in order; each returns when it holds and rejects when it fails.
void Checker::rowRules(ado::Recordset& rs, size_t line) {
    const std::string& t = table_.asWritten;
    const std::string& u = table_.folded;
    auto fail = [&](const std::string& rule) { reject(rule, line); };

    // Report period and year, county, logon scope.
    const auto period = idOf(rs, "PERIOD_ID"), year = idOf(rs, "FISCAL_YEAR");
    // The empty tests come first so that the values may be dereferenced, here and in the period
    // rules further down.
    if (!period || !year || *period != s_.period || *year != s_.year)
        fail("the row is not of the report's period and year");
    const auto county = idOf(rs, "COUNTY_ID"), district = idOf(rs, "SCHOOL_DISTRICT_ID"),
               school = idOf(rs, "SCHOOL_ID");
    if (!isSpecialEducation(table_) && (!county || *county != s_.county))
        fail("the row is not of the selected county");
    // Group 3 is held to its district, group 4 to its district and school. Other groups are
    // limited by the county rule alone.
    if (s_.logonGroup == 3 || s_.logonGroup == 4) {
        if (!district || *district != s_.logonDistrict) fail("the row is outside the logon district");
        if (s_.logonGroup == 4 && (!school || *school != s_.logonSchool))
            fail("the row is outside the logon school");
    }

    // Dates: empty, the masked empty text, or a date.
    auto dateRule = [&](const char* column) {
        // A column the table lacks gives Null and passes, as does a value already held as a date;
        // only other values are tested as text.
        const Variant v = valueOf(rs, column);
        if (v.isNull() || v.isEmpty() || v.type() == vb::VarType::Date) return;
        const std::string text = vb::CStr(v);
        if (text.empty() || text == "__/__/____" || vb::IsDate(Variant(text))) return;
        fail(std::string("date rule on ") + column);
    };
    if (in(table_, {"ATT_CS_BG_U", "ATT_CS_RL"}, {"ATTCSBGCOE"})) dateRule("DATER");
    if (t == "BRL_SD_NSCHS_ADA") dateRule("DATERAPPROVED");
    if (u == "SECOSTPOOL") {
        dateRule("StudentBirthDate");
        dateRule("StudentPlacementDate");
    }

    // Value rules of single tables, once per row.
    auto number = [&](const char* column) { return idOf(rs, column); };
    // Here a missing TAXTYPE column skips the rule. With a type of 0 the residence district must
    // begin with "10", with 1 it must not: 10123 passes with 0 and fails with 1, 61234 the
    // reverse. An empty district counts as not beginning with "10".
    if (u == "TAX" && has(rs, "TAXTYPE")) {
        const auto type = number("TAXTYPE");
        if (type && *type != 0 && *type != 1) fail("TAXTYPE is neither 0 nor 1");
        const Variant res = valueOf(rs, "RES_SCHOOL_DISTRICT_ID");
        const bool ten = !res.isNull() && vb::CStr(res).substr(0, 2) == "10";
        if (type && *type == 1 && ten) fail("TAXTYPE 1 with a county residence district");
        if (type && *type == 0 && !ten) fail("TAXTYPE 0 without a county residence district");
    }
    if (u == "ATT_CS_BG_U") {
        // Empty values pass here; only a number outside the list rejects.
        const auto type = number("TYPE"), form = number("FORM_NO");
        if (type && *type != 1 && *type != 2 && *type != 11) fail("TYPE is none of 1, 2 and 11");
        if (form && *form != 43 && *form != 45) fail("FORM_NO is neither 43 nor 45");
    }
    // The row's period already equals the report's, so this and the TAXMISC rule really decide
    // whether the table may be imported for the chosen period at all.
    if (t == "EDS_CS" && *period != 1 && *period != 2) fail("EDS_CS rows are of P-1 or P-2");
    if (u == "TAXMISC" && *period != 3) fail("TAXMISC rows are annual");
    // In rows of a school the three pupil counts must be empty or not above zero; rows with school
    // 0 or none are not concerned.
    if (u == "GATE_ALL" && school && *school > 0) {
        for (const char* c : {"NO_PUPILS_ONE_SEMESTER", "NO_PUPILS_TWO_SEMESTER", "TOT"}) {
            const Variant v = valueOf(rs, c);
            if (!v.isNull() && vb::CDbl(v) > 0) fail(std::string("a charter school's ") + c);
        }
    }

    // Code and name look-ups.
    auto leaOfRow = [&](const std::string& more, vb::VariantArray values) {
        // Substitutes 0 for an empty id, which could match a real entry with school 0. Callers
        // therefore run requireIds on these three columns first. The values for `more` follow the
        // three ids, as its placeholders do.
        vb::VariantArray all = {Variant(district.value_or(0)), Variant(school.value_or(0)),
                                Variant(county.value_or(0))};
        all.insert(all.end(), values.begin(), values.end());
        return leaFound("SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND COUNTY_ID = ?" + more, all);
    };
    // Must run before the look-ups of its table, since they dereference idOf of these columns
    // directly.
    auto requireIds = [&](std::initializer_list<const char*> columns) {
        for (const char* c : columns)
            if (!idOf(rs, c)) fail(std::string("empty key column ") + c);
    };
    if (u == "SECOSTPOOL" || u == "SENPSLCI") {
        requireIds({"SCHOOL_DISTRICT_ID", "SCHOOL_ID", "COUNTY_ID", "SELPALOCATION"});
        if (!leaOfRow(" AND AU_COUNTY = ?", {Variant(*idOf(rs, "SELPALOCATION"))}))
            fail("LEA look-up");
    }
    if (u == "SECOSTPOOL") {
        // Code and name have to match in one entry, so a valid code with another provider's name
        // fails. nameOf rejects an empty one before the query is asked.
        if (!found("QVNNPS", "NPSCODE = ? AND NPSNAME = ?",
                   {Variant(nameOf(rs, "LICENSENUMBER", "NPS look-up", line)),
                    Variant(nameOf(rs, "NAME", "NPS look-up", line))}))
            fail("NPS look-up");
        const auto added = number("USERADDED");
        // Stricter than the type rules above: an empty USERADDED rejects too.
        if (!added || *added != 0) fail("USERADDED is not 0");
    }
    if (u == "SENPSLCI") {
        // The type chooses the directory: 0 asks QVNNPS; 1 asks QVNNPA and then QVNLCI as well. An
        // empty type or another number asks none of them.
        const auto type = number("NPSNPATYPEID");
        if (type && *type == 0 &&
            !found("QVNNPS", "NPSCODE = ? AND NPSNAME = ?",
                   {Variant(nameOf(rs, "CODE", "NPS look-up", line)),
                    Variant(nameOf(rs, "NAME", "NPS look-up", line))}))
            fail("NPS look-up");
        if (type && *type == 1) {
            if (!found("QVNNPA", "NPACODE = ? AND NPANAME = ?",
                       {Variant(nameOf(rs, "CODE", "NPA look-up", line)),
                        Variant(nameOf(rs, "NAME", "NPA look-up", line))}))
                fail("NPA look-up");
            if (!found("QVNLCI", "LCILICENSENUMBER = ? AND LCINAME = ?",
                       {Variant(nameOf(rs, "LCILICENSENUMBER", "LCI look-up", line)),
                        Variant(nameOf(rs, "LCINAME", "LCI look-up", line))}))
                fail("LCI look-up");
        }
    }
    if (u == "INFANTFUNDING") {
        requireIds({"SCHOOL_DISTRICT_ID", "SCHOOL_ID", "COUNTY_ID"});
        if (!leaOfRow(" AND LEA_TYPE = 5 AND INFANTPROGRAM = -1", {}))
            fail("infant program SELPA look-up");
    }
    if (u == "ROCPDISTRICT") {
        requireIds({"ROP", "ROP_DISTRICT"});
        // Two steps: first the ROP must be an entry of type 6 under the given name, then the
        // member district must exist under its name and point to that same ROP in its ROCP column.
        if (!leaFound("LEA_TYPE = 6 AND SCHOOL_DISTRICT_NAME = ? AND SCHOOL_DISTRICT_ID = ?",
                      {Variant(nameOf(rs, "ROPNAME", "ROC/P look-up", line)),
                       Variant(*idOf(rs, "ROP"))}))
            fail("ROC/P look-up");
        if (!leaFound("SCHOOL_DISTRICT_NAME = ? AND SCHOOL_DISTRICT_ID = ? AND ROCP = ?",
                      {Variant(nameOf(rs, "ROPDISTNAME", "member district look-up", line)),
                       Variant(*idOf(rs, "ROP_DISTRICT")), Variant(*idOf(rs, "ROP"))}))
            fail("member district look-up");
    }
    if (u == "SELPAADAALLOC" || u == "SPEDTAXALLOC") {
        requireIds({"RES_SCHOOL_DISTRICT_ID"});
        // Here the name, the county, the school and the residence id must all meet in one entry of
        // type 5. An empty school is looked up as 0.
        if (!leaFound("LEA_TYPE = 5 AND SCHOOL_DISTRICT_NAME = ? AND COUNTY_ID = ? AND "
                      "SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?",
                      {Variant(nameOf(rs, "RESSCHOOLDISTNAME", "SELPA of residence look-up", line)),
                       Variant(county.value_or(0)), Variant(school.value_or(0)),
                       Variant(*idOf(rs, "RES_SCHOOL_DISTRICT_ID"))}))
            fail("SELPA of residence look-up");
    }
}

// The class size penalties rows: grades, full periods, the "S" rows of a district that is not
// small, and the lengths of the values by grade.
void Checker::classSizeRules(ado::Recordset& rs, const std::vector<size_t>& lines) {
    // Gathered over all rows, because the rule about "S" rows can be decided only at the end. A
    // district with two "S" rows and one "K" row ends as (2, 1) and passes; with the "S" rows
    // alone it is (2, 0) and must be a small district.
    std::map<int32_t, std::pair<int, int>> perDistrict;  // "S" rows, other rows
    auto text = [&](const char* c) {
        const Variant v = valueOf(rs, c);
        return v.isNull() ? std::string() : vb::Trim(vb::CStr(v));
    };
    size_t i = 0;
    // `lines` runs parallel to the rows: run adds one number per stored row, in the same order.
    // The caller makes sure that there is at least one row.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext(), ++i) {
        const size_t line = lines[i];
        const std::string grade = text("GRADE");
        const auto full = idOf(rs, "FULL_PERIOD");
        if (!grade.empty() && grade != "O" && grade != "K" && grade != "F" && grade != "S")
            reject("GRADE is none of O, K, F and S", line);
        if (full && *full != 0 && *full != 1) reject("FULL_PERIOD is neither 0 nor 1", line);
        // Rows with an empty grade count on neither side, so they do not excuse a district that
        // otherwise has only "S" rows.
        if (const auto d = idOf(rs, "SCHOOL_DISTRICT_ID"); d && !grade.empty())
            (grade == "S" ? perDistrict[*d].first : perDistrict[*d].second)++;
        // An empty grade is treated like "F": such rows may hold long values, the other grades
        // short ones.
        const bool f = grade.empty() || grade == "F";
        const std::string size = text("AVG_CLASS_ENROLL_SIZE");
        // The length counts every character, the decimal point included: "22.5" has four and
        // passes for grade F but fails for K, where "22" is the longest form.
        if (size.size() > (f ? 7u : 2u)) reject("AVG_CLASS_ENROLL_SIZE is too long", line);
        if (text("NO_CLASSES_SIZE").size() > 4) reject("NO_CLASSES_SIZE is too long", line);
        if (!grade.empty() && grade != "S" && idOf(rs, "SCHOOL_ID").value_or(0) > 0)
            reject("a school's row of another grade than S", line);
        const std::string fraction = text("FRACTION_IN_SESSION");
        const size_t dot = fraction.find('.');
        // Without a point `dot` is npos and the whole text is taken; ".5" gives an empty whole
        // part, which is read as 0 further down.
        const std::string whole = fraction.substr(0, dot);
        if (f) {
            if (whole.size() > 7) reject("FRACTION_IN_SESSION is too long", line);
        } else if (!fraction.empty() && full) {
            const double w = vb::CDbl(Variant(whole.empty() ? "0" : whole));
            if (*full == 1 && dot != std::string::npos && w > 0)
                reject("FRACTION_IN_SESSION of a full period", line);
            if (*full == 0 && (w > 1 || (dot != std::string::npos &&
                                         vb::CDbl(Variant("0" + fraction.substr(dot))) > 0)))
                reject("FRACTION_IN_SESSION above 1", line);
        }
        if (idOf(rs, "PERIOD_ID").value_or(0) != 2) reject("class size rows are of P-2", line);
    }
    // These rejections carry no line number, because the finding concerns all rows of a district
    // and not one of them.
    for (const auto& [district, counts] : perDistrict) {
        if (counts.first > 0 && counts.second == 0 &&
            !leaFound("LEA_TYPE = 3 AND SMALL_DISTRICT = -1 AND SCHOOL_DISTRICT_ID = ? AND "
                      "COUNTY_ID = ?",
                      {Variant(district), Variant(s_.county)}))
            reject("only S rows for a district that is not small");
    }
}

void Checker::readSection(LineReader& in, const std::string& expected, CheckedFile& out) {
    const std::string& header = in.next();
    const size_t headerLine = in.lineNumber();
    const std::string named = tableNameOf(header);
    // Compared without regard to case, and from here on the expected name is used: the spelling in
    // the file does not get into the query for the empty rows.
    if (upper(named) != upper(expected))
        reject("the section names " + named + " where " + expected + " is expected", headerLine);
    ado::RecordsetPtr rows = emptyRows(expected);
    const std::vector<Column> columns = columnsOf(*rows);
    std::vector<size_t> lines;
    // The section ends at its "End" line or at the end of the file, so a last section without
    // "End" is accepted.
    while (!in.atEnd()) {
        const std::string& line = in.next();
        if (isEndLine(line)) break;
        if (lines.size() >= kMaxSectionLines) reject("the section holds too many lines", in.lineNumber());
        lines.push_back(in.lineNumber());
        // The returned texts are not needed: sections skip keyLookups, whose rules depend on the
        // main table, and have their own look-ups below.
        addRow(*rows, columns, dataPart(line), in.lineNumber());
    }
    const std::string u = upper(expected);
    size_t i = 0;
    for (rows->MoveFirst(); !rows->IsEOF() && i < lines.size(); rows->MoveNext(), ++i) {
        ado::Recordset& rs = *rows;
        const size_t line = lines[i];
        const auto period = idOf(rs, "PERIOD_ID"), year = idOf(rs, "FISCAL_YEAR"),
                   county = idOf(rs, "COUNTY_ID"), district = idOf(rs, "SCHOOL_DISTRICT_ID"),
                   school = idOf(rs, "SCHOOL_ID");
        if (!period || !year || *period != s_.period || *year != s_.year)
            reject("the section row is not of the report's period and year", line);
        if (!county || *county != s_.county) reject("the section row is not of the selected county", line);
        if (!district || !school) reject("empty key column of a section row", line);
        if (!leaFound("COUNTY_ID = ? AND SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?",
                      {Variant(*county), Variant(*school), Variant(*district)}))
            reject("the section row's LEA is not in the directory", line);
        // Looks up a school and district pair, with the name as a third condition when `name` is
        // given and the column exists. The name's placeholder is appended last, so `more` must not
        // hold one of its own.
        auto pair = [&](const char* name, const char* schoolCol, const char* districtCol,
                        const std::string& more) {
            const auto s = idOf(rs, schoolCol), d = idOf(rs, districtCol);
            if (!s || !d) reject(std::string("empty key column ") + districtCol, line);
            vb::VariantArray values = {Variant(*s), Variant(*d)};
            std::string where = "SCHOOL_ID = ? AND SCHOOL_DISTRICT_ID = ?" + more;
            if (name && has(rs, name)) {
                where += " AND SCHOOL_DISTRICT_NAME = ?";
                values.push_back(Variant(nameOf(rs, name, "section look-up", line)));
            }
            if (!leaFound(where, values)) reject(std::string("section look-up of ") + districtCol, line);
        };
        // A transfer row names two parties: the SELPA, which must be of type 5, and the district,
        // for which any directory entry with that school and district number will do.
        if (u == "INFANTFUNDINGTRANSFER") {
            const auto type = idOf(rs, "TRTYPE");
            if (!type || (*type != 1 && *type != 2)) reject("TRTYPE is neither 1 nor 2", line);
            pair("SELPAAUNAME", "SELPAAUSCHOOLID", "SELPAAU", " AND LEA_TYPE = 5");
            pair("SELPADISTRICTNAME", "SELPADISTSCHOOLID", "SELPADIST", "");
        }
        // Given no name column, so the pair of numbers and the allocation flag decide alone.
        if (u == "INFANTFUNDINGALLOCATION")
            pair(nullptr, "SELPAAUDISTSCHOOLID", "SELPAAUDIST", " AND ALLOCATIONPROGRAM = -1");
        if (u == "ATTCSBGCOEADA" || u == "AECOE") {
            const auto rc = idOf(rs, "RES_COUNTY_ID"), rd = idOf(rs, "RES_SCHOOL_DISTRICT_ID");
            if (!rc || !rd) reject("empty residence key of a section row", line);
            if (!leaFound("COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?", {Variant(*rc), Variant(*rd)}))
                reject("the district of residence is not in the directory", line);
        }
        // Amounts: at most seven characters before the decimal point.
        for (size_t c = 0; c < columns.size(); ++c) {
            if (!isValueType(columns[c].type) || columns[c].certKey) continue;
            const Variant v = rs.fieldValue(static_cast<int>(c));
            if (v.isNull()) continue;
            // The minus sign counts as a character: 1234567.89 has seven before the point and
            // passes, -1234567.89 has eight and is rejected. Text without a point is measured
            // whole.
            const std::string text = vb::CStr(v);
            if (text.substr(0, text.find('.')).size() > 7)
                reject("the whole part of " + columns[c].name.asWritten +
                           " is longer than 7 characters",
                       line);
        }
    }
    out.sections.push_back({expected, rows});
}

// Goes from cheap to costly and from line to file: the first line and the catalogue, each line
// with its key look-ups, the rules over the collected rows, then the sections. The first broken
// rule ends it, so a result is returned only for a file that passed everything.
CheckedFile Checker::run(LineReader& in) {
    CheckedFile out;
    if (in.atEnd()) reject("the file is empty");
    const std::string first = in.next();
    if (first.find(',') == std::string::npos) reject("the first line names no table", 1);
    table_ = Name(tableNameOf(first));
    if (isSubTable(table_.asWritten)) reject("the file begins with a sub-table", 1);
    ado::RecordsetPtr form = paramquery::query(
        conn_,
        "SELECT FORM_NO, FORM_NAME, FORM_DISPLAY_NAME FROM OSB_VEMO_FORMS WHERE FORM_NAME = ? "
        "ORDER BY FORM_NO",
        {Variant(table_.asWritten)});
    if (form->IsEOF()) reject("the first line names no form of the catalogue", 1);
    // The spelling of the catalogue is used for reading the table and its sub-tables, while table_
    // keeps the spelling of the file.
    out.table = vb::CStr(form->Value("FORM_NAME"));
    out.formNo = vb::CLng(form->Value("FORM_NO"));
    out.formDisplayName = vb::CStr(form->Value("FORM_DISPLAY_NAME"));
    if (clsTableCols().getCols(out.table)->Count() == 0) reject("the database has no such table", 1);
    out.rows = emptyRows(out.table);
    ado::Recordset& rs = *out.rows;
    const std::vector<Column> columns = columnsOf(rs);

    std::vector<size_t> rowLines;
    bool ended = false;
    // The main section's lines after the first, its "End" line counted: 32,767 at most.
    for (size_t read = 1; !in.atEnd(); ++read) {
        // Tested before the line is read, hence the + 1 in the reported number. `read` starts at
        // 1, so it reaches 32,767 at the last line allowed, "End" included.
        if (read > kMaxSectionLines)
            reject("the main section holds more than 32,767 lines", in.lineNumber() + 1);
        const std::string& line = in.next();
        if (isEndLine(line)) {
            ended = true;
            break;
        }
        const size_t number = in.lineNumber();
        if (table_.folded == "SPEDTAXALLOC" && s_.logonGroup == 7)
            reject("a county auditor cannot import this table", number);
        // The row is stored before its keys are looked up, so a wrong type, length or count of
        // values is reported ahead of a failed look-up on the same line.
        const std::vector<std::string> texts = addRow(rs, columns, dataPart(line), number);
        for (size_t c = 0; c < columns.size(); ++c)
            if (!texts[c].empty()) keyLookups(columns[c].name, texts[c], number);
        rowLines.push_back(number);
    }
    // Comes before rowRules, so a broken class size rule is reported first even when an earlier
    // row breaks a general rule.
    if (table_.asWritten == "BRL_SD_CSP_NEW" && !rowLines.empty()) classSizeRules(rs, rowLines);
    size_t i = 0;
    if (!rowLines.empty())
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext(), ++i) rowRules(rs, rowLines[i]);

    // The sections, each only when a line follows; the infant funding allocation section may
    // be left out before its transfer section.
    const std::vector<std::string>& subs = subTablesOf(out.table);
    for (size_t k = 0; ended && k < subs.size() && !in.atEnd(); ++k) {
        std::string expected = subs[k];
        // Example with the sub-tables A and B: when the next line names B, A is passed over and k
        // becomes 1, so the loop ends after B. The line is only peeked at, as readSection must
        // still read it as its header.
        if (k == 0 && subs.size() == 2) {
            if (upper(tableNameOf(in.peek())) == upper(subs[1])) {
                expected = subs[1];
                k = 1;
            }
        }
        readSection(in, expected, out);
    }
    // Also catches data after the "End" line of a table that has no sub-tables, since the loop
    // above does not run for it.
    if (!in.atEnd()) reject("lines follow the last section", in.lineNumber() + 1);
    // A recordset that is at both its beginning and its end is empty and is not moved. Otherwise
    // the cursor, left behind the last row by the rules, goes back to the first row for the
    // caller.
    if (!out.rows->IsBOF() || !out.rows->IsEOF()) out.rows->MoveFirst();
    out.accepted = true;
    return out;
}

}  // namespace

// Turns both kinds of exception into an answer: a broken rule with its line, and a vb::Err from
// the database or a conversion with its description only. Other exceptions pass through to the
// caller.
CheckedFile checkAsciiFile(const ado::ConnectionPtr& conn, LineReader& in,
                           const CheckScope& scope) {
    Checker checker(conn, scope);
    try {
        return checker.run(in);
    } catch (const Rejected& r) {
        // A new result is returned, so rows collected before the rejection do not reach the
        // caller.
        CheckedFile out;
        out.rule = r.rule;
        out.line = r.line;
        return out;
    } catch (const vb::Err& e) {
        CheckedFile out;
        out.rule = e.Description;
        return out;
    }
}

CheckedFile checkAsciiFile(const ado::ConnectionPtr& conn, const std::vector<std::string>& lines,
                           const CheckScope& scope) {
    LineReader in(lines);
    return checkAsciiFile(conn, in, scope);
}

}  // namespace app::ascii
