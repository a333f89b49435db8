// Storing a checked file: round trips per table family (export, clear, import: rows and keys
// equal), the overwrite answers, and a refused row that leaves every table as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>

#include "AsciiFixture.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/clsTableCols.h"
#include "app/exchange/AsciiCheck.h"
#include "app/exchange/AsciiCodec.h"
#include "app/exchange/AsciiExport.h"
#include "app/exchange/AsciiStore.h"
#include "app/status/CertKeys.h"
#include "app/status/clsMyCRC32.h"
#include "support/CertKeys.h"
#include "support/SqliteQuery.h"

namespace {

using namespace app::ascii;

// Carries rows through the whole import path: a file is exported or built by hand as lines, judged
// by checkAsciiFile, and its CheckedFile handed to storeAsciiFile, which writes the tables and
// LEA_FORMS_STATUS. snapshot() texts taken before and after the import tell whether rows came back
// or stayed as they were. The callback given to the store stands for the overwrite question and
// returns a button number: 6 is Yes, 7 No, 1 Yes to All, 2 No to All, and 0 a box closed without a
// button.
class AsciiStore : public rwtest::AsciiTest {
  protected:
    CheckScope scope() const { return {2004, 2, 98, 2, 10980, 0}; }
    // The table's rows, ordered by their first `ordered` columns.
    std::string snapshot(const std::string& table, int ordered = 7) {
        // Columns are ordered by position: 3 gives 1,2,3. The count has to cover the whole key, or
        // rows equal in the leading columns may come in either order and two equal tables give
        // different texts; a table with nine key columns needs 9.
        std::string order;
        for (int i = 1; i <= ordered; ++i) order += (i > 1 ? "," : "") + std::to_string(i);
        std::string out;
        for (const auto& row :
             rwtest::query(db.databasePath(), "SELECT * FROM " + table + " ORDER BY " + order)) {
            // The bar after each value keeps neighbours apart: without it 1 and 23 would read the
            // same as 12 and 3.
            for (const auto& v : row) out += v + "|";
            out += "\n";
        }
        return out;
    }
    // Export, clear the tables, check and store the file; the store's result.
    StoreResult roundTrip(const std::string& table, int32_t formNo, std::vector<ExportLea> leas) {
        ExportRequest r{table, formNo, std::move(leas), 2004, 2, 2, db.exportDir() / "rt.txt"};
        const ExportResult e = exportAsciiFile(app::adoUtils().Conn(), r);
        EXPECT_TRUE(e.exported) << e.failure;
        // Cleared after the export has read the rows and before the check, so the store finds no
        // stored match and must insert every row from the file's text alone.
        exec("DELETE FROM " + table);
        for (const auto& sub : subTablesOf(table)) exec("DELETE FROM " + sub);
        const CheckedFile f = checkAsciiFile(app::adoUtils().Conn(), readLines(r.file), scope());
        EXPECT_TRUE(f.accepted) << f.rule << " line " << f.line;
        return storeAsciiFile(app::adoUtils().Conn(), f, [](const std::string&, const std::string&) {
            ADD_FAILURE() << "no row should have a stored match";
            return int16_t{7};
        });
    }
};

TEST_F(AsciiStore, RoundTripOfEachTableFamilyKeepsRowsAndKeys) {
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER, HIGH_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 12.25, -3),"
         " (2004, 2, 98, 98711, 0, 0.1, NULL)");
    exec("INSERT INTO AttCsBgCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID)"
         " VALUES (2004, 2, 98, 10980, 9801003)");
    exec("INSERT INTO AttCsBgCoeAda (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, Res_County_Name, KindergartenElementary)"
         " VALUES (2004, 2, 98, 10980, 9801003, 98, 98765, 'O''Hara County', 4.5)");
    exec("UPDATE QVN_LEAS SET INFANTPROGRAM = -1 WHERE LEA_TYPE = 5");
    exec("INSERT INTO InfantFunding (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
         "SCHOOL_ID, InAllocSDC1, Justification) VALUES (2004, 2, 98, 10980, 9809001, 2, 'why')");
    exec("UPDATE QVN_LEAS SET ALLOCATIONPROGRAM = -1 WHERE SCHOOL_DISTRICT_ID = 98765 AND SCHOOL_ID = 0");
    exec("INSERT INTO InfantFundingAllocation (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
         "SCHOOL_DISTRICT_ID, SCHOOL_ID, SelpaAUDist, SelpaAUDistSchoolId, P1AllocDIS) VALUES "
         "(2004, 2, 98, 10980, 9809001, 98765, 0, 1.25)");
    exec("INSERT INTO ATTCOE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "AdultsHigh) VALUES (2004, 2, 98, 10980, 0, 11.5)");
    exec("INSERT INTO AeCoe (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, RES_COUNTY_NAME, RES_SCHOOL_DISTRICT_NAME, Ada) "
         "VALUES (2004, 2, 98, 10980, 0, 98, 98765, 'Larchmere County', "
         "'Larchmere Unified School District', 4), (2004, 2, 98, 10980, 0, 98, 98711, "
         "'Larchmere County', 'Brackenridge Elementary School District', 7.5)");
    struct Family {
        const char* name;
        std::string table;
        int32_t formNo;
        std::vector<ExportLea> leas;
        // Main and sub-table rows together: the county office has 1 in AttCoe and 2 in AeCoe, so
        // 3.
        int rows;
    };
    // SQLite takes table names without regard to case, so AttCoe here reaches the row inserted
    // into ATTCOE.
    const Family families[] = {
        {"district", "ATT_SD", 21, {{"98765", "0000000", "98"}, {"98711", "0000000", "98"}}, 2},
        {"charter with its section", "AttCsBgCoe", 49, {{"10980", "9801003", "98"}}, 2},
        {"SELPA-wide with its section", "InfantFunding", 102, {{"10980", "9809001", "98"}}, 2},
        {"county office with its adult education section", "AttCoe", 26,
         {{"10980", "0000000", "98"}}, 3},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        // Keys are stamped before the snapshot, so the text to match contains them and the import
        // has to arrive at the same keys.
        stampKeys(f.table);
        for (const auto& sub : subTablesOf(f.table)) stampKeys(sub);
        const std::string before = snapshot(f.table);
        std::string subsBefore;
        for (const auto& sub : subTablesOf(f.table)) subsBefore += snapshot(sub);
        const StoreResult r = roundTrip(f.table, f.formNo, f.leas);
        ASSERT_TRUE(r.stored) << r.failure;
        EXPECT_EQ(r.copied, f.rows);
        EXPECT_EQ(snapshot(f.table), before);
        std::string subsAfter;
        for (const auto& sub : subTablesOf(f.table)) subsAfter += snapshot(sub);
        EXPECT_EQ(subsAfter, subsBefore);
        // One status row is expected for each LEA of the request, under the main form's number; a
        // sub-table's rows add none there.
        EXPECT_EQ(count("LEA_FORMS_STATUS WHERE FORM_NO = " + std::to_string(f.formNo) +
                        " AND CERTIFICATE_NUMBER IS NOT NULL AND NUM_ERROR = 0 AND "
                        "LAST_EDIT_CHECK_DATE IS NULL"),
                  static_cast<long>(f.leas.size()));
    }
}

