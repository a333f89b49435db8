/*
 * Turns a district's grade range into a letter string that decides which class size tabs open,
 * checks typed class rows, and reads and replaces the list of excluded schools. Class rows and
 * exclusions share the table BRL_SD_CSP_NEW, where grade 'S' marks an exclusion, so the queries
 * tell them apart by GRADE. Loading splits the eligible schools into two lists; saving deletes the
 * period's 'S' rows and writes the given ids anew. The functions keep no state between calls and
 * take the district and period from the parameter object.
 */
#include "app/screens/class_size/ClassSizeRules.h"

#include "ado/Transaction.h"
#include "app/data/ParamQuery.h"
#include "app/data/RecordKey.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/AppState.h"
#include "vb/Conversion.h"

namespace app {

namespace {

// The position of a letter is its grade, with kindergarten at 0, so a range of grades can be cut
// out by index.
constexpr const char* kPattern = "KLLLMMMMMHHHH";

// The statement must name its count N. No row or a null count reads as 0.
long countOf(const Statement& s) {
    auto rs = paramquery::query(s);
    if (!paramquery::hasRows(rs) || rs->Value("N").isNull()) return 0;
    return vb::CLng(rs->Value("N"));
}

// The district's rows of the period, whatever their school.
RecordKey districtKey(const clsGlobalParam& gp) {
    return RecordKey::of(gp, key::Year | key::Period | key::County | key::District);
}

const char* const kEligible =
    " q.stat_type = 'OPEN' and q.CHARTER_ID = 'N' and (q.DISTRICT_TYPE = 'ELEMENTARY' or "
    "q.DISTRICT_TYPE = 'UNIFIED') and (q.SCHL_TYPE = 'ELEMENTARY' or q.SCHL_TYPE = 'MIDDLE')";

}  // namespace

// Grades outside 0 to 12 are pulled in before the cut: low 2 and high 5 take four letters from
// position 2, "LLMM", while -1 to 3 gives "KLLL".
QString gradeSpanString(int low, int high) {
    const QString pattern = QString::fromLatin1(kPattern);
    if (low < 0) low = 0;
    if (high > 12) high = 12;
    if (low > high) return {};
    return pattern.mid(low, high - low + 1);
}

bool spanOpens(const QString& span, ClassSizeTab tab, std::optional<Grade> grade) {
    switch (tab) {
        case ClassSizeTab::GradesKto3:
            if (!grade) return false;
            // K stands only at position 0 of the pattern, so a span with kindergarten begins with
            // it.
            return *grade == Grade::Kindergarten ? span.startsWith(QLatin1Char('K'))
                                                 : span.contains(QLatin1Char('L'));
        case ClassSizeTab::Grades4to8:
            return span.contains(QLatin1Char('M'));
        case ClassSizeTab::SmallSchools:
            return span.contains(QLatin1Char('K')) || span.contains(QLatin1Char('L')) ||
                   span.contains(QLatin1Char('M'));
    }
    return false;
}

// The first failing test gives the message, zeros before limits. The limits are on the value, so
// 99.5 is already refused as a size. The fraction counts only for a class of less than the full
// period, where 0 and 1 themselves are refused.
QString classRowRefusal(double averageSize, double classes, double fraction, bool lessThanFull) {
    if (averageSize == 0 || classes == 0) return QStringLiteral("Invalid data. Cannot save");
    if (averageSize > 99 || averageSize < -99) {
        return QStringLiteral("Average Class Enrollment Size cannot have more than two digits");
    }
    if (classes > 9999 || classes < -9999) {
        return QStringLiteral("Number of Classes of this Size cannot have more than four digits");
    }
    if (lessThanFull && !(fraction > 0 && fraction < 1)) {
        return QStringLiteral(
            "Fraction of period in session for less than full second period should be greater "
            "than 0 and less than 1");
    }
    return {};
}

// Small districts are answered without a query. Otherwise exactly one class row (grade K, O or F)
// must remain; with two or more, or none, the exclusions are not in question.
bool deleteTakesExcludedSchools(const clsGlobalParam& gp) {
    if (gp.SmallDistrict) return false;
    Statement classes =
        RecordKey::of(gp, key::Record).where("select count(*) as N from BRL_SD_CSP_NEW");
    classes.sql += " and GRADE in ('K', 'O', 'F')";
    if (countOf(classes) != 1) return false;
    Statement excluded = districtKey(gp).where("select count(*) as N from BRL_SD_CSP_NEW");
    excluded.sql += " and GRADE = 'S'";
    return countOf(excluded) > 0;
}

// Seven is a least width: a longer id is shown whole, not cut.
QString SchoolEntry::text() const {
    return QStringLiteral("%1     %2").arg(id, 7, 10, QLatin1Char('0')).arg(name);
}

// The school list is keyed by year, county and district, while the period enters only through the
// sub-select that counts exclusions.
SchoolLists loadSchoolLists(const clsGlobalParam& gp) {
    SchoolLists lists;
    Statement s = RecordKey::of(gp, key::Year | key::County | key::District, "q")
                      .where("select q.SCHOOL_ID, q.SCHOOL_NAME, (select count(*) from "
                             "BRL_SD_CSP_NEW c where c.SCHOOL_ID = q.SCHOOL_ID and "
                             "c.FISCAL_YEAR = ? and c.PERIOD_ID = ? and c.COUNTY_ID = ? and "
                             "c.SCHOOL_DISTRICT_ID = ?) as EXCLUDED from QVN_LEAS q");
    // The marks of the sub-select come first in the text.
    vb::VariantArray values{vb::Variant::Long(gp.ReportYear), vb::Variant::Long(gp.ReportPeriod),
                            vb::Variant::Long(gp.CountyID), vb::Variant::Long(gp.DistrictID)};
    // Values are bound by position, so the sub-select's four must stay ahead of those from the
    // where clause.
    for (const vb::Variant& v : s.values) values.push_back(v);
    s.values = values;
    s.sql += std::string(" and") + kEligible + " order by q.SCHOOL_NAME, q.SCHOOL_ID";
    auto rs = paramquery::query(s);
    if (!paramquery::hasRows(rs)) return lists;
    for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext()) {
        SchoolEntry e{vb::CLng(rs->Value("SCHOOL_ID")),
                      QString::fromStdString(vb::CStr(rs->Value("SCHOOL_NAME")))};
        // Tested before the id, so an excluded school is listed whatever its id; an available one
        // needs an id above 0.
        if (vb::CLng(rs->Value("EXCLUDED")) > 0) {
            lists.excluded.push_back(e);
        } else if (e.id > 0) {
            lists.available.push_back(e);
        }
    }
    return lists;
}

