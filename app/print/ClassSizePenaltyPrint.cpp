// The class size penalty report: the district's kindergarten, grades 1-3 and grades 4-8 class
// figures as plain text in fixed character columns, one text per label of "Section3". The report
// sets these labels in a fixed-pitch font under numbered column headings, so every line is built
// to exact character positions.

#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/print/EntryPrint.h"
#include "app/print/modMain.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Rounding.h"
#include "vb/Strings.h"

namespace app {
namespace {

// Reads one district's class size rows, works out class, pupil and excess figures for kindergarten
// and grades 1-3, adds a pupil-teacher ratio for grades 4-8, and writes each block as ready-padded
// text into a report label. Control enters at FillClassSizePenaltyTables, which runs a fresh
// ClassSizeTables once. Each grade span carries its settings and running totals in a Span: the
// line and total steps fill those totals, and the summary step reads them last. The steps
// therefore depend on their order, and a text already formatted for print is often the input of a
// later sum.
const std::string kCrLf = "\r\n";
const std::string kNbsp = "\xC2\xA0";  // a no-break space: the averages keep their place
// Stands where a figure does not apply or its sum is Null. It is seven characters long, the same
// as the line fields it replaces, so the columns after it stay put.
const std::string kStars = "*******";

std::string spaces(size_t n) {
    return std::string(n, ' ');
}

// Each no-break space is two bytes in UTF-8, so the result must not go through field(), which
// measures bytes and would pad it short.
std::string nbsp(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += kNbsp;
    return s;
}

// A text right-aligned in a field of `width` characters. A figure too wide for its field shows
// a row of "#" so that it is never taken for an empty field.
std::string field(const std::string& text, size_t width) {
    // With a width of 5, "12" gets three leading spaces, while "12,345" has six characters and
    // comes out as "#####".
    if (text.empty()) return spaces(width);
    if (text.size() > width) return std::string(width, '#');
    return spaces(width - text.size()) + text;
}

// The averages of columns (1) and (6): a one- or two-digit average fills 6 characters; a longer
// one is printed whole.
std::string average(const std::string& shown) {
    // "31" gets four leading blanks and "8" gets five, six characters either way. Anything longer
    // also gets five, which moves the rest of its line to the right.
    return nbsp(shown.size() == 2 ? 4 : 5) + shown;
}

std::string fmt(double v, const char* format) {
    return vb::Format(vb::Variant(v), format);
}

std::string fmt(const vb::Variant& v, const char* format) {
    return vb::Format(v, format);
}

// Null counts as zero for arithmetic. Callers that print something else for Null have to test the
// variant before calling this.
double num(const vb::Variant& v) {
    return v.isNull() ? 0.0 : vb::CDbl(v);
}

// A field the select list names twice comes qualified by its table: the first of the names the
// recordset has.
vb::Variant either(const ado::Recordset& rs, const char* plain, const char* qualified) {
    // Names are compared without regard to case, and the qualified name is read only when no field
    // carries the first one.
    for (long i = 0; i < rs.fieldCount(); ++i) {
        const std::string name = rs.Fields().Item(int(i)).Name();
        if (vb::UCase(name) == vb::UCase(plain)) return rs.fieldValue(int(i));
    }
    return rs.Value(qualified);
}

// A text this step showed, read back as a number (grouping commas ignored).
double readBack(const std::string& shown) {
    // Lets later sums and tests work on the rounded figure the reader sees instead of the stored
    // one; text that is not numeric gives 0.
    return vb::IsNumeric(vb::Variant(shown)) ? vb::CDbl(vb::Variant(shown)) : 0.0;
}

// The settings and running totals of one grade span. The upper members are fixed at construction;
// those from fullClasses on start at zero or empty and are filled as the steps run, so a Span
// serves one pass only. For whole-number averages, "below threshold" and the totals' "above limit"
// split the classes at the same point: with limit 33 and threshold 34, 33 is short form and 34 has
// an excess.
struct Span {
    const char* grade;     // 'K' kindergarten, 'O' grades 1-3
    int limit;             // the class size limit
    int threshold;         // a class line below this average is the short form
    const char* fullNull;  // full-period total: Null classes or pupils
    const char* lessNull;  // less-than-full total: Null classes
    bool kindergarten;
    const char* fullLabel;
    const char* fullTotalLabel;
    const char* lessLabel;
    const char* lessTotalLabel;
    const char* summaryLabel;

