// The file check: a table of file texts, each with one fault (or none), accepted or rejected
// before anything is stored.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "AsciiFixture.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/clsTableCols.h"
#include "app/exchange/AsciiCheck.h"

namespace {

using namespace app::ascii;

// A data line of `table`: the given leading values, the other columns empty.
std::string row(const std::string& table, const std::vector<std::string>& lead, int extra = 0) {
    const int columns = app::clsTableCols().getCols(table)->Count() + extra;
    std::string line = table;
    for (int i = 0; i < columns; ++i) line += "," + (i < static_cast<int>(lead.size()) ? lead[i] : "");
    return line;
}

class AsciiCheck : public rwtest::AsciiTest {
  protected:
    CheckScope scope() const { return {2004, 2, 98, 2, 10980, 0}; }
    CheckedFile check(const std::vector<std::string>& lines, CheckScope s) {
        return checkAsciiFile(app::adoUtils().Conn(), lines, s);
    }
};

TEST_F(AsciiCheck, FileTextsWithOneFaultEachAreRejected) {
    const std::string head = "ATT_SD,captions may be anything";
    const std::string ok = row("ATT_SD", {"2004", "2", "98", "98765", "0", "1.5"});
    auto district = [](const std::string& id) {
        return row("ATT_SD", {"2004", "2", "98", id, "0"});
    };
    const std::string subHead = "AttCsBgCoeAda,x";
    auto ada = [](const std::string& resName) {
        return row("AttCsBgCoeAda", {"2004", "2", "98", "10980", "9801003", "98", "98765", resName});
    };
    const std::string bg = row("AttCsBgCoe", {"2004", "2", "98", "10980", "9801003"});
    CheckScope districtLogon = scope();
    districtLogon.logonGroup = 3;
    districtLogon.logonDistrict = 98711;
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool accepted;
        CheckScope s;
    };
    const std::vector<Case> cases = {
        {"one row and End", {head, ok, "ATT_SD,End"}, true, scope()},
        {"bare End line", {head, ok, "End"}, true, scope()},
        {"no End line", {head, ok}, true, scope()},
        {"empty main section", {head, "End"}, true, scope()},
        {"status table on line 1", {"LEA_FORMS_STATUS,x", ok}, false, scope()},
        {"contacts on line 1", {"CONTACTS,x", ok}, false, scope()},
        {"sub-table on line 1", {"InfantFundingTransfer,x"}, false, scope()},
        {"line 1 without comma", {"ATT_SD", ok}, false, scope()},
        {"one value too many", {head, row("ATT_SD", {"2004", "2", "98", "98765", "0"}, 1)}, false,
         scope()},
        {"one value too few", {head, row("ATT_SD", {"2004", "2", "98", "98765", "0"}, -1)}, false,
         scope()},
        {"blank line inside", {head, ok, "ATT_SD,  ", ok}, false, scope()},
        {"empty key column", {head, ok, district("")}, false, scope()},
        {"End with a blank", {head, ok, "ATT_SD,End "}, false, scope()},
        {"letters in a number", {head, row("ATT_SD", {"2004", "2", "98", "98765", "0", "abc"})},
         false, scope()},
        {"id not whole", {head, district("98765.4")}, false, scope()},
        {"district of another county", {head, district("10970")}, false, scope()},
        {"district unknown", {head, district("12345")}, false, scope()},
        {"another period", {head, row("ATT_SD", {"2004", "1", "98", "98765", "0"})}, false, scope()},
        {"outside the logon district", {head, ok}, false, districtLogon},
        {"group file with its section", {"AttCsBgCoe,x", bg, "End", subHead, ada("Larchmere")},
         true, scope()},
        {"section too long a text",
         {"AttCsBgCoe,x", bg, "End", subHead, ada(std::string(51, 'x'))}, false, scope()},
        {"section names another table",
         {"AttCsBgCoe,x", bg, "End", "InfantFundingAllocation,x", ada("x")}, false, scope()},
        {"section of another period",
         {"AttCsBgCoe,x", bg, "End", subHead,
          row("AttCsBgCoeAda", {"2004", "1", "98", "10980", "9801003", "98", "98765"})},
         false, scope()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckedFile f = check(c.lines, c.s);
        EXPECT_EQ(f.accepted, c.accepted) << f.rule << " (line " << f.line << ")";
        if (!c.accepted) {
            EXPECT_FALSE(f.rule.empty());
        }
    }
}

TEST_F(AsciiCheck, AcceptedFileCarriesTypedRowsWithoutTheFilesKey) {
    const CheckedFile f = check(
        {"att_sd,x", row("ATT_SD", {"2004", "2", "98", "98765", "0", "12.25"}), "End"}, scope());
    ASSERT_TRUE(f.accepted) << f.rule;
    EXPECT_EQ(f.table, "ATT_SD");
    EXPECT_EQ(f.formNo, 21);
    ASSERT_EQ(f.rows->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(vb::CDbl(f.rows->Value("ELEM_REGSCHL_KINDER")), 12.25);
    EXPECT_TRUE(f.rows->Value("CERT_KEY").isNull());
}

TEST_F(AsciiCheck, AnotherFiscalYearInTheDirectoryChangesNoLookUp) {
    exec("INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
         "STAT_TYPE) VALUES (2005, 98, 98799, 0, 3, 'OPEN'), (2005, 97, 98765, 0, 2, 'OPEN')");
    const std::string head = "ATT_SD,x";
    EXPECT_FALSE(check({head, row("ATT_SD", {"2004", "2", "98", "98799", "0"})}, scope()).accepted);
    EXPECT_TRUE(check({head, row("ATT_SD", {"2004", "2", "98", "98765", "0"})}, scope()).accepted);
}

// A county's file at its size with one fault on its last line: what the look-ups answered for the
// lines before it, of the same county, districts and schools, does not answer for it.
TEST_F(AsciiCheck, AFaultOnTheLastLineOfACountysFileIsFound) {
    fillCounty();
    struct Case {
        const char* name;
        const char* table;
        int32_t formNo;
        int column;  // of the data part, from 0; -1 for none
        const char* value;
        const char* rule;  // empty: accepted
    };
    const Case cases[] = {
        {"charter block grant rows", "ATT_CS_BG_U", 45, -1, "", ""},
        {"a charter school under another district", "ATT_CS_BG_U", 45, 3, "98765",
         "key look-up 3 on SCHOOL_ID"},
        {"a district of residence outside the county", "ATT_CS_BG_U", 45, 6, "12345",
         "key look-up 8 on RES_SCHOOL_DISTRICT_ID"},
        {"district attendance rows", "ATT_SD", 21, -1, "", ""},
        {"a district the directory lacks", "ATT_SD", 21, 3, "12345",
         "key look-up 2a on SCHOOL_DISTRICT_ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = countyFile(c.table, c.formNo);
        if (c.column >= 0) {
            std::vector<std::string> values = valuesOf(dataPart(lines.back()));
            values.at(static_cast<size_t>(c.column)) = c.value;
            lines.back() = c.table;
            for (const std::string& v : values) lines.back() += "," + v;
        }
        const CheckedFile f = check(lines, scope());
        EXPECT_EQ(f.rule, c.rule);
        EXPECT_EQ(f.accepted, std::string(c.rule).empty());
        if (!f.accepted) {
            EXPECT_EQ(f.line, lines.size());
        }
    }
}

// The main section holds at most 32,767 lines after the first, its "End" line counted. Rows of
// another year of a table that looks its keys up only in its row rules pass the line pass; the
// row rules then reject the first row, so the rule tells whether the limit held. A table of few
// columns keeps the files small.
TEST_F(AsciiCheck, MainSectionHoldsAtMost32767LinesWithItsEndLine) {
    const std::string other = row("InfantFunding", {"2003", "2", "98", "98765", "0"});
    struct Case {
        size_t rows;
        bool endLine;
        bool overLimit;
    };
    const Case cases[] = {
        {32767, false, false},
        {32766, true, false},
        {32767, true, true},
        {32768, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + (c.endLine ? " rows and End" : " rows"));
        std::vector<std::string> lines{"InfantFunding,x"};
        lines.insert(lines.end(), c.rows, other);
        if (c.endLine) lines.push_back("End");
        const CheckedFile f = check(lines, scope());
        EXPECT_FALSE(f.accepted);
        if (c.overLimit) {
            EXPECT_EQ(f.rule, "the main section holds more than 32,767 lines");
            EXPECT_EQ(f.line, 32769u);
        } else {
            EXPECT_EQ(f.rule, "the row is not of the report's period and year");
            EXPECT_EQ(f.line, 2u);
        }
    }
}

// A file is refused as it is read: past the line that breaks a rule nothing more is read. The
// file is a pipe whose writer goes on writing until the reader lets go of it, so what the writer
// got in tells how far the check read. Reading the whole file first would take all of it.
TEST_F(AsciiCheck, AFileIsRefusedAsItIsReadWithoutReadingTheRest) {
    const std::string other = row("InfantFunding", {"2003", "2", "98", "98765", "0"}) + "\r\n";
    struct Case {
        const char* name;
        std::string chunk;  // written again and again after the first line
        size_t total;       // what the writer would write in all
        size_t needed;      // what the check has to read to refuse the file
        std::string rule;
        size_t line;
    };
    const Case cases[] = {
        {"a line longer than the reader takes", std::string(64 * 1024, 'x'), 32u << 20, 32768,
         "line 2 is longer than 32,767 characters", 0},
        {"more lines than a main section holds", other, 200000 * other.size(),
         32768 * other.size(), "the main section holds more than 32,767 lines", 32769},
    };
    std::signal(SIGPIPE, SIG_IGN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = file("pipe.txt");
        std::filesystem::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        std::atomic<size_t> written{0};
        std::thread writer([&] {
            const int fd = ::open(path.c_str(), O_WRONLY);
            if (fd < 0) return;
            std::string out = "InfantFunding,x\r\n";
            while (written < c.total) {
                if (out.empty()) out = c.chunk;
                const ssize_t n = ::write(fd, out.data(), out.size());
                if (n <= 0) break;  // the reader has let go
                written += static_cast<size_t>(n);
                out.erase(0, static_cast<size_t>(n));
            }
            ::close(fd);
        });
        CheckedFile f;
        {
            LineReader in(path);
            f = checkAsciiFile(app::adoUtils().Conn(), in, scope());
        }
        writer.join();
        EXPECT_FALSE(f.accepted);
        EXPECT_EQ(f.rule, c.rule);
        EXPECT_EQ(f.line, c.line);
        EXPECT_LT(written.load(), c.needed + (4u << 20)) << "the check read on past the refused line";
    }
    std::signal(SIGPIPE, SIG_DFL);
}

}  // namespace