// The county's rows at its size come back as they were: every row with its certification key,
// and the status rows with the number of their rows and the checksum of their keys taken in key
// order. The charter block grant rows file under the catalogue's first form of their table (43),
// whose status rows are per district.
TEST_F(AsciiStore, ACountysRowsComeBackWithTheirKeysAndCertificateNumbers) {
    fillCounty();
    struct Case {
        const char* table;
        int32_t exportForm, statusForm;
        int keyColumns;   // the leading columns
        const char* key;  // after the LEA's columns
    };
    const std::string lea = "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";
    const Case cases[] = {
        {"ATT_CS_BG_U", 45, 43, 9, ", RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO"},
        {"ATT_SD", 21, 21, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = c.table, form = std::to_string(c.statusForm);
        const std::vector<std::string> file = countyFile(table, c.exportForm);
        const std::string before = snapshot(table, c.keyColumns);
        // By district: the keys' texts joined, the rows.
        std::map<std::string, std::pair<std::string, long>> expected;
        for (const auto& row :
             rwtest::query(db.databasePath(), "SELECT SCHOOL_DISTRICT_ID, CERT_KEY FROM " + table +
                                                  " ORDER BY " + lea + c.key)) {
            // A district seen for the first time starts as an empty text and 0. Charter schools
            // fall to districts by i % 80, so 60001 gets i = 0, 80, 160, 240 and 320: five schools
            // with three rows each, 15 in one entry, while 60080 gets four schools and 12.
            auto& keys = expected[row[0]];
            // The rows must come in key order because the checksum is of the joined text: keys 12
            // and 7 give 127, in the other order 712.
            keys.first += row[1];
            ++keys.second;
        }
        exec("DELETE FROM " + table);
        // Without this, status rows from before the import could satisfy the comparison.
        exec("DELETE FROM LEA_FORMS_STATUS WHERE FORM_NO = " + form);

        const CheckedFile f = checkAsciiFile(app::adoUtils().Conn(), file, scope());
        ASSERT_TRUE(f.accepted) << f.rule << " line " << f.line;
        const StoreResult r =
            storeAsciiFile(app::adoUtils().Conn(), f, [](const std::string&, const std::string&) {
                ADD_FAILURE() << "no row should have a stored match";
                return int16_t{7};
            });
        ASSERT_TRUE(r.stored) << r.failure;
        EXPECT_EQ(r.copied, static_cast<int>(file.size()) - 1);
        EXPECT_EQ(snapshot(table, c.keyColumns), before);
        std::map<std::string, std::pair<std::string, long>> status;
        for (const auto& row : rwtest::query(db.databasePath(),
                                             "SELECT SCHOOL_DISTRICT_ID, CERTIFICATE_NUMBER, "
                                             "NUM_RECORD FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = "
                                             "2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND "
                                             "SCHOOL_ID = 0 AND FORM_NO = " +
                                                 form))
            status[row[0]] = {row[1], std::stol(row[2])};
        // Done after all rows are joined: the text is replaced by its CRC-32 in decimal, the form
        // in which CERTIFICATE_NUMBER is read back.
        for (auto& [unit, keys] : expected)
            keys.first = std::to_string(app::clsMyCRC32().GetCRC32(keys.first));
        // Comparing whole maps also catches a district with no status row, or a status row for a
        // district with no data.
        EXPECT_EQ(status, expected);
    }
    // The message is built only when the check fails, so front() is not reached while the list is
    // empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AsciiStore, OverwriteAnswersDecideEachStoredMatch) {
    // Six values are spelled out, the figure being the sixth, and the loop adds one comma for each
    // further column: a table of 8 columns would get two, for two empty values. The line then has
    // as many values as the table has columns.
    auto line = [](const std::string& district, const std::string& value) {
        std::string l = "ATT_SD,2004,2,98," + district + ",0," + value;
        const int columns = app::clsTableCols().getCols("ATT_SD")->Count();
        for (int i = 6; i < columns; ++i) l += ",";
        return l;
    };
    // 98765 and 98711 are stored in each round and match; 98722 is new. The header's x is no
    // column name, and the check accepts it.
    const std::vector<std::string> file = {"ATT_SD,x", line("98765", "9"), line("98711", "9"),
                                           line("98722", "9")};
    struct Case {
        const char* name;
        std::vector<int16_t> answers;
        int asked, skipped, copied, overwritten;
        const char* stored98765;
    };
    // Two lines match and one is new. Yes asks twice, overwrites 2 and copies 1; Yes to All asks
    // once for the same result. No skips the 2 matches and still copies 98722, but No to All holds
    // for the rest of the file: the new row is skipped too, hence 3 skipped and 0 copied. Closing
    // the box counts as No.
    const Case cases[] = {
        {"Yes", {6, 6}, 2, 0, 1, 2, "9.0"},
        {"No", {7, 7}, 2, 2, 1, 0, "1.0"},
        {"Yes to All", {1}, 1, 0, 1, 2, "9.0"},
        {"No to All", {2}, 1, 3, 0, 0, "1.0"},
        {"closed without a button", {0, 0}, 2, 2, 1, 0, "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ATT_SD");
        exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
             " ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 1), (2004, 2, 98, 98711, 0, 1)");
        const CheckedFile f = checkAsciiFile(app::adoUtils().Conn(), file, scope());
        ASSERT_TRUE(f.accepted) << f.rule;
        // One answer is taken for each question, so a case must list as many as it expects to be
        // asked.
        std::deque<int16_t> answers(c.answers.begin(), c.answers.end());
        int asked = 0;
        std::string title;
        const StoreResult r = storeAsciiFile(app::adoUtils().Conn(), f,
                                             [&](const std::string& text, const std::string& t) {
                                                 ++asked;
                                                 title = t;
                                                 EXPECT_NE(text.find("already exists"), std::string::npos);
                                                 const int16_t a = answers.front();
                                                 answers.pop_front();
                                                 return a;
                                             });
        ASSERT_TRUE(r.stored) << r.failure;
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(title, "Importing ASCII File - School District Attendance");
        EXPECT_EQ(r.skipped, c.skipped);
        EXPECT_EQ(r.copied, c.copied);
        EXPECT_EQ(r.overwritten, c.overwritten);
        // printf gives one decimal however the figure is stored, so 9 reads 9.0; 1.0 means the old
        // row was kept.
        EXPECT_EQ(rwtest::scalar(db.databasePath(), "SELECT printf('%.1f', ELEM_REGSCHL_KINDER) "
                                                    "FROM ATT_SD WHERE SCHOOL_DISTRICT_ID = 98765"),
                  c.stored98765);
    }
}

