// The ASCII export: the file's lines in key order per LEA, the sub-table sections when any LEA
// has sub-rows, the log lines, and the values that stop the export with no file.
#include <gtest/gtest.h>

#include <map>

#include "AsciiFixture.h"
#include "support/FullFolder.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/clsTableCols.h"
#include "app/exchange/AsciiCodec.h"
#include "app/exchange/AsciiExport.h"
#include "app/data/ParamQuery.h"
#include "vb/Strings.h"

namespace {

using namespace app::ascii;

// Exports rows planted in the demo database and holds the written file, the result and its log
// text against expected lines. A test inserts its rows, builds an ExportRequest with request(),
// calls exportAsciiFile on the shared connection and reads the file back with readLines, or with
// slurp where the bytes matter. The rows have to be in the tables before the export runs. The last
// test rebuilds the expected bytes through readThenWritten, which reads every row first and writes
// afterwards.
class AsciiExport : public rwtest::AsciiTest {
  protected:
    // Year, period and logon group are fixed at 2004, 2 and 2, so a planted row of another period
    // must stay out of the file. The path is the same for each request, so a second export in one
    // test replaces the first one's file.
    ExportRequest request(const std::string& table, int32_t formNo, std::vector<ExportLea> leas) {
        ExportRequest r;
        r.table = table;
        r.formNo = formNo;
        r.leas = std::move(leas);
        r.year = 2004;
        r.period = 2;
        r.logonGroup = 2;
        r.file = db.exportDir() / "out.txt";
        return r;
    }
    // The text is pasted between single quotes, so an apostrophe in it would have to arrive
    // doubled. The keys are the same on each call.
    void infantRows(const std::string& justification) {
        exec("INSERT INTO InfantFunding (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
             "SCHOOL_ID, InAllocSDC1, Justification, CERT_KEY) VALUES (2004, 2, 98, 10980, 9809001, "
             "1.5, '" + justification + "', 7)");
    }
};

TEST_F(AsciiExport, WritesHeaderAndRowsOfEachLeaInKeyOrderWithCrLf) {
    // 98765 is inserted ahead of 98711, so the expected order cannot come from insertion. The row
    // of period 1 has the district of the row holding 3, so a lost period condition would show as
    // a second line for 98711.
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 12.25), (2004, 2, 98, 98711, 0, 3),"
         " (2004, 1, 98, 98711, 0, 99)");
    const auto r = request("ATT_SD", 21,
                           {{"98711", "0000000", "98"}, {"98765", "0000000", "98"},
                            {"98722", "0000000", "98"}});
    const ExportResult result = exportAsciiFile(app::adoUtils().Conn(), r);
    ASSERT_TRUE(result.failure.empty()) << result.failure;
    ASSERT_TRUE(result.exported);
    const auto lines = readLines(r.file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(tableNameOf(lines[0]), "ATT_SD");
    // rfind from position 0 gives 0 only when the line begins with the text. The comma closing the
    // prefix pins the figure as 3, where 3.0 or 30 would fail. The school comes out as 0 although
    // the request spells it 0000000.
    EXPECT_EQ(lines[1].rfind("ATT_SD,2004,2,98,98711,0,3,", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("ATT_SD,2004,2,98,98765,0,12.25,", 0), 0u) << lines[2];
    // A final comma counts as one more empty value, so NULL columns at the end of the row are
    // counted too.
    EXPECT_EQ(countColumns(dataPart(lines[1]), ","), countColumns(dataPart(lines[0]), ","));
    // readLines takes LF alone as well, so the line ends have to be looked for in the raw bytes.
    EXPECT_NE(slurp(r.file).find("\r\n"), std::string::npos);
    EXPECT_EQ(result.body,
              "\tLEA: 98711 -- Number of Records Exported = 1\r\n"
              "\tLEA: 98765 -- Number of Records Exported = 1\r\n"
              "\tLEA: 98722 -- No Record(s) to Export.\r\n");
}

TEST_F(AsciiExport, ProgramWithoutRowsLeavesNoFileAndTheLogSaysSo) {
    const auto r = request("ATT_SD", 21, {{"98711", "0000000", "98"}});
    const ExportResult result = exportAsciiFile(app::adoUtils().Conn(), r);
    EXPECT_FALSE(result.exported);
    EXPECT_FALSE(std::filesystem::exists(r.file));
    const std::string log = exportLog(result, "Jan-05-2005  10:00:00", r.file.string(), "ATT");
    EXPECT_EQ(log.find("ASCII Data FileName"), std::string::npos);
    EXPECT_NE(log.find("No Record(s) to Export."), std::string::npos);
}

TEST_F(AsciiExport, TextTheFormatCannotCarryStopsTheExportWithNoFile) {
    // The comma would split the field in two, the line break would end the row early, and the
    // Greek capital omega has no place in Windows-1252, the file's code page.
    for (const std::string bad : {"one, two", "line\nbreak", "omega \xCE\xA9"}) {
        SCOPED_TRACE(bad);
        exec("DELETE FROM InfantFunding");
        infantRows(bad);
        auto r = request("InfantFunding", 102, {{"10980", "9809001", "98"}});
        const ExportResult result = exportAsciiFile(app::adoUtils().Conn(), r);
        EXPECT_FALSE(result.exported);
        EXPECT_NE(result.failure.find("Justification"), std::string::npos) << result.failure;
        EXPECT_NE(result.failure.find("InfantFunding"), std::string::npos);
        EXPECT_NE(result.failure.find("10980(9809001)"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(r.file));
        // The check above looks at the final name only; an empty folder also rules out a work file
        // left under another name.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(db.exportDir()), {}), 0);
    }
}

// On a full disk the export says which folder and why, and leaves the folder as it was: no
// partial file, an earlier file of the name unchanged.
TEST_F(AsciiExport, AFullDiskIsNamedWithItsFolderAndLeavesNoPartialFile) {
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 12.25)");
    rwtest::FullFolder full(db.exportDir() / "full");
    if (!full.ready()) GTEST_SKIP() << full.why;
    auto r = request("ATT_SD", 21, {{"98765", "0000000", "98"}});
    r.file = full.path() / "attendance.txt";
    // Written while there is still room; the stream closes at the end of the statement, so the
    // bytes are in the file before fill() uses up the space.
    std::ofstream(r.file) << "earlier";
    full.fill();
    auto listing = [&] {
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator(full.path()))
            names += entry.path().filename().string() + " " + std::to_string(entry.file_size()) + "|";
        return names;
    };
    // Taken after fill(), so whatever fill() put in the folder belongs to the state that must be
    // found again.
    const std::string before = listing();

    const ExportResult result = exportAsciiFile(app::adoUtils().Conn(), r);
    EXPECT_FALSE(result.exported);
    EXPECT_TRUE(result.fileFailure);
    EXPECT_EQ(result.failure, "The file \"attendance.txt\" could not be written in the folder " +
                                  full.path().string() +
                                  ": the disk is full. Nothing was exported.");
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(slurp(r.file), "earlier");
}

