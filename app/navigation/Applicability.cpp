/*
 * Answers whether a form applies to the LEA in the global record, with one function for each group
 * of forms. Their defaults differ: the charter test refuses a code it doesn't know, the district
 * test accepts any code unless the district is all-charter, and the small-school test accepts any
 * code outside report period 3. Database values stay variants through the comparisons, so that a
 * Null carries through and is settled only at the end by isTrue or isFalse.
 */
#include "app/navigation/Applicability.h"

#include <initializer_list>

#include "ado/Recordset.h"
#include "app/data/clsGlobalParam.h"
#include "app/navigation/NavQuery.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace app {

namespace {

using nav::num;
using V = vb::Variant;

V eq(const V& column, int32_t n) {
    return V::Eq(column, V(n));
}

V eq(const V& column, const char* text) {
    return V::Eq(column, V(text));
}

// column = a Or column = b Or ..., in three-valued logic.
template <typename T>
V anyOf(const V& column, std::initializer_list<T> values) {
    // False is the neutral start for Or. For the values 1 and 5, a column of 5 gives True and one
    // of 2 gives False, while a Null column leaves the result Null.
    V result(false);
    for (const T& v : values) result = V::Or(result, eq(column, v));
    return result;
}

bool isTrue(const V& v) {
    // Null is neither true nor false, so isTrue and isFalse are not each other's opposite: both
    // return false for it. Testing for Null first also keeps it away from CBool.
    return !v.isNull() && vb::CBool(v);
}

bool isFalse(const V& v) {
    return !v.isNull() && !vb::CBool(v);
}

// (CT = 2 And CFT = "N") Or (CT = 2 And CFT = "X") Or ... for the types 2, 3, 4 and 6.
V directFundingPairs(const V& ct, const V& cft) {
    // Type 3 with "N" gives True and type 3 with "L" gives False. With a Null funding type, type 3
    // gives Null, but type 1 still gives False, because False And Null is False.
    V result(false);
    for (int32_t type : {2, 3, 4, 6}) {
        for (const char* funding : {"N", "X"}) {
            result = V::Or(result, V::And(eq(ct, type), eq(cft, funding)));
        }
    }
    return result;
}

}  // namespace

bool IsCharterFormApplicable(const std::string& formCode, const clsGlobalParam& g) {
    const std::string code = vb::UCase(formCode);
    Statement s{
        " select school_id,CHARTER_TYPE,CS_BA_CHARTER_FILL_BY_DIST , CharterFundingType from "
        "qvn_leas  where lea_type = 4 and charter_id = 'Y'",
        {}};
    RecordKey::of(g, key::Year | key::Lea).appendAnd(s).append(" and stat_type = 'OPEN' ");
    ado::RecordsetPtr rs = nav::readReported(s);
    // Without an open charter row for this year and LEA no charter form applies. With several
    // rows, the first one decides.
    if (!nav::hasRows(rs)) return false;
    rs->MoveFirst();
    const V fill = rs->Value("CS_BA_CHARTER_FILL_BY_DIST");
    const V ct = rs->Value("CHARTER_TYPE");
    const V cft = rs->Value("CharterFundingType");
    const V fillZero = eq(fill, 0);

    // A form applies when this condition is True and the exclusion below is False; a Null in
    // either one refuses it. A code missing from the chain keeps False here and is refused.
    V first(false);
    if (code == "EDS_CS") {
        first = V::And(fillZero, anyOf(ct, {1, 2, 3, 4, 5, 6, 7}));
    } else if (code == "CS_BA") {
        // CS_BA also takes a fill value of -1, where the other forms demand 0.
        first = V::And(V::Or(fillZero, eq(fill, -1)), anyOf(ct, {2, 3, 4, 6}));
    } else if (code == "ATT_CS_RL") {
        first = V::And(fillZero, anyOf(ct, {2, 3, 4, 6}));
    } else if (code == "ATT_CS_BG_U") {
        const std::string& type = g.DistrictType;
        // For any other district type the condition keeps its False, and the form is refused.
        if (type == "UNIFIED" || type == "HIGH" || type == "ELEMENTARY") {
            first = V::And(fillZero, anyOf(ct, {2, 3, 4, 6}));
        }
    } else if (code == "ATTCOECHCCSE" || code == "SCICS") {
        first = V::And(fillZero, anyOf(ct, {1, 5}));
    } else if (code == "ATTCSBGCOE") {
        first = V::And(fillZero, anyOf(ct, {1, 5, 7}));
    }
    if (!isTrue(first)) return false;

    V exclusion(false);
    if (code == "EDS_CS") {
        // Example for EDS_CS: type 2 passes the first condition, then "N" excludes it and "D" lets
        // it through. A Null funding type refuses type 2 but not type 5, which is in none of the
        // pairs.
        exclusion = directFundingPairs(ct, cft);
    } else if (code == "CS_BA" || code == "ATT_CS_BG_U") {
        exclusion = V::Or(anyOf(ct, {1, 7}), directFundingPairs(ct, cft));
    } else if (code == "ATT_CS_RL") {
        V limited(false);
        for (const char* funding : {"L", "D", "X"}) {
            limited = V::Or(limited, V::And(eq(ct, 6), eq(cft, funding)));
        }
        // The first condition let types 2, 3, 4 and 6 through; this leaves only type 6 with a
        // funding type other than L, D or X. Type 6 with "N" applies, and with a Null funding type
        // it does not.
        exclusion = V::Or(anyOf(ct, {1, 7, 2, 3, 4}), limited);
    } else if (code == "ATTCOECHCCSE" || code == "SCICS") {
        exclusion = anyOf(ct, {2, 3, 4, 6, 7});
    } else if (code == "ATTCSBGCOE") {
        exclusion = anyOf(ct, {2, 3, 4, 6});
    }
    // Asking for False, not merely for "not True", is what makes a Null exclusion refuse the form.
    return isFalse(exclusion);
}

