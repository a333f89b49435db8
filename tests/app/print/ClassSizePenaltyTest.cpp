// The class size penalty tables: lines built to exact character positions (the worked lines),
// the placeholders of empty tables, figures too wide for their field, and the rounding of the
// modified excess by span.

#include "PrintFixture.h"
#include "app/print/DataReports.h"
#include "app/print/EntryPrint.h"

namespace printtest {
namespace {

// Checks the captions that app::FillClassSizePenaltyTables writes into a report's labels,
// character by character. The fixture provides the table and a layout holding the labels; a test
// stores its classes with addClass, runs the fill once and reads captions back with fill().
// Expected lines come from lineOf, which places right-aligned texts, and nbsp, which makes the
// leading non-breaking spaces. Rows have to be stored before the fill, because the captions are
// worked out from them.
const QChar kNbsp(0x00A0);

// A line of `length` characters: spaces, with each text ending at its (1-based) column, and
// CR LF.
QString lineOf(int length, const std::vector<std::pair<QString, int>>& texts) {
    // A text must not be longer than its end column, or its start would be negative. "70" ending
    // at column 35 replaces the two characters from index 33, so the line keeps its length.
    QString line(length, QLatin1Char(' '));
    for (const auto& [text, end] : texts) line.replace(end - int(text.size()), text.size(), text);
    return line + QStringLiteral("\r\n");
}
QString nbsp(int n) {
    return QString(n, kNbsp);
}

class ClassSizePenalty : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        if (rows("select name from sqlite_master where name = 'BRL_SD_CSP_NEW' collate nocase")
                .empty()) {
            sql("CREATE TABLE BRL_SD_CSP_NEW (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
                "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG, GRADE TEXT(1) COLLATE NOCASE, "
                "FULL_PERIOD LONG, AVG_CLASS_ENROLL_SIZE DOUBLE, NO_CLASSES_SIZE DOUBLE, "
                "FRACTION_IN_SESSION DOUBLE)");
        }
        QString labels;
        // Some names differ in case from those the tests ask for, such as lblkindercomp and
        // lblKinderComp, so the tests count on a control lookup that ignores case.
        for (const char* name :
             {"lblSmallSchool", "lblKinderFull", "lblKinderFullTotal", "lblKinderLess",
              "lblKinderLessTotal", "lblGradeFull", "lblGradeFullTotal", "lblGradeLess",
              "lblGradelessTotal", "lblGrade48comp", "lblkindercomp", "lblGradecomp"}) {
            // The comma goes before each label but the first, which keeps the joined list valid
            // JSON.
            labels += QStringLiteral(R"(%1{"type": "label", "name": "%2", "width": 9000,
                                         "height": 240, "font": {"fixedPitch": true}})")
                          .arg(labels.isEmpty() ? "" : ",", name);
        }
        writeFrameLayout("rptBRL_SD_CSP_NEW", labels);
        report = report::New<app::rptBRL_SD_CSP_NEW>();
    }

    // The flag runs against its name: a row with fullPeriod 0 is expected in the Full tables, and
    // one with 1 in the Less tables, where the fraction counts.
    void addClass(const char* grade, int fullPeriod, double average, double classes,
                  double fraction = 1) {
        sql("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
            "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, "
            "FRACTION_IN_SESSION) VALUES (2004, 2, 98, 98765, 0, '" +
            std::string(grade) + "', " + std::to_string(fullPeriod) + ", " +
            std::to_string(average) + ", " + std::to_string(classes) + ", " +
            std::to_string(fraction) + ")");
    }
    QString fill(const char* label) {
        return report->Sections("Section3").Controls(label).Caption();
    }

    std::unique_ptr<app::rptBRL_SD_CSP_NEW> report;
};

