// The ASCII export's file and log (AsciiExport.h).

#include "app/exchange/AsciiExport.h"

#include <functional>
#include <optional>

#include "app/data/ParamQuery.h"
#include "app/data/clsTableCols.h"
#include "app/exchange/AsciiCodec.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace app::ascii {

namespace {

int32_t numberOf(const std::string& text) {
    return vb::CLng(vb::Variant(text.empty() ? std::string("0") : text));
}

std::string label(const std::string& table, const ExportLea& lea) {
    const int32_t school = numberOf(lea.schoolId);
    if (school == 0) return lea.districtId;
    if (isSelpaWide(table)) return lea.districtId + "(" + std::to_string(school) + ")";
    std::string digits = std::to_string(school);
    if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
    return lea.districtId + "-" + digits;
}

// The rows of one LEA of `table`: its county, district and (but for district-wide tables) school
// in the year and period, within the scope of the logon group's first LEA, in key order.
ado::RecordsetPtr leaRows(const ado::ConnectionPtr& conn, const ExportRequest& r,
                          const std::string& table, const ExportLea& lea, bool perSchool,
                          bool anyCounty) {
    const ExportLea& first = r.leas.front();
    Statement s{"SELECT * FROM [" + table + "] WHERE FISCAL_YEAR = ? AND PERIOD_ID = ?",
                {vb::Variant(r.year), vb::Variant(r.period)}};
    if (!anyCounty) s.append(" AND COUNTY_ID = ?", {vb::Variant(numberOf(first.countyId))});
    if (r.logonGroup == 3 || r.logonGroup == 4)
        s.append(" AND SCHOOL_DISTRICT_ID = ?", {vb::Variant(numberOf(first.districtId))});
    if (r.logonGroup == 4) s.append(" AND SCHOOL_ID = ?", {vb::Variant(numberOf(first.schoolId))});
    s.append(" AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ?",
             {vb::Variant(numberOf(lea.countyId)), vb::Variant(numberOf(lea.districtId))});
    if (perSchool) s.append(" AND SCHOOL_ID = ?", {vb::Variant(numberOf(lea.schoolId))});
    const std::vector<std::string> keys = clsTableCols().getPKeys(table)->texts();
    if (!keys.empty()) s.sql += " ORDER BY " + vb::Join(keys, ", ");
    return paramquery::readDetached(conn, s.sql, s.values);
}

// One table's part of the file: its rows LEA by LEA, each row read, checked and written before
// the next is read, so that no more than one LEA's rows are held at a time. The first row that
// cannot be written raises, naming table, LEA and column. `open` gives the writer the section's
// lines go to (its header line written before its first row), or nullptr to count alone.
struct Section {
    std::string table;
    std::vector<std::string> columns;
    std::vector<long> counts;  // one per selected LEA
    long total = 0;
};

Section streamSection(const ado::ConnectionPtr& conn, const ExportRequest& r,
                      const std::string& table, bool perSchool, bool anyCounty,
                      const std::function<FileWriter*(const Section&)>& open) {
    Section section{table, clsTableCols().getCols(table)->texts(), {}, 0};
    if (section.columns.empty())
        throw vb::Err(vb::errnum::InvalidProcedureCall, "The database has no table " + table,
                      "AsciiExport");
    for (const ExportLea& lea : r.leas) {
        long count = 0;
        ado::RecordsetPtr rs = leaRows(conn, r, table, lea, perSchool, anyCounty);
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const std::string column = unwritableColumn(*rs, section.columns);
            if (!column.empty())
                throw vb::Err(vb::errnum::InvalidProcedureCall,
                              "The value of " + column + " in " + table + " for LEA " +
                                  label(r.table, lea) +
                                  " holds a comma, a line break or a character that an ASCII "
                                  "data file cannot carry. Nothing was exported.",
                              "AsciiExport");
            FileWriter* out = open(section);
            ++count;
            ++section.total;
            if (out) out->writeLine(dataLine(table, *rs, section.columns));
        }
        section.counts.push_back(count);
    }
    return section;
}

}  // namespace