TEST_F(AsciiStore, TheOverwriteQuestionNamesTheStoredKeyColumnByColumn) {
    struct Case {
        const char* table;
        const char* stored;  // the columns and values of the row already there
        std::string line;
        std::string key;
    };
    // The expected texts are literal, down to the spacing: the first four columns have no blanks
    // around the equals sign, the later ones do, and the text value K is quoted. In the second
    // line the 3 between 25 and 1 belongs to a column outside the key; the stored row leaves it
    // unset and still matches.
    const Case cases[] = {
        {"ATT_SD",
         "(FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES "
         "(2004, 2, 98, 98765, 0)",
         "ATT_SD,2004,2,98,98765,0" +
             std::string(app::clsTableCols().getCols("ATT_SD")->Count() - 5, ','),
         " FISCAL_YEAR=2004 and  PERIOD_ID=2 and  COUNTY_ID=98 and  SCHOOL_DISTRICT_ID=98765 and "
         " SCHOOL_ID = 0"},
        {"BRL_SD_CSP_NEW",
         "(FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, GRADE, FULL_PERIOD, "
         "AVG_CLASS_ENROLL_SIZE, FRACTION_IN_SESSION) VALUES (2004, 2, 98, 98765, 0, 'K', 0, 25, "
         "1)",
         "BRL_SD_CSP_NEW,2004,2,98,98765,0,K,0,25,3,1,",
         " FISCAL_YEAR=2004 and  PERIOD_ID=2 and  COUNTY_ID=98 and  SCHOOL_DISTRICT_ID=98765 and "
         " SCHOOL_ID = 0 and  GRADE = 'K' and  FULL_PERIOD = 0 and  AVG_CLASS_ENROLL_SIZE = 25 and "
         " FRACTION_IN_SESSION = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        exec(std::string("INSERT INTO ") + c.table + " " + c.stored);
        const CheckedFile f =
            checkAsciiFile(app::adoUtils().Conn(), {std::string(c.table) + ",x", c.line}, scope());
        ASSERT_TRUE(f.accepted) << f.rule << " (line " << f.line << ")";
        std::vector<std::string> asked;
        const StoreResult r = storeAsciiFile(app::adoUtils().Conn(), f,
                                             [&](const std::string& text, const std::string&) {
                                                 asked.push_back(text);
                                                 return int16_t{7};
                                             });
        ASSERT_TRUE(r.stored) << r.failure;
        EXPECT_EQ(asked, std::vector<std::string>{"Record for " + c.key +
                                                  " already exists. Do you want to Overwrite?"});
    }
}

TEST_F(AsciiStore, RowRefusedOnTheLastRowLeavesEveryTableAsBefore) {
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
         "ELEM_REGSCHL_KINDER) VALUES (2004, 2, 98, 98765, 0, 1)");
    // The trigger lets the first two lines through and refuses the third, so the store has already
    // written when it fails. The check does not foresee this and accepts the file.
    rwtest::query(db.databasePath(),
                  "CREATE TRIGGER refuse BEFORE INSERT ON ATT_SD WHEN NEW.SCHOOL_DISTRICT_ID = 98722 "
                  "BEGIN SELECT RAISE(ABORT, 'refused by the database'); END");
    const std::string rows = snapshot("ATT_SD"), status = snapshot("LEA_FORMS_STATUS");
    auto line = [](const std::string& district) {
        std::string l = "ATT_SD,2004,2,98," + district + ",0,5";
        const int columns = app::clsTableCols().getCols("ATT_SD")->Count();
        for (int i = 6; i < columns; ++i) l += ",";
        return l;
    };
    const CheckedFile f = checkAsciiFile(app::adoUtils().Conn(),
                                         {"ATT_SD,x", line("98765"), line("98711"), line("98722")},
                                         scope());
    ASSERT_TRUE(f.accepted) << f.rule;
    // 1 is Yes to All, so 98765 has been overwritten with 5 and 98711 added by the time 98722 is
    // refused; both have to be undone.
    const StoreResult r = storeAsciiFile(app::adoUtils().Conn(), f,
                                         [](const std::string&, const std::string&) { return int16_t{1}; });
    EXPECT_FALSE(r.stored);
    EXPECT_NE(r.failure.find("refused by the database"), std::string::npos) << r.failure;
    EXPECT_TRUE(r.summary.empty());
    EXPECT_EQ(snapshot("ATT_SD"), rows);
    EXPECT_EQ(snapshot("LEA_FORMS_STATUS"), status);
}