TEST_F(AsciiExport, SubTableSectionFollowsWhenALaterLeaHasSubRows) {
    // The first LEA asked for, 9801003, has a main row and no sub-row; only 9801006 has one.
    // Deciding on the section from the first LEA alone would leave it out.
    exec("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)"
         " VALUES (2004, 2, 98, 10980, 9801003), (2004, 2, 98, 10980, 9801006)");
    exec("INSERT INTO AttCsBgCoeAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Res_County_Name) VALUES "
         "(2004, 2, 98, 10980, 9801006, 98, 98765, 'Larchmere County')");
    const auto r = request("AttCsBgCoe", 49,
                           {{"10980", "9801003", "98"}, {"10980", "9801006", "98"}});
    const ExportResult result = exportAsciiFile(app::adoUtils().Conn(), r);
    ASSERT_TRUE(result.exported) << result.failure;
    const auto lines = readLines(r.file);
    // Main header, two main rows, End, sub-table header, one sub-row: six lines. No End follows
    // the last section.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "End");
    EXPECT_EQ(tableNameOf(lines[4]), "AttCsBgCoeAda");
    EXPECT_EQ(lines[5].rfind("AttCsBgCoeAda,2004,2,98,10980,9801006,98,98765,Larchmere County,", 0), 0u);
    EXPECT_NE(result.body.find("\tLEA: 10980-9801006 -- AttCsBgCoeAda: Number of Records Exported = 1"),
              std::string::npos) << result.body;
}