    double fullClasses = 0;
    double fullPupils = 0;
    double lessClasses = 0;
    // Added up line by line from the rounded figures, unlike fullPupils, which comes from a
    // database sum.
    double lessPupils = 0;
    long modified = 0;  // the whole numbers printed in column (11)
    // The two texts are kept as printed, stars included, for the summary to pass on.
    std::string fullExcessText = {};
    std::string lessModifiedText = {};
};

// Holds references to the report and the parameters, so both must outlive it.
class ClassSizeTables {
  public:
    ClassSizeTables(report::DataReport& report, const clsGlobalParam& gp)
        : report_(report), key_(RecordKey::of(gp, key::Record)), gp_(gp) {}

    // The order matters: lessThanFullLines must run before lessThanFullTotal, which prints the sum
    // the lines collected, and both totals must run before summary. A second call on the same
    // object would add the less-than-full pupils and modified excess again.
    void fill() {
        excludedSchools();
        fullPeriodLines(kinder_);
        fullPeriodTotal(kinder_);
        lessThanFullLines(kinder_);
        // The two flags concern grades 1-3 only; they start false here, before the lines that may
        // set them.
        includeFull_ = includeLess_ = false;
        fullPeriodLines(grades_);
        fullPeriodTotal(grades_);
        lessThanFullLines(grades_);
        lessThanFullTotal(kinder_);
        lessThanFullTotal(grades_);
        grades4to8();
        summary(kinder_);
        summary(grades_);
    }

  private:
    // The select list comes without its FROM, and the tail must begin with " and" because it
    // follows the key conditions.
    ado::RecordsetPtr query(const std::string& select, const std::string& tail) {
        return OpenRows(key_.where(select + " from brl_sd_csp_new").append(tail));
    }

    std::string span(const Span& s) const { return std::string("'") + s.grade + "'"; }

    void excludedSchools() {
        // The district's own schools other than the district row, with their directory rows.
        Statement s = RecordKey::of(gp_, key::Year | key::Period | key::County | key::District,
                                    "BRL_SD_CSP_NEW")
                          .where(
                              "SELECT QVN_LEAS.SCHOOL_id,QVN_LEAS.SCHOOL_NAME, * FROM "
                              "BRL_SD_CSP_NEW  INNER JOIN QVN_LEAS ON brl_sd_csp_new.SCHOOL_ID "
                              "= QVN_LEAS.SCHOOL_ID");
        s.append(" and BRL_SD_CSP_NEW.school_id <> 0");
        // The join matches on school id alone, so the directory needs its own year, county and
        // district conditions; without them, a school's directory rows from other years could be
        // listed too.
        RecordKey::of(gp_, key::Year | key::County | key::District, "qvn_leas").appendAnd(s);
        ado::RecordsetPtr rs = OpenRows(s);
        // With no such school the label keeps the text it already has.
        if (rs->RecordCount() == 0) return;
        std::string text =
            "Necessary Small Schools maintained by the district that are excluded from this "
            "report:" +
            kCrLf + kCrLf;
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            const vb::Variant name = either(*rs, "SCHOOL_NAME", "qvn_leas.SCHOOL_NAME");
            // The id is padded to seven digits, so 12345 prints as 0012345.
            text += fmt(either(*rs, "qvn_leas.SCHOOL_id", "SCHOOL_id"), "0000000") + " " +
                    (name.isNull() ? std::string() : vb::CStr(name)) + kCrLf;
        }
        setLabel(report_, "Section3", "lblSmallSchool", text);
    }

