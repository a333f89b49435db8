// The certified import run (ImportRun.h).

#include "app/import/ImportRun.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "ado/Transaction.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/WideRowWriter.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/exchange/Seal.h"
#include "app/import/Admission.h"
#include "app/import/ImportGroups.h"
#include "forms/ErrorDialog.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app::importing {

namespace {

// Opens a sealed export, puts it through admission and copies its rows into the working database.
// Run walks the contents list group by group with a transaction for each, so a group that fails
// does not undo the others. Within a group the main rows come first, then the companions, the
// status row and the form note, because the status row's certificate number is computed from the
// rows just written. The steps after the walk depend on the marks it leaves in the contents list.
// The overwrite answer, the log and the failure flag are members of Run and carry over from group
// to group.
constexpr char kCrLf[] = "\r\n";

// The answers to the overwrite question. kNo holds for one group, since importGroup turns it back
// into kYes; kYesToAll and kNoToAll stay in answer_ to the end of the run and stop further
// questions.
constexpr int16_t kYes = 6, kNo = 7, kYesToAll = 1, kNoToAll = 2;

// One row of EXPORT_FILE_INFO and what the walk made of it. Once importGroup is done with a row,
// exactly one of imported, empty and withheld is true: an empty row is not withheld, and a row the
// walk did not reach after a refusal counts as withheld.
struct Contents {
    std::string group;    // as stored
    std::string display;  // the group's name as the log gives it
    int32_t year = 0, period = 0, county = 0, district = 0, school = 0;
    bool imported = false;
    bool empty = false;     // the file holds no rows of the group for the LEA
    bool withheld = false;  // rows of the file were not taken: declined, or the group failed
    ado::RecordsetPtr fileStatus;  // the file's status row, once read (fileStatusRow)
};

// The LEAs whose figures the walk kept as they stood: a contents row of theirs was withheld and
// none was imported. What travels with their figures (the signers' answers, the contact and its
// certified date) is kept too, so that the answers stored speak of the figures stored. An LEA of
// which one group was taken and another withheld takes the file's answers (they certify the
// newest figures it holds); the groups it kept are named for the log.
class KeptFigures {
  public:
    using Key = std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t>;

    // `group`: only contents rows of that form code count (empty: every form).
    KeptFigures(const std::vector<Contents>& contents, const std::string& group, bool byDistrict)
        : byDistrict_(byDistrict) {
        for (const Contents& c : contents) {
            // Only the contents row's code is folded here, so the caller has to pass `group` in
            // upper case.
            if (!group.empty() && vb::UCase(c.group) != group) continue;
            // The contents rows of one LEA and period merge into one state. If its first group was
            // imported and its second declined, both flags are true, keeps answers false and
            // keptBeside names the second group.
            State& s = leas_[key(c.county, c.district, c.school, c.year, c.period)];
            s.imported = s.imported || c.imported;
            s.withheld = s.withheld || c.withheld;
            if (c.withheld && std::find(s.keptGroups.begin(), s.keptGroups.end(), c.display) ==
                                  s.keptGroups.end())
                s.keptGroups.push_back(c.display);
        }
    }
    // The LEA of the file's row (its county_id, school_district_id, school_id, FISCAL_YEAR,
    // PERIOD_ID).
    Key leaOf(ado::Recordset& row) const {
        auto id = [&](const char* column) {
            // A null id turns into -1 instead of going through CLng, so a row with a missing id
            // still yields a key to look up.
            const vb::Variant v = row.Value(column);
            return v.isNull() ? int64_t{-1} : int64_t{vb::CLng(v)};
        };
        return key(id("county_id"), id("school_district_id"), id("school_id"), id("FISCAL_YEAR"),
                   id("PERIOD_ID"));
    }
    // True when the file's row belongs to figures that were kept.
    bool keeps(ado::Recordset& row) const {
        auto it = leas_.find(leaOf(row));
        // An LEA that the contents list does not name is not kept, so its travelling rows are
        // taken from the file.
        return it != leas_.end() && it->second.withheld && !it->second.imported;
    }
    // The groups kept from the earlier file of an LEA that took others from this one; empty
    // for an LEA whose groups were all taken or all kept.
    std::vector<std::string> keptBeside(const Key& lea) const {
        auto it = leas_.find(lea);
        if (it == leas_.end() || !it->second.imported) return {};
        return it->second.keptGroups;
    }