bool IsDistrictAttendanceFormApplicable(const std::string& formCode, const clsGlobalParam& g) {
    // The list below matters only for an all-charter district, where these screens alone remain.
    if (!g.AllCharterDistrict) return true;
    static const char* const kDistrictScreens[] = {
        "ATT_SD",           "ATT_SD_BS",       "ATT_SD_SUPP",
        "BRL_SD_CSP_NEW",   "BRL_SD_NSES_ADA", "BRL_SD_NSHS_ADA",
        "BRL_SD_NSCHS_ADA", "SE_SDCOE_ROCPH",  "GATE",
        "HIGHRISKYOUTH",    "ROCPSCHOOL"};
    const std::string code = vb::UCase(formCode);
    for (const char* screen : kDistrictScreens) {
        if (code == screen) return true;
    }
    return false;
}

bool IsSmallSchoolFormApplicable(const std::string& formCode, const clsGlobalParam& g) {
    // The two queries are made for report period 3 only; in other periods each form applies.
    if (g.ReportPeriod != 3) return true;
    const RecordKey district = RecordKey::of(g, key::Year | key::County | key::District);
    Statement migrantRows{" select * from qvn_leas  where lea_type = 3", {}};
    district.appendAnd(migrantRows).append(" and stat_type = 'OPEN' and MigrantPopulation = -1 ");
    ado::RecordsetPtr migrant = nav::readReported(migrantRows);
    const bool migrantFound = nav::hasRows(migrant);

    bool extendedYear = false;
    ado::RecordsetPtr att = nav::readReported(
        RecordKey(district).period(g.ReportPeriod).where(" select * from att_sd"));
    if (nav::hasRows(att)) {
        att->MoveFirst();
        auto sumIsNotZero = [&](const char* a, const char* b) {
            const V sum = att->Value(a) + att->Value(b);
            // Hours of 0 and 0 give false, 1.5 and 0 give true. A Null comparison isn't True, so
            // it counts as not zero.
            return !isTrue(eq(sum, 0));
        };
        if (formCode == "BRL_SD_NSES_ADA") {
            extendedYear = sumIsNotZero("elem_ext_year_sp_edu_day_class", "ExtSpEdSnf56836Elem");
        } else if (formCode == "BRL_SD_NSHS_ADA") {
            extendedYear = sumIsNotZero("high_ext_year_sp_edu_day_class", "ExtSpEdSnf56836High");
        }
    }
    // Either reason is enough: an open school row marked for migrant population, or an
    // extended-year sum in the columns that belong to this form.
    return migrantFound || extendedYear;
}

}  // namespace app