TEST_F(AsciiExport, HeaderCaptionsComeFromThePageOfTheProgram) {
    // A page of its own, apart from the demo forms' layout rows.
    exec("INSERT INTO TABLE_INFO (PAGE_NO, LINE_ORDER, COLUMN_NO, LINE_NAME, FIELD_NAME) VALUES "
         "(9021, 1, 'A', 'A-1 Kindergarten', 'ELEM_REGSCHL_KINDER'),"
         "(9021, 1, 'B', 'A-1 Kindergarten', 'HIGH_REGSCHL_KINDER'),"
         "(9021, 2, 'A', 'District', 'SCHOOL_DISTRICT_ID'),"
         "(9021, 3, 'A', NULL, 'ELEM_REGSCHL_CONT')");
    const std::string line = headerLine(app::adoUtils().Conn(), "ATT_SD", 9021,
                                        {"SCHOOL_DISTRICT_ID", "ELEM_REGSCHL_KINDER",
                                         "HIGH_REGSCHL_KINDER", "ELEM_REGSCHL_CONT", "CERT_KEY"});
    EXPECT_EQ(line, "ATT_SD,SCHOOL_DISTRICT_ID,A-1 Kindergarten-E,A-1 Kindergarten-H,"
                    "ELEM_REGSCHL_CONT,CERT_KEY");
}

