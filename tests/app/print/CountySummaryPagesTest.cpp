// A county's summary read forward as its pages are laid out, at a county's size and five times
// it: every district of the county on the pages once, in their order, its group line where its
// rows are, the county's totals on the last page; and page for page what the same report shows
// over the summary's whole recordset.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "PrintFixture.h"
#include "ado/Connection.h"
#include "ado/Reader.h"
#include "report/PagePainter.h"

namespace {

class CountySummaryPages : public printtest::PrintTest {
  protected:
    // The districts 81001 to 81000 + `districts` of the county 98 that it lacks, each with its
    // district attendance row of P-2 of 2004, every figure its own.
    void fillCounty(int districts) {
        sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(districts) +
            ") INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
            "LEA_TYPE, COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, STAT_TYPE, DISTRICT_TYPE, "
            "CHARTER_ID) SELECT 2004, 98, 81000 + i, 0, 3, 'Larchmere County', 'Summary District "
            "' || (81000 + i), 'Summary District ' || (81000 + i), 'OPEN', 'UNIFIED', 'N' FROM n "
            "WHERE 81000 + i NOT IN (SELECT SCHOOL_DISTRICT_ID FROM QVN_LEAS)");
        std::string columns, values;
        int k = 0;
        for (const auto& c :
             rows("SELECT name FROM pragma_table_info('ATT_SD') WHERE type = 'DOUBLE'")) {
            columns += ", \"" + c[0] + "\"";
            values += ", (SCHOOL_DISTRICT_ID % 97) + " + std::to_string(++k) + " / 4.0";
        }
        sql("INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID" +
            columns + ") SELECT 2004, 2, 98, SCHOOL_DISTRICT_ID, 0" + values +
            " FROM QVN_LEAS WHERE FISCAL_YEAR = 2004 AND SCHOOL_DISTRICT_ID BETWEEN 81001 AND "
            "81999 AND SCHOOL_ID = 0 AND SCHOOL_DISTRICT_ID NOT IN (SELECT SCHOOL_DISTRICT_ID "
            "FROM ATT_SD)");
    }

    // The summary's command as the county office's summary print gives it.
    static std::string command() {
        return " SHAPE {SELECT * FROM `ATT_SD_Summary` where county_id = 98 and fiscal_year = "
               "2004 and period_id = 2 order by county_id, school_district_id}   AS Command1 "
               "COMPUTE Command1 BY 'COUNTY_ID','county_name','school_district_id',"
               "'SCHOOL_DISTRICT_NAME'";
    }

    std::shared_ptr<ado::Connection> shapeConnection() {
        auto conn = std::make_shared<ado::Connection>();
        conn->Open("Provider=MSDATASHAPE; Data Provider=Microsoft.JET.OLEDB.4.0;Data Source=" +
                   db.databasePath().string());
        return conn;
    }

    // Each page's texts, line by line; the moment each report was laid out (its footer's date and
    // time) left out, since two layouts may fall on either side of a second.
    static std::vector<QStringList> pages(report::DataReport& r) {
        static const QRegularExpression moment(
            QStringLiteral("\\d{1,2}/\\d{1,2}/\\d{4}\\s+\\d{1,2}:\\d{2}:\\d{2} [AP]M"));
        std::vector<QStringList> out;
        for (int p = 0; p < r.PageCount(); ++p) {
            QStringList lines;
            for (const auto& line : r.readingOrder(p))
                lines << QString(line.text).replace(moment, QStringLiteral("<laid out>"));
            out.push_back(lines);
        }
        return out;
    }
};

TEST_F(CountySummaryPages, EachDistrictIsOnThePagesOnceInOrderAndEveryPageIsTheWholeRecordsets) {
    for (const int districts : {40, 200}) {
        SCOPED_TRACE(districts);
        fillCounty(districts);
        // The districts of the period's summary rows, in the summary's order.
        std::vector<std::string> expected;
        for (const auto& r : rows("SELECT DISTINCT school_district_id FROM ATT_SD_Summary WHERE "
                                  "county_id = 98 AND fiscal_year = 2004 AND period_id = 2 ORDER "
                                  "BY school_district_id"))
            expected.push_back(r[0]);
        ASSERT_GE(expected.size(), size_t(districts));

        const auto conn = shapeConnection();
        ASSERT_TRUE(ado::Reader::readsForward(command()));
        auto forward = report::New<report::DataReport>(QStringLiteral("rptATT_SDSUMMARY_11"));
        forward->setDataSource(report::DataReport::ForwardSource{conn, command()});
        auto whole = report::New<report::DataReport>(QStringLiteral("rptATT_SDSUMMARY_11"));
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(command(), conn);
        whole->setDataSource(rs);

        const std::vector<QStringList> read = pages(*forward);
        ASSERT_GT(read.size(), districts == 40 ? 1u : 5u);
        ASSERT_TRUE(read.front().join(QLatin1Char('\n')).contains(QLatin1String("<laid out>")))
            << read.front().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(read, pages(*whole));

        // Each district's id on one page only, the pages holding them in their order.
        std::vector<std::string> seen;
        std::map<std::string, int> pageOf;
        for (size_t p = 0; p < read.size(); ++p)
            for (const QString& line : read[p])
                for (const std::string& d : expected)
                    if (line.contains(
                            QRegularExpression("\\b" + QString::fromStdString(d) + "\\b")) &&
                        (seen.empty() || seen.back() != d)) {
                        EXPECT_EQ(pageOf.count(d), 0u) << d << " again on page " << p + 1;
                        pageOf[d] = int(p);
                        seen.push_back(d);
                    }
        EXPECT_EQ(seen, expected);
    }
}

}  // namespace