  private:
    struct State {
        bool imported = false, withheld = false;
        std::vector<std::string> keptGroups;  // display names, in contents order
    };
    Key key(int64_t county, int64_t district, int64_t school, int64_t year, int64_t period) const {
        // By district, the school gives way to 0 on both sides, in the contents and in the file's
        // row: schools 7 and 9 of district 3 share the key of district 3, school 0.
        return {county, district, byDistrict_ ? 0 : school, year, period};
    }
    bool byDistrict_;
    std::map<Key, State> leas_;
};

// A condition of bound terms.
struct Condition {
    std::string sql;  // " where A = ? and B = ?"
    vb::VariantArray values;
    // The column name goes into the text and the value is bound. A null value matches no row,
    // because SQL's = does not hold for null. A Condition without terms has an empty text and so
    // selects the whole table.
    void add(const std::string& column, const vb::Variant& value) {
        sql += (sql.empty() ? " where " : " and ") + column + " = ?";
        values.push_back(value);
    }
};

Statement select(const std::string& table, const Condition& c) {
    return Statement{"select * from " + table + c.sql, c.values};
}

// The key columns alone, where a row is only looked for (a wide row's other columns are many).
Statement selectKeys(const std::string& table, const std::vector<std::string>& keys,
                     const Condition& c) {
    std::string names;
    for (const std::string& k : keys) names += (names.empty() ? "" : ", ") + k;
    return Statement{"select " + names + " from " + table + c.sql, c.values};
}

ado::RecordsetPtr readOn(const ado::ConnectionPtr& conn, const Statement& s) {
    return paramquery::readDetached(conn, s.sql, s.values);
}

bool anyRow(const ado::ConnectionPtr& conn, const Statement& s) {
    return paramquery::hasRows(paramquery::query(conn, s.sql, s.values));
}

std::string upper(const std::string& s) {
    return vb::UCase(s);
}

// The reason of a failure as the log shows it: in words, with the first line of the database's
// own text after it (the statement stays out).
std::string reasonOf(const std::string& description) {
    // Without a line break, find answers npos and substr takes the whole text.
    const std::string first = description.substr(0, description.find('\n'));
    const forms::FailureText why = forms::describeFailure(description);
    if (!why.database) return first;
    return why.reason.toStdString() + " (" + first + ")";
}

// The working database's facts of a table, looked up once per run: its columns in their order
// and its key columns in key order, as the connection's schema rowsets give them, read by one
// statement for every table.
class Schema {
  public:
    explicit Schema(ado::ConnectionPtr working) : working_(std::move(working)) {}
    const std::vector<std::string>& columns(const std::string& table) {
        const Facts& f = facts(table);
        if (f.columns.empty()) throw vb::Err(vb::errnum::InvalidProcedureCall, "No table " + table);
        return f.columns;
    }
    const std::vector<std::string>& keys(const std::string& table) {
        const Facts& f = facts(table);
        if (f.keys.empty())
            throw vb::Err(vb::errnum::InvalidProcedureCall, "The table " + table + " has no key");
        return f.keys;
    }

  private:
    struct Facts {
        std::vector<std::string> columns, keys;
    };
    const Facts& facts(const std::string& table) {
        // Facts are kept under the upper-case name, an empty answer included, so a table found
        // absent stays absent for the run. The references handed out stay valid while other tables
        // are added, which the copy loops rely on when they hold keys and columns together.
        auto it = facts_.find(upper(table));
        if (it != facts_.end()) return it->second;
        Facts f;
        std::vector<std::pair<int32_t, std::string>> keys;  // position in the key, name
        for (auto rs = paramquery::query(working_,
                                         "select name, pk from pragma_table_info(?) order by cid",
                                         {vb::Variant(table)});
             !rs->IsEOF(); rs->MoveNext()) {
            const std::string name = vb::CStr(rs->Fields().Item(0).Value());
            const int32_t position = vb::CLng(rs->Fields().Item(1).Value());
            f.columns.push_back(name);
            // pk is 0 for a column outside the key and otherwise its place in the key, counted
            // from 1.
            if (position > 0) keys.emplace_back(position, name);
        }
        // The pairs sort by their place in the key. Columns A (pk 2), B (pk 1) and C (pk 0) give
        // the column list A, B, C and the key list B, A.
        std::sort(keys.begin(), keys.end());
        for (auto& [position, name] : keys) f.keys.push_back(std::move(name));
        return facts_.emplace(upper(table), std::move(f)).first->second;
    }

    ado::ConnectionPtr working_;
    std::map<std::string, Facts> facts_;
};

// Builds the where clause that finds a row by its key values. The names in leftOut must be in
// upper case. A key with no terms left is an error, because the clause would be empty and an
// update built on it would reach the whole table.
Condition keyOf(const std::vector<std::string>& keys, ado::Recordset& row,
                const std::set<std::string>& leftOut = {}) {
    Condition c;
    for (const std::string& k : keys)
        if (!leftOut.count(upper(k))) c.add(k, row.Value(k));
    if (c.sql.empty()) throw vb::Err(vb::errnum::InvalidProcedureCall, "A row without key terms");
    return c;
}

// The values are fetched by column name, so the file's table may order its columns differently.
// With the working schema's column list, a column that only the file has is passed over.
void insertRow(const ado::ConnectionPtr& conn, const std::string& table,
               const std::vector<std::string>& columns, ado::Recordset& row) {
    std::string names, marks;
    vb::VariantArray values;
    for (const std::string& c : columns) {
        names += (names.empty() ? "" : ", ") + c;
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(row.Value(c));
    }
    paramquery::execute(conn, "insert into " + table + " (" + names + ") values (" + marks + ")",
                        values);
}

void updateRow(const ado::ConnectionPtr& conn, const std::string& table,
               const std::vector<std::string>& columns, ado::Recordset& row,
               const Condition& where) {
    std::string set;
    vb::VariantArray values;
    for (const std::string& c : columns) {
        set += (set.empty() ? "" : ", ") + c + " = ?";
        values.push_back(row.Value(c));
    }
    // The marks are filled by position: the set values first, then those of the where clause.
    values.insert(values.end(), where.values.begin(), where.values.end());
    // Exactly one row has to change. None, or several, raises an error, and the transaction the
    // caller holds is then left without its commit.
    if (paramquery::execute(conn, "update " + table + " set " + set + where.sql, values) != 1)
        throw vb::Err(vb::errnum::InvalidProcedureCall, "The row of " + table + " was not written");
}

// The counts of one group, as the log states them. They start at zero for each group and return to
// zero when the group fails.
struct Tally {
    long copied = 0;
    long overwritten = 0;
};

// Carries out one import and is used once: go does the work, and failed is asked after it. It
// holds a reference to its ImportRun, which must outlive it. schema_ is built from working_, so
// working_ has to stay declared before it.
class Run {
  public:
    explicit Run(const ImportRun& in) : in_(in), working_(adoUtils().Conn()), schema_(working_) {}