// A figure goes out with at most 15 significant digits, as the file's readers expect: a total
// computed in binary (3922.7 + 0.06 is 3922.7599999999998) is written 3922.76. It comes back as
// the number those digits give, equal to the figure to 15 significant digits, and the same rows
// exported again give the same file.
TEST_F(AsciiStore, AFigureIsWrittenWithFifteenDigitsAndAFileComesBackTheSame) {
    struct Case {
        const char* column;
        double value;
        const char* written;  // the field as the file carries it
    };
    // 0.1 + 0.2 is 0.30000000000000004 in binary and goes out as 0.3; two thirds is rounded up in
    // its fifteenth digit, to 7; a large figure takes the form with E+20. 12.25 and 102.5 are
    // exact in binary and must pass unchanged.
    const Case cases[] = {
        {"ELEM_ADA_TOT", 3922.7 + 0.06, "3922.76"},
        {"HIGH_ADA_TOT", 102.35 + 2.35, "104.7"},
        {"ELEM_REGSCHL_KINDER", 0.1 + 0.2, "0.3"},
        {"HIGH_REGSCHL_KINDER", -(0.1 + 0.7), "-0.8"},
        {"ELEM_REGSCHL_GRADE1TO3", 2.0 / 3.0, "0.666666666666667"},
        {"ELEM_REGSCHL_CONT", 1e21 / 3.0, "3.33333333333333E+20"},
        {"HIGH_REGSCHL_CONT", 12.25, "12.25"},
        {"HIGH_REGSCHL_GRADE1TO3", 102.5, "102.5"},
    };
    const std::string lea =
        " WHERE FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND "
        "SCHOOL_DISTRICT_ID = 98765 AND SCHOOL_ID = 0";
    exec("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
         "VALUES (2004, 2, 98, 98765, 0)");
    // The value is bound as a parameter so the double itself reaches the database; spelled into
    // the statement it could be rounded first. A column name cannot be bound and is joined in.
    for (const Case& c : cases)
        app::paramquery::execute(app::adoUtils().Conn(),
                                 std::string("UPDATE ATT_SD SET ") + c.column + " = ?" + lea,
                                 {vb::Variant(c.value)});
    // Its key, as a save stamps it.
    rwtest::StampCertKeys(db.databasePath(), "ATT_SD", lea.substr(std::string(" WHERE ").size()));
    ExportRequest r{"ATT_SD", 21, {{"98765", "0000000", "98"}}, 2004, 2, 2,
                    db.exportDir() / "figures.txt"};
    ASSERT_TRUE(exportAsciiFile(app::adoUtils().Conn(), r).exported);
    const std::vector<std::string> lines = readLines(r.file);
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> columns = app::clsTableCols().getCols("ATT_SD")->texts();
    // With the row still there the store would ask, be answered 7 for No and keep the original
    // doubles, and the comparison below would not be about the file.
    exec("DELETE FROM ATT_SD" + lea);
    const CheckedFile f = checkAsciiFile(app::adoUtils().Conn(), lines, scope());
    ASSERT_TRUE(f.accepted) << f.rule << " line " << f.line;
    ASSERT_TRUE(storeAsciiFile(app::adoUtils().Conn(), f, [](const std::string&, const std::string&) {
                    return int16_t{7};
                }).stored);
    ado::RecordsetPtr back =
        app::paramquery::readDetached(app::adoUtils().Conn(), "SELECT * FROM ATT_SD" + lea);
    ASSERT_FALSE(back->IsEOF());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // find gives the end when the column is missing, so the position equals the size and the
        // next check stops; getColValue counts from 1, hence the + 1 further down.
        const size_t at = std::find(columns.begin(), columns.end(), c.column) - columns.begin();
        ASSERT_LT(at, columns.size());
        EXPECT_EQ(getColValue(dataPart(lines[1]), ",", static_cast<int>(at) + 1), c.written);
        const double stored = back->Value(c.column).asDouble();
        // Exact equality is meant: the stored double is the one nearest 3922.76, not the
        // 3922.7599999999998 it was exported from.
        EXPECT_EQ(stored, std::stod(c.written));
        char figure[32], storedFigure[32];
        std::snprintf(figure, sizeof figure, "%.15g", c.value);
        std::snprintf(storedFigure, sizeof storedFigure, "%.15g", stored);
        EXPECT_STREQ(storedFigure, figure);
    }
    // The second export starts from the imported row, so matching lines show that rounding happens
    // once and does not drift.
    ASSERT_TRUE(exportAsciiFile(app::adoUtils().Conn(), r).exported);
    EXPECT_EQ(readLines(r.file), lines);
}

}  // namespace