// The opening count takes rows of every grade, so existing exclusions alone are enough to go on.
// The delete runs even for an empty list, which is how the last exclusion is removed.
// bothListsEmpty changes only the result reported, not what is written.
ExcludedSave saveExcludedSchools(const clsGlobalParam& gp, const std::vector<int32_t>& excluded,
                                 bool bothListsEmpty) {
    if (countOf(districtKey(gp).where("select count(*) as N from BRL_SD_CSP_NEW")) == 0 &&
        !gp.SmallDistrict) {
        return ExcludedSave::Refused;
    }
    ado::Transaction tx(adoUtils().Conn());
    Statement del = districtKey(gp).where("delete from BRL_SD_CSP_NEW");
    del.sql += " and GRADE = 'S'";
    paramquery::execute(del);
    for (int32_t id : excluded) {
        paramquery::execute(
            "insert into BRL_SD_CSP_NEW (SCHOOL_DISTRICT_ID, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, "
            "SCHOOL_ID, GRADE, FULL_PERIOD, AVG_CLASS_ENROLL_SIZE, NO_CLASSES_SIZE, "
            "FRACTION_IN_SESSION) values (?, ?, ?, ?, ?, 'S', 0, 0, 0, 0)",
            {vb::Variant::Long(gp.DistrictID), vb::Variant::Long(gp.ReportYear),
             vb::Variant::Long(gp.ReportPeriod), vb::Variant::Long(gp.CountyID),
             vb::Variant::Long(id)});
    }
    tx.commit();
    return bothListsEmpty ? ExcludedSave::NothingToSave : ExcludedSave::Saved;
}

}  // namespace app