    std::string go() {
        std::vector<Contents> contents = readContents();
        size_t i = 0;
        while (i < contents.size()) {
            // A group is a stretch of neighbouring rows with the same spelling, which the sort in
            // readContents provides. Groups A, A, B give the calls (0, 2) and (2, 3).
            size_t end = i;
            while (end < contents.size() && contents[end].group == contents[i].group) ++end;
            importGroup(contents, i, end);
            i = end;
        }
        // Each later step runs in its own afterWalk, so a failure in one is logged and the next
        // still runs. This one needs the imported marks, so it cannot come before the walk.
        afterWalk("The dependent forms' edit checks were not reset",
                  [&] { resetDependentForms(contents); });
        // Both views copy the imported and withheld marks when they are built, so they must not be
        // built before the last group is done.
        const KeptFigures keptLeas(contents, "", false);
        // Funding models follow the COUNTYMODEL group alone and are judged by district: a model
        // row is held back when that group was withheld for its district and not imported for it.
        const KeptFigures keptModels(contents, "COUNTYMODEL", true);
        // The LEAs that took answers or a contact from the file beside figures kept.
        std::map<KeptFigures::Key, TakenBeside> beside;
        // Notes an LEA only when some of its groups were kept while others were taken. If
        // upsertListed throws, this is not reached, so the log does not claim answers or contacts
        // that were not stored.
        auto noteBeside = [&](const std::vector<KeptFigures::Key>& written, bool answers) {
            for (const KeptFigures::Key& lea : written) {
                if (keptLeas.keptBeside(lea).empty()) continue;
                (answers ? beside[lea].answers : beside[lea].contact) = true;
            }
        };
        afterWalk("The certification answers were not imported", [&] {
            noteBeside(
                upsertListed(keptLeas, "VemoLeaNotes",
                             {"county_id", "school_district_id", "school_id", "FISCAL_YEAR",
                              "PERIOD_ID", "Type"},
                             {"SCHOOL_DISTRICT_NAME", "SCHOOL_NAME", "Qn1", "Qn1Comments", "Qn2",
                              "Qn2Comments", "Qn3", "Qn3Comments", "Qn4", "Qn4Comments"}),
                true);
        });
        afterWalk("The county funding models were not imported", [&] {
            // A file without this table is passed over quietly, whereas upsertListed treats a
            // missing table as a failure.
            if (!fileTables().find("COUNTYMODEL")) return;
            upsertListed(keptModels, "COUNTYMODEL",
                         {"county_id", "school_district_id", "school_id", "FISCAL_YEAR",
                          "PERIOD_ID"},
                         {"FundingModel"});
        });
        afterWalk("The contact details were not imported", [&] {
            noteBeside(upsertListed(keptLeas, "ImportContactInfo",
                                    {"county_id", "school_district_id", "school_id", "FISCAL_YEAR",
                                     "PERIOD_ID"},
                                    {"SCHOOL_DISTRICT_NAME", "SCHOOL_NAME", "CERTIFIED_DATE",
                                     "CONTACT", "PHONE", "FAX", "EMAIL"}),
                       false);
        });
        for (const auto& [lea, taken] : beside)
            logTakenBeside(lea, taken, keptLeas.keptBeside(lea));
        return log_;
    }

    bool failed() const { return failed_; }

  private:
    struct TakenBeside {
        bool answers = false, contact = false;
    };

    // One line for an LEA whose answers or contact are the file's while figures of it were kept:
    // the signer's words now stand beside figures they may not speak of.
    void logTakenBeside(const KeptFigures::Key& lea, const TakenBeside& taken,
                        const std::vector<std::string>& keptGroups) {
        const auto [county, district, school, year, period] = lea;
        std::string name;
        try {
            auto rs = paramquery::readDetached(
                working_,
                "select SCHOOL_DISTRICT_NAME, SCHOOL_NAME from QVN_LEAS where FISCAL_YEAR = ? and "
                "COUNTY_ID = ? and SCHOOL_DISTRICT_ID = ? and SCHOOL_ID = ?",
                {vb::Variant::Long(static_cast<int32_t>(year)),
                 vb::Variant::Long(static_cast<int32_t>(county)),
                 vb::Variant::Long(static_cast<int32_t>(district)),
                 vb::Variant::Long(static_cast<int32_t>(school))});
            if (paramquery::hasRows(rs)) {
                rs->MoveFirst();
                // Joining with an empty text turns a null name into "", which then falls through
                // to the ids below. School 0 stands for the district itself, so the district's
                // name is used for it.
                name = vb::CStr(vb::Variant::Concat(
                    rs->Value(school == 0 ? "SCHOOL_DISTRICT_NAME" : "SCHOOL_NAME"), ""));
            }
        } catch (const vb::Err&) {
            // The ids name it as well.
        }
        if (name.empty()) {
            // County 1, district 3, school 0 reads "LEA 1-3-0".
            name = "LEA " + std::to_string(county) + "-" + std::to_string(district) + "-" +
                   std::to_string(school);
        }
        std::string groups;
        for (const std::string& g : keptGroups) groups += (groups.empty() ? "" : ", ") + g;
        const std::string what = taken.answers && taken.contact
                                     ? "certification answers and contact details"
                                 : taken.answers ? "certification answers"
                                                 : "contact details";
        log_ += name + ": " + what +
                " taken from this file; figures kept from the earlier file: " + groups + kCrLf;
    }