// Full period: 35 x 2 = 70 enrolled, 33 x 2 = 66 allowed, excess 4. Less than full: 36 - 33 = 3,
// times 0.5 is 1.5, shown as 2. The comparison block then holds 3 classes, 70 + 36 = 106 enrolled,
// 106 / 3 = 35.3 on average and 4 + 2 = 6 excess.
TEST_F(ClassSizePenalty, TheWorkedKindergartenLinesKeepTheirColumns) {
    addClass("K", 0, 35, 2);
    addClass("K", 1, 36, 1, 0.5);
    // An excluded necessary small school of the district, listed once whatever years the
    // directory holds.
    sql("INSERT INTO BRL_SD_CSP_NEW (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
        "SCHOOL_ID, GRADE) VALUES (2004, 2, 98, 98765, 9802004, 'S')");
    addDirectoryYear(2005);
    app::FillClassSizePenaltyTables(*report, gp);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(fill("lblSmallSchool"),
              "Necessary Small Schools maintained by the district that are excluded from this "
              "report:\r\n\r\n9802004 Larchmere Valley High School\r\n");
    EXPECT_EQ(fill("lblKinderFull"),
              lineOf(59, {{nbsp(4) + "35", 6}, {"2", 20}, {"70", 35}, {"66", 47}, {"4", 59}}));
    EXPECT_EQ(fill("lblKinderFullTotal"),
              lineOf(59, {{nbsp(2) + "Total", 7}, {"2", 20}, {"70", 35}, {"66", 47}, {"4", 59}}));
    EXPECT_EQ(
        fill("lblKinderLess"),
        lineOf(68,
               {{nbsp(4) + "36", 6}, {"1", 18}, {"33", 29}, {"3", 43}, {"0.50", 55}, {"2", 68}}));
    EXPECT_EQ(fill("lblKinderLessTotal"),
              lineOf(68, {{nbsp(2) + "Total", 7}, {"1", 18}, {"3", 43}, {"0.50", 55}, {"2", 68}}));
    EXPECT_EQ(fill("lblKinderComp"), "\r\n3\r\n106\r\n35.3\r\n6\r\n\r\n");
}

// The placeholders are not uniform: the first two figures of the full-period total have four stars
// for kindergarten and six for grades, and the comparison blocks show zeros instead, with decimals
// in lblGrade48comp alone.
TEST_F(ClassSizePenalty, EmptyTablesPrintTheirPlaceholders) {
    app::FillClassSizePenaltyTables(*report, gp);
    const QString stars = "*******";
    EXPECT_EQ(fill("lblKinderFull"), "");
    EXPECT_EQ(
        fill("lblKinderFullTotal"),
        lineOf(59, {{nbsp(2) + "Total", 7}, {"****", 20}, {"****", 35}, {stars, 47}, {stars, 59}}));
    EXPECT_EQ(
        fill("lblGradeFullTotal"),
        lineOf(59,
               {{nbsp(2) + "Total", 7}, {"******", 20}, {"******", 35}, {stars, 47}, {stars, 59}}));
    EXPECT_EQ(
        fill("lblKinderLessTotal"),
        lineOf(68,
               {{nbsp(2) + "Total", 7}, {"******", 18}, {stars, 43}, {stars, 55}, {stars, 68}}));
    EXPECT_TRUE(fill("lblGradeLessTotal").startsWith(nbsp(2) + "Total    " + stars));
    EXPECT_EQ(fill("lblGrade48comp"), "\r\n0\r\n0.0\r\n0.0\r\n\r\n");
    EXPECT_EQ(fill("lblKinderComp"), "\r\n0\r\n0\r\n0\r\n0\r\n\r\n");
}

// With its separator 10,000 takes six characters, and five # signs stand in its place. The
// products 350,000, 330,000 and 20,000 still fit and are worked out from the real count.
TEST_F(ClassSizePenalty, AFigureTooWideForItsFieldShowsAnOverflowMarker) {
    addClass("K", 0, 35, 10000);
    app::FillClassSizePenaltyTables(*report, gp);
    EXPECT_EQ(fill("lblKinderFull"), lineOf(59, {{nbsp(4) + "35", 6},
                                                 {"#####", 20},
                                                 {"350,000", 35},
                                                 {"330,000", 47},
                                                 {"20,000", 59}}));
}

TEST_F(ClassSizePenalty, HalvesOfTheModifiedExcessRoundBySpan) {
    // (38 - 33) x 1 x 0.5 and (35 - 30) x 1 x 0.5 are both 2.50.
    addClass("K", 1, 38, 1, 0.5);
    addClass("O", 1, 35, 1, 0.5);
    // This class adds 31 - 30 = 1 to the full-period excess and brings the overall average to (35
    // + 31) / 2 = 33, so the composite is 2 + 1 = 3.
    addClass("O", 0, 31, 1);
    app::FillClassSizePenaltyTables(*report, gp);
    // Kindergarten takes 2.5 up to 3, grades 1-3 take it to 2. The 1.5 of the worked lines would
    // not tell the two roundings apart, as both give 2. The spaces in the pattern rule out a
    // longer figure ending in the same digit.
    EXPECT_TRUE(fill("lblKinderLess").endsWith("         3\r\n"))
        << fill("lblKinderLess").toStdString();
    EXPECT_TRUE(fill("lblGradeLess").endsWith("         2\r\n"))
        << fill("lblGradeLess").toStdString();
    // Grades 1-3: an average above 32 brings in the less-than-full excess (2), an overall average
    // above 30 the full-period excess (1).
    EXPECT_TRUE(fill("lblGradeComp").endsWith("\r\n3\r\n\r\n"))
        << fill("lblGradeComp").toStdString();
}

}  // namespace
}  // namespace printtest