    // In this table full_period = 0 marks the full-period rows and 1 the less-than-full ones. For
    // kindergarten, two classes averaging 35 print 70 pupils, 66 allowed by the limit and an
    // excess of 4; an average of 33 prints stars in the last two columns.
    void fullPeriodLines(Span& s) {
        ado::RecordsetPtr rs = query(
            "SELECT AVG_CLASS_ENROLL_SIZE,NO_CLASSES_SIZE,FRACTION_IN_SESSION",
            " and GRADE = " + span(s) + " and full_period = 0 order by AVG_CLASS_ENROLL_SIZE asc");
        if (rs->RecordCount() == 0) return;
        std::string text;
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            const double avg = num(rs->Value("AVG_CLASS_ENROLL_SIZE"));
            const double classes = num(rs->Value("NO_CLASSES_SIZE"));
            const std::string c1 = fmt(avg, "#,##0");
            const std::string c2 = fmt(classes, "#,##0");
            const std::string c3 = fmt(avg * classes, "#,##0");
            const std::string c4 = fmt(s.limit * classes, "#,##0");
            const std::string c5 = fmt(avg * classes - s.limit * classes, "#,##0");
            // Tested on the printed average, so 32.6 shows as 33 and sets the flag. One such line
            // is enough, and summary() uses the flag later.
            if (!s.kindergarten && readBack(c1) > 32) includeFull_ = true;
            const bool shortForm = avg < s.threshold;
            text += average(c1) + spaces(9) + field(c2, 5) + spaces(8) + field(c3, 7) + spaces(5) +
                    (shortForm ? kStars : field(c4, 7)) + spaces(5) +
                    (shortForm ? kStars : field(c5, 7)) + kCrLf;
        }
        setLabel(report_, "Section3", s.fullLabel, text);
    }

    // Classes and pupils are summed over all full-period rows, approved and excess only over
    // classes above the limit. For grades 1-3, three classes of 28 and two of 32 give 5 classes,
    // 148 pupils, 60 approved and an excess of 4.
    void fullPeriodTotal(Span& s) {
        ado::RecordsetPtr sums = query(
            "SELECT sum(NO_CLASSES_SIZE) as classsize,sum(AVG_CLASS_ENROLL_SIZE * "
            "NO_CLASSES_SIZE) as averagetotal",
            " and GRADE = " + span(s) + " and full_period = 0 ");
        const vb::Variant classes = sums->Value("classsize");
        const vb::Variant pupils = sums->Value("averagetotal");
        // A sum over no rows is Null: the number stays 0 for the summary while the printed text
        // becomes stars.
        s.fullClasses = num(classes);
        if (!pupils.isNull()) s.fullPupils = num(pupils);
        const std::string classesText = classes.isNull() ? s.fullNull : fmt(classes, "#,##0");
        const std::string pupilsText = pupils.isNull() ? s.fullNull : fmt(pupils, "#,##0");

        const std::string L = std::to_string(s.limit);
        ado::RecordsetPtr excess = query(
            "SELECT sum(" + L +
                " * NO_CLASSES_SIZE) as approved,sum((AVG_CLASS_ENROLL_SIZE "
                "* NO_CLASSES_SIZE)- (" +
                L + " * NO_CLASSES_SIZE)) as excess",
            " and GRADE = " + span(s) + " and full_period = 0 and AVG_CLASS_ENROLL_SIZE > " + L);
        const vb::Variant approved = excess->Value("approved");
        const vb::Variant over = excess->Value("excess");
        const std::string approvedText = approved.isNull() ? kStars : fmt(approved, "#,##0");
        const std::string excessText = over.isNull() ? kStars : fmt(over, "#,##0");

        setLabel(report_, "Section3", s.fullTotalLabel,
                 nbsp(2) + "Total" + spaces(6) + field(classesText, 7) + spaces(5) +
                     field(pupilsText, 10) + spaces(2) + field(approvedText, 10) + spaces(2) +
                     field(excessText, 10) + kCrLf);
        s.fullExcessText = excessText;
    }

    // Column (11), the modified excess, as printed: a share of a pupil counts as one.
    std::string modifiedExcess(const Span& s, double value) const {
        // Rounding to two decimals comes first, so 0.004 becomes 0.00 and prints "0", while 0.25
        // prints "1". A negative value keeps its sign.
        const std::string shown = fmt(value, "#,##0.00");
        const double v = readBack(shown);
        if (v > 0 && v < 1) return "1";
        if (s.kindergarten) return vb::Format(vb::RoundValue(vb::Variant(v), 1), "#,##0");
        const vb::Variant whole = vb::Variant::Long(vb::CLng(vb::Variant(v)));
        return vb::Format(vb::RoundValue(whole, 0), "#,##0");
    }