    std::vector<Contents> readContents() {
        std::vector<Contents> out;
        // go relies on this order to find each group in one stretch. Within a group it also
        // settles which LEA comes first, and with that the row that can raise the overwrite
        // question.
        auto rs = paramquery::query(in_.file,
                                    "select * from EXPORT_FILE_INFO order by form_group_name, "
                                    "county_id, school_district_id, school_id");
        for (; !rs->IsEOF(); rs->MoveNext()) {
            Contents c;
            c.group = vb::CStr(rs->Value("form_group_name"));
            c.year = vb::CLng(rs->Value("FISCAL_YEAR"));
            c.period = vb::CLng(rs->Value("PERIOD_ID"));
            c.county = vb::CLng(rs->Value("COUNTY_ID"));
            c.district = vb::CLng(rs->Value("SCHOOL_DISTRICT_ID"));
            c.school = vb::CLng(rs->Value("SCHOOL_ID"));
            out.push_back(c);
        }
        return out;
    }

    // The group's rows of one contents row, in the file or in the working database.
    Statement groupRows(const std::string& code, const Contents& c) const {
        const std::string table = upper(code);
        // The selected district's own GATE rows also bring in the rows of schools under other
        // districts of the same county.
        const bool ownGate = table == "GATE" && c.county == in_.logon.county &&
                             c.district == in_.logon.district;
        Condition district;
        district.add("COUNTY_ID", vb::Variant::Long(c.county));
        district.add("SCHOOL_DISTRICT_ID", vb::Variant::Long(c.district));
        district.add("FISCAL_YEAR", vb::Variant::Long(c.year));
        district.add("PERIOD_ID", vb::Variant::Long(c.period));
        if (ownGate) {
            Statement s = select(table, district);
            // The two halves cannot overlap, as one asks for the district and the other for any
            // but it. For county 1, district 3 the second half takes a row of district 5, school
            // 12, but not one of district 5, school 0. Its four marks stand in the same order as
            // the first half's, so the same values serve both.
            s.append(" union select * from " + table +
                         " where COUNTY_ID = ? and SCHOOL_DISTRICT_ID <> ? and FISCAL_YEAR = ? "
                         "and PERIOD_ID = ? and SCHOOL_ID <> 0",
                     district.values);
            return s;
        }
        // No school term here: these groups are matched by district alone, and the contents row's
        // school plays no part.
        if (isDistrictWideGroup(table) || table == "GATE") return select(table, district);
        district.add("SCHOOL_ID", vb::Variant::Long(c.school));
        return select(table, district);
    }

    // Imports the contents rows from `first` up to but not including `end`, which must share one
    // group. The outcome is left in their marks, in the log and in failed_; a database error does
    // not leave this function but becomes the group's reason in the log.
    void importGroup(std::vector<Contents>& contents, size_t first, size_t end) {
        const std::string& group = contents[first].group;
        const std::string code = upper(group);
        const std::string display = displayName(contents, first, end);
        for (size_t i = first; i < end; ++i) contents[i].display = display;
        Tally tally;
        // Shared by the LEAs of the group and lowered after its first main row, so the question is
        // put at most once per group and its answer covers the rows that follow.
        bool askAllowed = true;
        std::string failure;
        try {
            // One transaction spans the LEAs of the group, so an error at the last of them also
            // takes back the rows of the first. The log line "nothing of this group was imported"
            // rests on this.
            ado::Transaction transaction(working_);
            for (size_t i = first; i < end && answer_ != kNo; ++i) {
                if (answer_ == kNoToAll) break;
                Contents& c = contents[i];
                auto source = readOn(in_.file, groupRows(code, c));
                if (!paramquery::hasRows(source)) {
                    // An LEA without rows in the file has declined nothing, so it is marked apart
                    // and does not count as withheld later on.
                    c.empty = true;
                    continue;
                }
                bool hadRows = false;
                // This has to be asked before the copy, since afterwards the LEA would have rows
                // in any case. Only kind 2 uses the answer, in writeStatusRow.
                if (GetFormECtype(code) == 2) {
                    Statement probe = groupRows(code, c);
                    hadRows = anyRow(working_, probe);
                }
                copyGroupRows(code, display, *source, tally, askAllowed);
                // After a refusal the LEA gets no companions, status row or note, and its imported
                // mark stays false.
                if (answer_ != kYes && answer_ != kYesToAll) continue;
                // copyGroupRows has run the source to its end, so it is rewound here.
                for (source->MoveFirst(); !source->IsEOF(); source->MoveNext())
                    copyCompanions(code, *source, tally);
                // Must follow the main and companion rows, because the certificate number is taken
                // from what the working database holds at this point.
                writeStatusRow(code, c, hadRows);
                importFormNote(group, c);
                c.imported = true;
            }
            transaction.commit();
        } catch (const vb::Err& e) {
            failure = reasonOf(e.Description);
        } catch (const std::exception& e) {
            failure = reasonOf(e.what());
        }
        // A plain No ends with its group, so the next group can ask again. kNoToAll is left alone
        // and skips the remaining groups.
        if (answer_ == kNo) answer_ = kYes;
        for (size_t i = first; i < end; ++i)
            contents[i].withheld = (!failure.empty() || !contents[i].imported) && !contents[i].empty;
        log_ += "Import Group: " + display + kCrLf;
        if (!failure.empty()) {
            failed_ = true;
            for (size_t i = first; i < end; ++i) contents[i].imported = false;
            // The counts were raised while copying and no longer hold once the group has failed.
            tally = Tally{};
            log_ += std::string("\tImport failed, nothing of this group was imported: ") +
                    failure + kCrLf;
        } else if (tally.copied == 0 && tally.overwritten == 0) {
            // Reached when the group was declined and also when the file held no rows for it.
            log_ += std::string("\tProgram Skipped.") + kCrLf;
        }
        log_ += "\tNumber of Records Copied = " + std::to_string(tally.copied) + kCrLf;
        log_ += "\tNumber of Records Overwritten = " + std::to_string(tally.overwritten) + kCrLf +
                kCrLf;
    }