// The demo database's layout rows caption an exported file: each box by its line's label, "-E"
// and "-H" on the two-column attendance page, the keys and the columns no line shows by their
// own names; a sub-table's section takes its captions from the main form's page.
TEST_F(AsciiExport, ExportedHeaderLinesCarryTheScreensLineLabels) {
    exec("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)"
         " VALUES (2004, 2, 98, 10980, 9801003)");
    exec("INSERT INTO AttCsBgCoeAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) VALUES "
         "(2004, 2, 98, 10980, 9801003, 98, 98765)");
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
         "VALUES (2004, 2, 98, 98765, 0)");
    // The caption of each column in a header line, by column name.
    auto captions = [](const std::string& header, const std::string& table) {
        const std::vector<std::string> columns = app::clsTableCols().getCols(table)->texts();
        std::map<std::string, std::string> out;
        // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda returns a
        // map. If the counts differ, the captions paired by position below slide onto the wrong
        // columns.
        EXPECT_EQ(countColumns(dataPart(header), ","), static_cast<int>(columns.size())) << header;
        for (size_t i = 0; i < columns.size(); ++i)
            out[columns[i]] = getColValue(dataPart(header), ",", static_cast<int>(i) + 1);
        return out;
    };
    struct Case {
        std::string table;
        int32_t formNo;
        ExportLea lea;
        size_t headerIndex;  // the header's line in the file
        std::string headerTable;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {"ATT_SD", 21, {"98765", "0000000", "98"}, 0, "ATT_SD",
         {{"ELEM_REGSCHL_KINDER", "A-1-E"},
          {"HIGH_REGSCHL_KINDER", "A-1-H"},
          {"HIGH_ADA_TOT", "B-6-H"},
          {"ELEM_SUMMERSCHL_GRADEK12_CORE", "C-1-E"},
          {"SCHOOL_DISTRICT_ID", "SCHOOL_DISTRICT_ID"},
          {"CERT_KEY", "CERT_KEY"}}},
        {"AttCsBgCoe", 49, {"10980", "9801003", "98"}, 3, "AttCsBgCoeAda",
         {{"KindergartenElementary", "A-1"},
          {"KClassRoomADAElem", "A-2"},
          {"RES_SCHOOL_DISTRICT_ID", "RES_SCHOOL_DISTRICT_ID"},
          {"Res_County_Name", "Res_County_Name"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const auto r = request(c.table, c.formNo, {c.lea});
        const ExportResult result = exportAsciiFile(app::adoUtils().Conn(), r);
        ASSERT_TRUE(result.exported) << result.failure;
        const auto lines = readLines(r.file);
        ASSERT_GT(lines.size(), c.headerIndex);
        const std::string& header = lines[c.headerIndex];
        EXPECT_EQ(tableNameOf(header), c.headerTable);
        const auto got = captions(header, c.headerTable);
        for (const auto& [column, caption] : c.expected) EXPECT_EQ(got.at(column), caption) << column;
    }
}

}  // namespace

namespace {

// The file as the export wrote it before it streamed: every section's rows read first (a
// recordset per LEA, in key order), then the header line, the data lines and, for each sub-table
// with rows, "End" and its section, in Windows-1252 with CR LF.
std::string readThenWritten(const ExportRequest& r, const std::vector<std::string>& tables) {
    // Sections, row order, line ends and code page are worked out here independently, but captions
    // and values come from headerLine and dataLine. What those two return is pinned by the tests
    // that compare with literal lines.
    std::string bytes;
    bool first = true;
    for (const std::string& table : tables) {
        const std::vector<std::string> columns = app::clsTableCols().getCols(table)->texts();
        const std::vector<std::string> keys = app::clsTableCols().getPKeys(table)->texts();
        std::vector<ado::RecordsetPtr> rows;
        long total = 0;
        for (const ExportLea& lea : r.leas) {
            // std::stoi turns the padded texts into the numbers the columns hold: 0000000 becomes
            // school 0. Year and period are written into the statement, so the helper fits
            // requests for period 2 of 2004 only.
            rows.push_back(app::paramquery::readDetached(
                app::adoUtils().Conn(),
                "SELECT * FROM [" + table + "] WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND "
                "COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? ORDER BY " +
                    vb::Join(keys, ", "),
                {vb::Variant(std::stoi(lea.countyId)), vb::Variant(std::stoi(lea.districtId)),
                 vb::Variant(std::stoi(lea.schoolId))}));
            total += rows.back()->RecordCount();
        }
        // A table without rows for any of the LEAs gives no section at all: neither its header nor
        // an End before it.
        if (total == 0) continue;
        // Converting the whole line makes è one byte, where UTF-8 has two.
        auto line = [&](const std::string& text) { bytes += vb::toWindows1252(text) + "\r\n"; };
        if (!first) line(kEndLine);
        first = false;
        line(headerLine(app::adoUtils().Conn(), table, r.formNo, columns));
        // Recordsets are taken in the order of the request's LEAs, so key order holds within an
        // LEA and not across the file.
        for (const ado::RecordsetPtr& rs : rows)
            for (; !rs->IsEOF(); rs->MoveNext()) line(dataLine(table, *rs, columns));
    }
    return bytes;
}

}  // namespace

// Streamed row by row, the file is byte for byte the one read whole and then written: sections,
// order, captions, values and the code page.
TEST_F(AsciiExport, TheStreamedFileIsTheFileReadWholeThenWritten) {
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER, HIGH_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 12.25, 0.1), "
         "(2004, 2, 98, 98711, 0, 3, 1e-7), (2004, 1, 98, 98711, 0, 99, 9)");
    exec("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)"
         " VALUES (2004, 2, 98, 10980, 9801003), (2004, 2, 98, 10980, 9801006)");
    // The two rows of 9801006 are inserted with residence district 98765 before 98711, against key
    // order, and one name has a letter outside ASCII.
    exec("INSERT INTO AttCsBgCoeAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Res_County_Name) VALUES "
         "(2004, 2, 98, 10980, 9801006, 98, 98765, 'Larchmère County'), "
         "(2004, 2, 98, 10980, 9801006, 98, 98711, 'Larchmere County'), "
         "(2004, 2, 98, 10980, 9801003, 98, 98722, 'Larchmere County')");
    struct Case {
        const char* name;
        const char* table;
        int32_t formNo;
        std::vector<ExportLea> leas;
        std::vector<std::string> sections;
    };
    // The second case asks for 9801006 before 9801003: the file has to follow the request there,
    // not the school numbers.
    const Case cases[] = {
        {"one table, an LEA without rows between two with rows", "ATT_SD", 21,
         {{"98711", "0000000", "98"}, {"98722", "0000000", "98"}, {"98765", "0000000", "98"}},
         {"ATT_SD"}},
        {"a sub-table section after the main table", "AttCsBgCoe", 49,
         {{"10980", "9801006", "98"}, {"10980", "9801003", "98"}},
         {"AttCsBgCoe", "AttCsBgCoeAda"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = request(c.table, c.formNo, c.leas);
        const ExportResult result = exportAsciiFile(app::adoUtils().Conn(), r);
        ASSERT_TRUE(result.exported) << result.failure;
        const std::string expected = readThenWritten(r, c.sections);
        // Two empty texts would compare equal, so the expected file must have content before the
        // comparison means anything.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(slurp(r.file), expected);
    }
}