    // Prints one line per average and also collects the pupils and modified excess used later. For
    // grades 1-3, two classes averaging 34 in session for 0.50 give an excess of 8 and a modified
    // excess of 4, and add 68 pupils.
    void lessThanFullLines(Span& s) {
        ado::RecordsetPtr rs = query(
            "SELECT AVG_CLASS_ENROLL_SIZE,NO_CLASSES_SIZE,FRACTION_IN_SESSION",
            " and GRADE = " + span(s) + " and full_period = 1 order by AVG_CLASS_ENROLL_SIZE asc");
        if (rs->RecordCount() == 0) return;
        std::string text;
        const std::string L = std::to_string(s.limit);
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
            const double avg = num(rs->Value("AVG_CLASS_ENROLL_SIZE"));
            const double classes = num(rs->Value("NO_CLASSES_SIZE"));
            const double fraction = num(rs->Value("FRACTION_IN_SESSION"));
            const std::string c6 = fmt(avg, "#,##0");
            const std::string c7 = fmt(classes, "#,##0");
            const std::string c9 = fmt((avg - s.limit) * classes, "#,##0");
            const std::string c11 = modifiedExcess(s, (avg - s.limit) * classes * fraction);
            s.lessPupils += readBack(c6) * readBack(c7);
            const long whole = vb::CLng(vb::Variant(readBack(c11)));
            // Only positive amounts count, so a class under the limit does not offset the excess
            // of another.
            if (whole > 0) s.modified += whole;
            if (!s.kindergarten && readBack(c6) > 32) includeLess_ = true;
            // The short form still prints the average and the number of classes; its row has
            // already been counted in the pupils above.
            if (avg < s.threshold) {
                text += average(c6) + spaces(7) + field(c7, 5) + spaces(9) + "**" + spaces(7) +
                        kStars + spaces(5) + kStars + spaces(6) + kStars + kCrLf;
            } else {
                text += average(c6) + spaces(7) + field(c7, 5) + spaces(9) + L + spaces(7) +
                        field(c9, 7) + spaces(8) + fmt(fraction, "0.00") + spaces(3) +
                        field(c11, 10) + kCrLf;
            }
        }
        setLabel(report_, "Section3", s.lessLabel, text);
    }

    // Needs lessThanFullLines to have run for the same span, since the modified total comes from
    // s.modified and not from this query.
    void lessThanFullTotal(Span& s) {
        ado::RecordsetPtr sums =
            query(std::string("SELECT sum(AVG_CLASS_ENROLL_SIZE) as averagetot") +
                      (s.kindergarten ? " ," : ",") + "sum(NO_CLASSES_SIZE) as classsize",
                  " and GRADE = " + span(s) + " and full_period = 1 ");
        const vb::Variant classes = sums->Value("classsize");
        s.lessClasses = num(classes);
        const std::string classesText = classes.isNull() ? s.lessNull : fmt(classes, "#,##0");

        const std::string L = std::to_string(s.limit);
        // Only whether this sum is Null matters: Null means no class is above the limit, and the
        // total then shows stars instead of a number.
        const std::string modifiedSum =
            s.kindergarten ? "sum((( cdbl(AVG_CLASS_ENROLL_SIZE) - 33) * cdbl(NO_CLASSES_SIZE)) * "
                             "cdbl(FRACTION_IN_SESSION))  as Modified"
                           : "sum(((AVG_CLASS_ENROLL_SIZE - 30) * NO_CLASSES_SIZE) * "
                             "FRACTION_IN_SESSION) as Modified";
        ado::RecordsetPtr excess = query(
            "SELECT sum((AVG_CLASS_ENROLL_SIZE - " + L + ") * NO_CLASSES_SIZE) as excess," +
                "sum(FRACTION_IN_SESSION) as fract," + modifiedSum,
            " and GRADE = " + span(s) + " and full_period = 1 and AVG_CLASS_ENROLL_SIZE > " + L);
        const vb::Variant over = excess->Value("excess");
        const vb::Variant fract = excess->Value("fract");
        const std::string excessText = over.isNull() ? kStars : fmt(over, "#,##0");
        const std::string fractText = fract.isNull() ? kStars : fmt(fract, "#,##0.00");
        std::string modifiedText = kStars;
        // The printed total is the sum of the whole numbers printed in column (11).
        if (!excess->Value("Modified").isNull()) {
            const vb::Variant m = vb::Variant::Long(static_cast<int32_t>(s.modified));
            modifiedText = s.kindergarten ? fmt(vb::RoundValue(m, 1), "#,##0") : fmt(m, "#,##0");
        }
        setLabel(report_, "Section3", s.lessTotalLabel,
                 nbsp(2) + "Total" + spaces(4) + field(classesText, 7) + spaces(15) +
                     field(excessText, 10) + spaces(2) + field(fractText, 10) + spaces(3) +
                     field(modifiedText, 10) + kCrLf);
        s.lessModifiedText = modifiedText;
    }

    // In the grade 'F' rows the average column is summed as pupils and the fraction column as
    // teachers. 600 pupils and 20.5 teachers give 29.3; with no teachers the ratio prints as 0.0
    // and the division is skipped.
    void grades4to8() {
        ado::RecordsetPtr sums = query(
            "SELECT sum(AVG_CLASS_ENROLL_SIZE) as PupilEnroll,sum(FRACTION_IN_SESSION) as teachers",
            " and GRADE = 'F' and full_period = 0");
        const double pupils = num(sums->Value("PupilEnroll"));
        const double teachers = num(sums->Value("teachers"));
        const std::string ratio =
            teachers == 0 ? std::string("0.0")
                          : fmt(vb::RoundValue(vb::Variant(pupils / teachers), 1), "0.0");
        setLabel(report_, "Section3", "lblGrade48comp",
                 kCrLf + fmt(pupils, "#,##0") + kCrLf + fmt(teachers, "#,##0.0") + kCrLf + ratio +
                     kCrLf + kCrLf);
    }

    // Joins the full and less-than-full totals of one span. For grades 1-3, 5 classes with 148
    // pupils plus 2 with 68 make 7 classes, 216 pupils and an average of 30.9.
    void summary(const Span& s) {
        const double classes = s.fullClasses + s.lessClasses;
        const double pupils = s.fullPupils + s.lessPupils;
        std::string text = kCrLf + fmt(classes, "#,##0") + kCrLf + fmt(pupils, "#,##0") + kCrLf;
        // A span without classes prints 0 and avoids dividing by zero.
        if (classes == 0) {
            text += "0";
        } else {
            text += fmt(vb::RoundValue(vb::Variant(pupils / classes), 1), "#,##0.0");
        }
        text += kCrLf;
        if (s.kindergarten) {
            const vb::Variant full(s.fullExcessText), less(s.lessModifiedText);
            // Kindergarten passes true for both flags, whatever its averages are.
            text = AppendSelectedSumLine(less, full, true, true, text);
        } else {
            // The test uses the average rounded to one decimal, as printed: 30.04 becomes 30.0 and
            // does not set the flag, 30.9 does. It has to come before the call below, which reads
            // the flag.
            if (classes > 0 && num(vb::RoundValue(vb::Variant(pupils / classes), 1)) > 30)
                includeFull_ = true;
            text = AppendSelectedSumLine(vb::Variant(s.lessModifiedText),
                                         vb::Variant(s.fullExcessText), includeFull_, includeLess_,
                                         text);
        }
        setLabel(report_, "Section3", s.summaryLabel, text + kCrLf);
    }

    report::DataReport& report_;
    const RecordKey key_;
    const clsGlobalParam& gp_;
    Span kinder_{"K",
                 33,
                 34,
                 "****",
                 "******",
                 true,
                 "lblKinderFull",
                 "lblKinderFullTotal",
                 "lblKinderLess",
                 "lblKinderLessTotal",
                 "lblKinderComp"};
    Span grades_{"O",
                 30,
                 31,
                 "******",
                 "*******",
                 false,
                 "lblGradeFull",
                 "lblGradeFullTotal",
                 "lblGradeLess",
                 "lblGradeLessTotal",
                 "lblGradeComp"};
    // Set by the grades 1-3 lines when a printed average is above 32, one flag for each kind of
    // period; the summary can also set includeFull_.
    bool includeFull_ = false;
    bool includeLess_ = false;
};

}  // namespace

// Builds a new object for each call, so the running totals start from zero. The queries and label
// changes are finished when it returns.
void FillClassSizePenaltyTables(report::DataReport& report, const clsGlobalParam& gp) {
    ClassSizeTables(report, gp).fill();
}

}  // namespace app