    // The group's name as the log and the question give it: the name of the form that the file's
    // status row holds (a unified charter school's block grant is form 45, not form 43 of the
    // same code), taken from the group's first LEA that has one.
    std::string displayName(std::vector<Contents>& contents, size_t first, size_t end) {
        const std::string& group = contents[first].group;
        for (size_t i = first; i < end; ++i) {
            ado::RecordsetPtr status;
            try {
                status = fileStatusRow(upper(group), contents[i]);
            } catch (const vb::Err&) {
                // An LEA without a status row does not settle the name, so the next one is tried.
                // The same lack raises an error again in writeStatusRow, where it fails the group.
                continue;
            }
            const std::string name = getFormDetails(group, vb::CLng(status->Value("FORM_NO")));
            if (!name.empty()) return name;
        }
        return getFormDetails(group);
    }

    // Writes the main rows of one LEA, overwriting those whose key exists and adding the others.
    // The first existing row may raise the question, and the answer goes into answer_, where
    // importGroup reads it. Keys and columns come from the working schema, so the code must name a
    // table there.
    void copyGroupRows(const std::string& code, const std::string& display,
                       ado::Recordset& source, Tally& tally, bool& askAllowed) {
        const std::vector<std::string>& keys = schema_.keys(code);
        const std::vector<std::string>& columns = schema_.columns(code);
        for (source.MoveFirst(); !source.IsEOF(); source.MoveNext()) {
            std::set<std::string> leftOut;
            // With the further keys left out, a grade-F row of the file finds the LEA's grade-F
            // row even when they differ in those keys. Two such rows that differ only there are
            // one row to this search.
            if (code == "BRL_SD_CSP_NEW" && vb::CStr(vb::Variant::Concat(source.Value("GRADE"), "")) == "F") {
                // A grade-F row stands for the LEA's grade-F rows whatever its further keys.
                static const std::set<std::string> kept = {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID",
                                                           "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                                                           "GRADE"};
                for (const std::string& k : keys)
                    if (!kept.count(upper(k))) leftOut.insert(upper(k));
            }
            // Only the key columns are read: enough to see whether the row exists and to address
            // it.
            auto existing = readOn(working_, selectKeys(code, keys, keyOf(keys, source, leftOut)));
            const bool exists = paramquery::hasRows(existing);
            if (exists && (answer_ == kYes || answer_ == kNo) && askAllowed) {
                // Without a question to call, existing rows are overwritten.
                const int16_t pressed = in_.ask ? in_.ask("Record for " + display +
                                                          " already exists, Overwrite?")
                                                : kYes;
                // A return of 0 counts as No for this group.
                answer_ = pressed == 0 ? kNo : pressed;
            }
            // Lowered after the first row whether or not it existed.
            askAllowed = false;
            if (answer_ != kYes && answer_ != kYesToAll) continue;
            if (exists) {
                existing->MoveFirst();
                // The full key is taken from the row found, not from the file's row. For a grade-F
                // match the two can differ, and the update has to address the row that is stored.
                const Condition where = keyOf(keys, *existing);
                if (isWideRowGroup(code)) {
                    writeWide(code, keys, source);
                } else {
                    updateRow(working_, code, columns, source, where);
                }
                ++tally.overwritten;
            } else {
                if (isWideRowGroup(code)) {
                    // A new wide row is first added with its key columns alone, so that the
                    // wide-row writer finds a row to fill.
                    insertRow(working_, code, keys, source);
                    writeWide(code, keys, source);
                } else {
                    insertRow(working_, code, columns, source);
                }
                ++tally.copied;
            }
        }
    }

    void writeWide(const std::string& table, const std::vector<std::string>& keys,
                   ado::Recordset& source) {
        const WideRowWrite written = writeWideRows(working_, table, source, keys, true, 30);
        // The writer reports a failure in its result. Raising it as an error makes it end the
        // group's transaction like any other failure.
        if (!written.written)
            throw vb::Err(vb::errnum::InvalidProcedureCall, written.failure);
    }

    // The companion rows that belong to one main row.
    void copyCompanions(const std::string& code, ado::Recordset& mainRow, Tally& tally) {
        for (const std::string& table : companionTables(code)) {
            // A file may lack a companion table; the group is then imported without it.
            if (!fileTables().find(table)) continue;
            Condition scope;
            if (code == "INFANTFUNDING") {
                // The scope here comes from the main table's key. For the other groups it comes
                // from the companion's own key, so the main row must hold the columns that are not
                // left out.
                scope = keyOf(schema_.keys(code), mainRow);
            } else {
                // A column left out is not matched, so the scope takes the companion rows whatever
                // they hold there. For SCICS that means the rows of every TRACKNUMBER under the
                // main row's other key values.
                std::set<std::string> leftOut;
                if (code == "ATTCSBGCOE") leftOut = {"RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID"};
                if (code == "ATTCOE")
                    leftOut = {"SCHOOL_ID", "RES_COUNTY_ID", "RES_SCHOOL_DISTRICT_ID"};
                if (code == "SCICS") leftOut = {"TRACKNUMBER"};
                scope = keyOf(schema_.keys(table), mainRow, leftOut);
            }
            // The table, the terms and their values make one text, such as "T where A = ? and B =
            // ?|1|3". Main rows that differ only in columns outside the scope give the same text,
            // and without this check their companions would be written and counted once for each
            // of them.
            std::string seen = table + scope.sql;
            for (const vb::Variant& v : scope.values) seen += "|" + vb::CStr(vb::Variant::Concat(v, ""));
            if (!companionScopes_.insert(seen).second) continue;
            auto rows = readOn(in_.file, select(table, scope));
            if (!paramquery::hasRows(rows)) continue;
            // SCICSTRACK rows are written like the others but left out of the logged counts.
            const bool counted = table != "SCICSTRACK";
            const std::vector<std::string>& keys = schema_.keys(table);
            const std::vector<std::string>& columns = schema_.columns(table);
            for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext()) {
                // Companions are overwritten without a question of their own; the answer given for
                // the main rows covers them.
                auto existing = readOn(working_, selectKeys(table, keys, keyOf(keys, *rows)));
                if (paramquery::hasRows(existing)) {
                    existing->MoveFirst();
                    updateRow(working_, table, columns, *rows, keyOf(keys, *existing));
                    if (counted) ++tally.overwritten;
                } else {
                    insertRow(working_, table, columns, *rows);
                    if (counted) ++tally.copied;
                }
            }
        }
    }