bool isSelpaWide(const std::string& table) {
    const std::string u = vb::UCase(table);
    return u == "INFANTFUNDING" || u == "SENPSLCI" || u == "SECOSTPOOL";
}

bool isDistrictWide(const std::string& table) {
    const std::string u = vb::UCase(table);
    return u == "GATE" || u == "SPEDTAXALLOC" || u == "SELPAADAALLOC" || u == "ROCPSCHOOL" ||
           table == "BRL_SD_CSP_NEW" || table == "GATE_ALL" || table == "BRL_SD_NSCHS_ADA" ||
           table == "BRL_SD_NSHS_ADA" || table == "BRL_SD_NSES_ADA";
}

ExportResult exportAsciiFile(const ado::ConnectionPtr& conn, const ExportRequest& r) {
    ExportResult result;
    if (r.leas.empty()) {
        result.failure = "No LEA is selected.";
        return result;
    }
    try {
        const bool selpaWide = isSelpaWide(r.table);
        // The file is made with the main table's first row: a program without rows leaves none.
        std::optional<FileWriter> out;
        const Section main = streamSection(
            conn, r, r.table, !isDistrictWide(r.table), selpaWide, [&](const Section& s) {
                if (!out) {
                    out.emplace(r.file);
                    out->writeLine(headerLine(conn, s.table, r.formNo, s.columns));
                }
                return &*out;
            });
        std::vector<Section> subs;
        for (const std::string& sub : subTablesOf(r.table)) {
            // A sub-table this database does not hold has no rows to carry.
            if (clsTableCols().getCols(sub)->Count() == 0) continue;
            const bool infant = vb::UCase(sub).rfind("INFANTFUNDING", 0) == 0;
            // A section opens with its first row: "End", then its header line.
            Section s = streamSection(conn, r, sub, true, infant, [&](const Section& at) {
                if (out && at.total == 0) {
                    out->writeLine(kEndLine);
                    out->writeLine(headerLine(conn, at.table, r.formNo, at.columns));
                }
                return out ? &*out : nullptr;
            });
            if (s.total > 0) subs.push_back(std::move(s));
        }
        const std::string six = "      ";
        for (size_t i = 0; i < r.leas.size(); ++i) {
            const ExportLea& lea = r.leas[i];
            const bool longSuffix = selpaWide && numberOf(lea.schoolId) == 0;
            const long count = main.counts[i];
            result.body += "\tLEA: " + label(r.table, lea) + (longSuffix ? six : std::string(" ")) +
                           (count == 0 ? "-- No Record(s) to Export."
                                       : "-- Number of Records Exported = " + std::to_string(count)) +
                           "\r\n";
            if (count > 0) result.exported = true;
        }
        for (const Section& s : subs)
            for (size_t i = 0; i < r.leas.size(); ++i)
                result.body += "\tLEA: " + label(r.table, r.leas[i]) + " -- " + s.table +
                               ": Number of Records Exported = " + std::to_string(s.counts[i]) +
                               "\r\n";
        if (selpaWide) result.closingNote = "LEA(s) represented with () Indicates Selpa AU.";
        if (!result.exported) return result;
        out->commit();
    } catch (const WriteFailure& e) {
        result.exported = false;
        result.failure = e.Description;
        result.fileFailure = true;
    } catch (const vb::Err& e) {
        result.exported = false;
        result.failure = e.Description;
    }
    return result;
}

std::string exportLog(const ExportResult& result, const std::string& when,
                      const std::string& file, const std::string& groupName) {
    std::string log = "Export Date & Time: " + when + "\r\n\r\n";
    if (result.exported) log += "ASCII Data FileName: " + file + "\r\n\r\n";
    log += "Export Group: " + groupName + "\r\n" + result.body + "\r\n\r\nExport Operation Completed.";
    if (result.exported) log += "\r\n\r\n\r\n" + result.closingNote;
    return log;
}

}  // namespace app::ascii