    // The key has no form number. Statements that need one form add FORM_NO after it, so its mark
    // and value come last.
    static RecordKey leaKey(const Contents& c) {
        return RecordKey().year(c.year).period(c.period).county(c.county).district(c.district).school(
            c.school);
    }

    // The file's status row of the contents row: of a catalogue form of the group's code. Read
    // once: the file does not change during the run.
    ado::RecordsetPtr fileStatusRow(const std::string& code, Contents& c) {
        if (c.fileStatus) {
            // An earlier reader may have moved the kept rows, so they are rewound before they are
            // handed out again.
            c.fileStatus->MoveFirst();
            return c.fileStatus;
        }
        // The catalogue is the working database's: the file's copy need not hold it.
        if (!catalogue_) catalogue_.emplace(working_);
        std::string list;
        for (const int32_t form : catalogue_->forms(code))
            list += (list.empty() ? "" : ", ") + paramquery::num(form);
        Statement s = leaKey(c).where("select * from LEA_FORMS_STATUS");
        // Forms 43 and 45 give "FORM_NO in (43, 45)", and the lowest form present becomes the row
        // used. A code without catalogue forms gives "in (-1)", which keeps the statement valid
        // and leads to the error below.
        s.sql += " and FORM_NO in (" + (list.empty() ? std::string("-1") : list) + ") order by FORM_NO";
        auto rs = readOn(in_.file, s);
        if (!paramquery::hasRows(rs))
            throw vb::Err(vb::errnum::InvalidProcedureCall, "The file holds no status row of " + code);
        rs->MoveFirst();
        c.fileStatus = rs;
        return rs;
    }

    // Writes the LEA's row in LEA_FORMS_STATUS for the form that the file's status row names.
    // `hadRows` tells whether the LEA had rows of the group before the copy.
    void writeStatusRow(const std::string& code, Contents& c, bool hadRows) {
        // Read back from the working database, not from the file, so rows that stood there before
        // and were not in the file count in the number too.
        auto readBack = readOn(working_, groupRows(code, c));
        const GroupNumber number = groupNumber(code, readBack, working_, sortOrders_);
        auto file = fileStatusRow(code, c);
        const int32_t formNo = vb::CLng(file->Value("FORM_NO"));
        const int kind = GetFormECtype(code);
        // Decides whether the file's edit check still speaks for the stored rows. CS_BA is of kind
        // 2: with no rows before the import the check date is taken over, with earlier rows it is
        // set to null. ATT_SD_BS is of kind 2 as well but takes it over in either case.
        const bool takeOver = code == "ATT_SD_BS" || code == "ATT_SD_SUPP" || kind == 1 ||
                              kind == 3 || (kind == 2 && !hadRows);

        Statement find = leaKey(c).where("select FORM_NO from LEA_FORMS_STATUS");
        find.append(" and FORM_NO = ?", {vb::Variant::Long(formNo)});
        const bool exists = anyRow(working_, find);

        // One list of names and values feeds both the update and the insert, so the two cannot
        // drift apart.
        std::vector<std::pair<std::string, vb::Variant>> set = {
            {"CERTIFICATE_NUMBER", vb::Variant::Long(number.number)},
            {"LAST_MODIFIED_DATE", file->Value("LAST_MODIFIED_DATE")},
            {"NUM_RECORD", vb::Variant::Long(static_cast<int32_t>(number.records))},
            {"LAST_EDIT_CHECK_DATE",
             takeOver ? file->Value("LAST_EDIT_CHECK_DATE") : vb::Variant::Null()},
            {"LAST_IMPORT_DATE", vb::Variant(in_.importDate)},
            {"PY_REASON_CODE", file->Value("PY_REASON_CODE")},
            {"PY_CORRECTION_NOTE", file->Value("PY_CORRECTION_NOTE")},
            {"PY_FORMS_CORRECTED", file->Value("PY_FORMS_CORRECTED")},
        };
        // Without the take-over these two columns are not named, so an update leaves the stored
        // counts as they are.
        if (takeOver) {
            set.push_back({"NUM_ERROR", vb::Variant::Long(0)});
            set.push_back({"NUM_WARNING", vb::Variant::Long(0)});
        }
        if (exists) {
            Statement update{"update LEA_FORMS_STATUS set ", {}};
            for (size_t i = 0; i < set.size(); ++i) {
                update.sql += (i ? ", " : "") + set[i].first + " = ?";
                update.values.push_back(set[i].second);
            }
            leaKey(c).appendWhere(update);
            // The marks run in the order set list, LEA key, form number, and the values were
            // appended in that order.
            update.append(" and FORM_NO = ?", {vb::Variant::Long(formNo)});
            paramquery::execute(working_, update.sql, update.values);
        } else {
            std::string names = "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO";
            vb::VariantArray values = {vb::Variant::Long(c.year), vb::Variant::Long(c.period),
                                       vb::Variant::Long(c.county), vb::Variant::Long(c.district),
                                       vb::Variant::Long(c.school), vb::Variant::Long(formNo)};
            for (const auto& [name, value] : set) {
                names += ", " + name;
                values.push_back(value);
            }
            std::string marks;
            // There is one mark for each value: six key columns and eight others give 14, or 16
            // when the edit check is taken over.
            for (size_t i = 0; i < values.size(); ++i) marks += i ? ", ?" : "?";
            paramquery::execute(working_,
                                "insert into LEA_FORMS_STATUS (" + names + ") values (" + marks + ")",
                                values);
        }
    }

    // Copies the LEA's note on the group, if the file has one. The key comes from the file's
    // status row together with the group's name as the contents list stores it.
    void importFormNote(const std::string& group, Contents& c) {
        auto status = fileStatusRow(upper(group), c);
        Condition key;
        for (const char* column :
             {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID"})
            key.add(column, status->Value(column));
        key.add("FORM_NAME", vb::Variant(group));
        auto note = readOn(in_.file, select("VEMO_FORM_NOTES", key));
        // A file without a note leaves the working database's note in place.
        if (!paramquery::hasRows(note)) return;
        note->MoveFirst();
        const std::vector<std::string>& noteKeys = schema_.keys("VEMO_FORM_NOTES");
        auto existing = readOn(working_, selectKeys("VEMO_FORM_NOTES", noteKeys, key));
        if (paramquery::hasRows(existing)) {
            existing->MoveFirst();
            Statement update{"update VEMO_FORM_NOTES set FORM_NOTE = ?", {note->Value("FORM_NOTE")}};
            // The row found is addressed by the table's own key, and only its text changes.
            Condition at = keyOf(noteKeys, *existing);
            update.append(at.sql, at.values);
            paramquery::execute(working_, update.sql, update.values);
        } else {
            insertRow(working_, "VEMO_FORM_NOTES",
                      {"FISCAL_YEAR", "PERIOD_ID", "COUNTY_ID", "SCHOOL_DISTRICT_ID", "SCHOOL_ID",
                       "FORM_NAME", "FORM_NOTE"},
                      *note);
        }
    }

    // Clears the edit-check date of forms that depend on an imported group, so that their earlier
    // check no longer stands. It works from the imported marks; declined, failed and empty
    // contents rows reset nothing.
    void resetDependentForms(const std::vector<Contents>& contents) {
        struct Dependent {
            const char* group;
            bool secondPeriodOnly;
            bool bySchool;
            int32_t period;  // 0: the imported period
            int32_t formNo;
        };
        // ATT_CS_BG_U imported for period 2 resets form 45 of period 3 and form 50 of period 2,
        // both at the same school. Imported for period 1 it resets form 50 of period 1 alone.
        static const Dependent kDependents[] = {
            {"ATT_SD", false, false, 0, 110},     {"ATT_SD", false, false, 0, 111},
            {"ATT_SD", false, false, 0, 112},     {"ATT_SD", false, false, 0, 95},
            {"ATT_CS_BG_U", true, true, 3, 45},   {"ATT_CS_BG_U", false, true, 0, 50},
            {"ATT_CS_RL", true, true, 3, 41},     {"ATTCSBGCOE", true, true, 3, 49},
            {"ATTCOE", false, false, 0, 95},      {"ATTCOE", false, false, 0, 88},
            {"ATTCOECCSE", false, false, 0, 88},
        };
        ado::Transaction transaction(working_);
        for (const Contents& c : contents) {
            if (!c.imported) continue;
            for (const Dependent& d : kDependents) {
                if (upper(c.group) != d.group) continue;
                if (d.secondPeriodOnly && c.period != 2) continue;
                RecordKey key;
                key.county(c.county).district(c.district).year(c.year).period(d.period ? d.period : c.period).form(d.formNo);
                // Without a school term several status rows can match. The order by SCHOOL_ID then
                // makes the lowest school the one that is reset, usually the district's own row
                // with school 0.
                if (d.bySchool) key.school(c.school);
                Statement s = key.where("select * from LEA_FORMS_STATUS");
                s.sql += " order by SCHOOL_ID";
                auto rs = readOn(working_, s);
                if (!paramquery::hasRows(rs)) continue;
                rs->MoveFirst();
                const vb::Variant records = rs->Value("NUM_RECORD");
                // A status row with no records, or a null count, is left as it is.
                if (records.isNull() || vb::CLng(records) <= 0) continue;
                Statement clear{"update LEA_FORMS_STATUS set LAST_EDIT_CHECK_DATE = null", {}};
                // The table's full key limits the update to the row just read.
                Condition at = keyOf(schema_.keys("LEA_FORMS_STATUS"), *rs);
                clear.append(at.sql, at.values);
                paramquery::execute(working_, clear.sql, clear.values);
            }
        }
        transaction.commit();
    }

    // The logon's scope of the rows that travel with the file.
    std::optional<Condition> travellingScope() const {
        Condition c;
        switch (in_.logon.logonGroup) {
            case 2:
                c.add("county_id", vb::Variant::Long(in_.logon.county));
                return c;
            case 3:
                c.add("school_district_id", vb::Variant::Long(in_.logon.district));
                return c;
            case 4:
                c.add("school_id", vb::Variant::Long(in_.logon.school));
                return c;
            case 5:
                // A condition without terms selects the file's rows without limit. That differs
                // from the nullopt below, on which upsertListed takes nothing.
                return c;
            default:
                return std::nullopt;
        }
    }

    // Adds the rows the working database lacks and overwrites the listed columns of the others;
    // a row that belongs to figures the walk kept is left as the working database has it.
    // Answers the LEAs of the rows written.
    std::vector<KeptFigures::Key> upsertListed(const KeptFigures& kept, const std::string& table,
                                               const std::vector<std::string>& keys,
                                               const std::vector<std::string>& copied) {
        const std::optional<Condition> scope = travellingScope();
        // A logon group without a scope is not a failure: nothing is read or written, and the log
        // says nothing.
        if (!scope) return {};
        const auto inFile = fileTables().find(table);
        if (!inFile) throw vb::Err(vb::errnum::InvalidProcedureCall, "The file lacks " + table);
        auto rows = readOn(in_.file, select(*inFile, *scope));
        if (!paramquery::hasRows(rows)) return {};
        std::vector<KeptFigures::Key> written;
        ado::Transaction transaction(working_);
        for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext()) {
            // Skipped before any lookup, so the answers or contact of an LEA whose figures were
            // kept stay beside those figures.
            if (kept.keeps(*rows)) continue;
            const Condition key = keyOf(keys, *rows);
            if (anyRow(working_, selectKeys(table, keys, key))) {
                // Only the listed columns change. updateRow insists on one changed row, so these
                // keys have to single out a row of the table.
                updateRow(working_, table, copied, *rows, key);
            } else {
                std::vector<std::string> all = keys;
                all.insert(all.end(), copied.begin(), copied.end());
                insertRow(working_, table, all, *rows);
            }
            written.push_back(kept.leaOf(*rows));
        }
        transaction.commit();
        // The list is handed back only after the commit, so the caller does not log rows that were
        // taken back.
        return written;
    }

    // Runs one step after the walk and turns its failure into a log line and the failure flag. The
    // groups are already committed by then and are not affected.
    void afterWalk(const std::string& what, const std::function<void()>& step) {
        try {
            step();
        } catch (const vb::Err& e) {
            failed_ = true;
            log_ += what + ": " + reasonOf(e.Description) + kCrLf;
        } catch (const std::exception& e) {
            failed_ = true;
            log_ += what + ": " + reasonOf(e.what()) + kCrLf;
        }
    }

    // The file's tables, listed at the first question.
    TableList& fileTables() {
        // Listing the tables once is enough, because the file's schema does not change during the
        // run.
        if (!fileTables_) fileTables_.emplace(in_.file);
        return *fileTables_;
    }

    const ImportRun& in_;
    ado::ConnectionPtr working_;
    Schema schema_;
    std::optional<TableList> fileTables_;
    std::optional<FormCatalogue> catalogue_;
    SortOrders sortOrders_;
    // Starts at kYes, the state in which an existing row may raise the question. It outlives the
    // groups, which is what lets a "to all" answer reach the later ones.
    int16_t answer_ = kYes;
    // Filled before the companion rows are read, so a scope without rows is not searched again
    // either.
    std::set<std::string> companionScopes_;
    std::string log_;
    bool failed_ = false;
};

}  // namespace

std::string ImportCertified(const ImportRun& run, bool* failures) {
    Run r(run);
    std::string log = r.go();
    // The caller may pass null when it does not need the flag. The log is returned in both cases
    // and names what failed.
    if (failures) *failures = r.failed();
    return log;
}

// Takes a chosen file through opening, admission and import, and notes in the outcome how far it
// came. A refusal with opened still false comes from the seal; with opened true it comes from the
// database or the admission.
ImportOutcome ImportSealedFile(const std::string& chosenPath, const std::string& password,
                               const ImportLogon& logon, const vb::Date& importDate,
                               const OverwriteQuestion& ask) {
    ImportOutcome outcome;
    // Declared before the connection, so it is destroyed after it. The private folder with the
    // plain copy has to last until the import is over.
    exchange::OpenedExport opened;
    try {
        opened = exchange::OpenSealed(chosenPath, password);
    } catch (const exchange::SealError& e) {
        outcome.refusal = e.what();
        // A named folder means that the plain copy could not be written there, so the system's
        // reason is given beside the refusal.
        if (!e.folder().empty())
            outcome.workFailure = exchange::TemporaryWriteRefusal(e.systemError());
        return outcome;
    }
    outcome.opened = true;
    ado::ConnectionPtr file;
    try {
        file = openDatabase(opened.path());
    } catch (const vb::Err& e) {
        outcome.refusal = "the file cannot be opened: " + e.Description;
        return outcome;
    }
    const Admission admission = bDatabaseValid(file, logon);
    if (admission.admitted) {
        outcome.admitted = true;
        // The ImportRun built here lives until the call returns, which is as long as Run refers to
        // it.
        outcome.log = ImportCertified(ImportRun{file, logon, importDate, ask}, &outcome.failures);
    } else {
        outcome.refusal = admission.refusal;
    }
    // Closed before `opened` goes out of scope, so the connection no longer holds the copy when
    // its folder goes.
    file->Close();
    return outcome;
}

}  // namespace app::importing
