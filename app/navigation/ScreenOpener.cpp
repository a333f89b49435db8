/*
 * Decides from a table of form codes whether an entry screen applies to the current LEA, and fills
 * the shared parameter record for it. findScreenRule gives the row of a code and screenApplies
 * runs its checks through runCheck; these look at the record or the LEA row, or query qvn_leas.
 * takeScreenRow has to come before screenApplies, because it resets the grade span that the checks
 * write. readDistrictFlags has to come before the ROCPSCHOOL row is tested, because that check
 * uses RocpType and SmallRocp.
 */
#include "app/navigation/ScreenOpener.h"

#include "ado/Recordset.h"
#include "app/data/clsGlobalParam.h"
#include "app/navigation/Applicability.h"
#include "app/navigation/LeaRow.h"
#include "app/navigation/NavQuery.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace app {

namespace {

using nav::num;
using C = OpenCheck;

// Exact and case-sensitive: "UNIF" is found, "Unif" is not.
bool typeIn(const std::string& type, std::initializer_list<const char*> types) {
    for (const char* t : types) {
        if (type == t) return true;
    }
    return false;
}

// A directory query of the opener in the record's year, by district id alone unless `columns`
// names more of the LEA; true when it has a row.
bool districtRowFound(const clsGlobalParam& g, const std::string& condition,
                      unsigned columns = key::District) {
    // where() has already written the key's conditions, so the added condition must begin with "
    // and".
    ado::RecordsetPtr rs = nav::openShared(
        RecordKey::of(g, key::Year | columns).where("Select * from qvn_leas").append(condition));
    return rs->RecordCount() > 0;
}

// The flag is a column name set straight into the SQL text, so it must be a constant of the
// program, never input.
bool countyOfficeFlagFound(const clsGlobalParam& g, const char* flag) {
    ado::RecordsetPtr rs = nav::readReported(
        RecordKey::of(g, key::Year | key::County)
            .where("Select * from qvn_leas")
            .append(std::string(" and  stat_type = 'OPEN'  and lea_type= 2  and ") + flag +
                    " = -1"));
    // readReported can hand back an unopened recordset, so hasRows is asked here rather than
    // RecordCount alone.
    return nav::hasRows(rs);
}

// GradeEditLow / GradeEditHigh (and SmallDistrict) from the district row, when it is found.
void readGradeSpan(clsGlobalParam& g, bool smallDistrict) {
    ado::RecordsetPtr rs =
        nav::openShared(RecordKey::of(g, key::Year | key::District)
                            .where("Select * from qvn_leas")
                            .append(" and   lea_type = 3 and stat_type = 'OPEN' ORDER BY "
                                    "COUNTY_ID, SCHOOL_ID"));
    // Without a district row the record keeps the span it had, 0 to 12 after takeScreenRow.
    if (rs->IsEOF()) return;
    const vb::Variant low = rs->Value("lowest_grade");
    const vb::Variant high = rs->Value("highest_grade");
    // Null leaves the span open on that side: lowest 0, highest 12.
    g.GradeEditLow = low.isNull() ? int16_t{0} : vb::CInt(low);
    g.GradeEditHigh = high.isNull() ? int16_t{12} : vb::CInt(high);
    if (smallDistrict) {
        const vb::Variant small = rs->Value("SMALL_DISTRICT");
        g.SmallDistrict = !small.isNull() && vb::CBool(small);
    }
}

bool runCheck(OpenCheck check, const std::string& code, clsGlobalParam& g, const LeaRow& lea) {
    switch (check) {
        case C::DistrictRule:
            return IsDistrictAttendanceFormApplicable(code, g);
        case C::CharterRule:
            return IsCharterFormApplicable(code, g);
        case C::SmallSchoolRule:
            return IsSmallSchoolFormApplicable(code, g);
        case C::ElementaryType:
            return typeIn(g.DistrictType, {"ELEM", "ELEMENTARY", "UNIFIED", "UNIF"});
        case C::HighType:
            return typeIn(g.DistrictType, {"HIGH", "UNIFIED", "UNIF"});
        case C::AnyDistrictType:
            return typeIn(g.DistrictType, {"HIGH", "UNIFIED", "UNIF", "ELEM", "ELEMENTARY"});
        case C::GradeSpan:
            readGradeSpan(g, false);
            return true;
        case C::GradeSpanCsp:
            readGradeSpan(g, true);
            // A lowest grade of 8 passes and 9 fails; when no row was found, the 0 left by
            // takeScreenRow passes too.
            return g.GradeEditLow <= 8;
        case C::BasicAidChoice:
            return districtRowFound(
                g, " and  lea_type = 3 and stat_type = 'OPEN' AND is_basic_aid_CHOICE = -1");
        case C::SupplementalException:
            return districtRowFound(
                g, " and  lea_type = 3 and stat_type = 'OPEN' AND EXCEPTION_ATT_SUPP = -1 ");
        case C::NonElementary:
            // The brackets around the two types keep the "or" from letting in rows outside the
            // year and district.
            return districtRowFound(g,
                                    " and  stat_type = 'OPEN' AND DISTRICT_TYPE <> 'ELEMENTARY' "
                                    "and (lea_type= 2 or lea_type=3)");
        case C::HighRiskYouth:
            return districtRowFound(
                g,
                " and  stat_type = 'OPEN' AND HighRiskYouth = -1 and (lea_type= 2 or lea_type=3)");
        case C::RocpSchool:
            // Group 2 takes every type but 3 and group 3 takes types 2 and 3, so a small ROC/P of
            // type 2 passes for both.
            if (g.UserGroup == 2) return g.RocpType != 3 && g.SmallRocp;
            if (g.UserGroup == 3) return (g.RocpType == 2 || g.RocpType == 3) && g.SmallRocp;
            return false;
        case C::SpecialEducationTax:
            return countyOfficeFlagFound(g, "selpaTax");
        case C::CountyOfficeLogon:
            return g.LogonUserGroup == 2;
        case C::SelpaAda:
            return countyOfficeFlagFound(g, "selpaada");
        case C::InfantRegion:
            // text() gives "" for Null, so two Null fields compare as equal.
            return lea.text("SELPA_AU_REGION") == lea.text("SELPA_ID");
        case C::InfantProgram:
            return districtRowFound(
                g, " and lea_type = 5 and InfantProgram = -1 and stat_type = 'OPEN'", key::Lea);
    }
    return false;
}

}  // namespace

const std::vector<ScreenRule>& screenRules() {
    // DistrictRule stands before GradeSpan and GradeSpanCsp, so a form it refuses leaves the grade
    // span untouched. A code has to be unique, as findScreenRule stops at the first match.
    static const std::vector<ScreenRule> rules = {
        {"BRL_SD_CSP_NEW", {C::DistrictRule, C::GradeSpanCsp}, "frmBRL_SD_CSP_NEW"},
        {"BRL_SD_NSES_ADA",
         {C::DistrictRule, C::ElementaryType, C::SmallSchoolRule},
         "frmBRL_SD_NSES_ADA"},
        {"BRL_SD_NSHS_ADA",
         {C::DistrictRule, C::HighType, C::SmallSchoolRule},
         "frmBRL_SD_NSHS_ADA"},
        {"BRL_SD_NSCHS_ADA", {C::DistrictRule, C::HighType}, "frmBRL_SD_NSCHS_ADA"},
        {"SMALL SCHOOL FUNDING MODEL",
         {C::DistrictRule, C::AnyDistrictType},
         "frmFEFHFundingModel"},
        {"ATT_SD", {C::DistrictRule, C::GradeSpan}, "frmATT_SD"},
        {"ATT_SD_BS", {C::DistrictRule, C::BasicAidChoice}, "frmATT_SD_BS"},
        {"ATT_SD_SUPP", {C::DistrictRule, C::SupplementalException}, "frmATT_SD_SUPP"},
        {"SE_SDCOE_ROCPH", {C::DistrictRule, C::NonElementary}, "frmSE_SDCOE_ROCPH"},
        {"GATE", {C::DistrictRule}, "frmGate"},
        {"MIGRANTCERT", {}, nullptr},
        {"HIGHRISKYOUTH", {C::DistrictRule, C::HighRiskYouth}, "frmHighRiskYouth"},
        {"ROCPSCHOOL", {C::DistrictRule, C::RocpSchool}, "frmRocpSchool"},
        {"EDS_CS", {C::CharterRule}, "frmEDS_CS"},
        {"ATT_CS_BG_U", {C::CharterRule}, "frmATT_CS_BG_U"},
        {"ATT_CS_RL", {C::CharterRule}, "frmATT_CS_RL"},
        {"CS_BA", {C::CharterRule}, "frmCS_BA"},
        {"ATTCSBGCOE", {C::CharterRule}, "frmAttCsBgCoe"},
        {"SCICS", {C::CharterRule}, "frmSciCs"},
        {"ATTCOECHCCSE", {C::CharterRule}, "frmAttCoeCHCcSe"},
        {"ATTCOE", {}, nullptr},
        {"ATTCOECCSE", {}, "frmAttCoeCcSe"},
        {"ROCPLOCAL", {}, nullptr},
        {"COUNTYREVENUELIMITFORMO", {}, nullptr},
        {"ROCPSCHOOLREVLOCAL", {}, nullptr},
        {"CROSSCTYREVLT", {}, nullptr},
        {"DISTRICTLIMITK12", {}, nullptr},
        {"COUNTYMODEL", {}, nullptr},
        {"TAX", {}, nullptr},
        {"TAXMISC", {}, nullptr},
        {"SPEDTAXALLOC", {C::SpecialEducationTax}, nullptr},
        {"SELPAADAALLOC", {C::CountyOfficeLogon, C::SelpaAda}, nullptr},
        {"SECOSTPOOL", {}, "frmSeCostPool"},
        {"INFANTFUNDING", {C::InfantRegion, C::InfantProgram}, "frmInfantFunding"},
    };
    return rules;
}

const ScreenRule* findScreenRule(const std::string& code) {
    for (const ScreenRule& rule : screenRules()) {
        if (code == rule.code) return &rule;
    }
    return nullptr;
}

bool screenApplies(const ScreenRule& rule, clsGlobalParam& g, const LeaRow& lea) {
    for (OpenCheck check : rule.checks) {
        // Checks after a failed one don't run, and neither do their writes to g. With an empty
        // list the loop is skipped and the screen applies.
        if (!runCheck(check, rule.code, g, lea)) return false;
    }
    return true;
}

// Reads the row at its current position, so the caller must have it on a record. The resets stand
// before the reads, so a field that throws midway leaves the counts at zero and not at the last
// screen's.
void takeScreenRow(clsGlobalParam& g, const ado::Recordset& row) {
    // Nothing of the screen opened before survives into this one.
    g.NumRecord = 0;
    g.NumError = 0;
    g.NumWarning = 0;
    g.LastModifiedDate = vb::Date{};
    g.EditCheckDate = vb::Date{};
    g.CertKey = 0;
    g.GradeEditLow = 0;
    g.GradeEditHigh = 12;
    g.SmallDistrict = false;
    // The three readers replace a Null before converting, so no conversion is handed one.
    auto text = [&](const char* field) {
        const vb::Variant v = row.Value(field);
        return v.isNull() ? std::string() : vb::CStr(v);
    };
    auto count = [&](const char* field) {
        const vb::Variant v = row.Value(field);
        return v.isNull() ? int16_t{0} : vb::CInt(v);
    };
    auto date = [&](const char* field) {
        const vb::Variant v = row.Value(field);
        return v.isNull() ? vb::Date{} : vb::CDate(v);
    };
    g.formname = text("FORM_NAME");
    g.FormDisplayTitle = text("FORM_TITLE1");
    g.FormDisplayName = text("FORM_DISPLAY_NAME");
    const vb::Variant formNo = row.Value("FORM_NO");
    g.FormNo = formNo.isNull() ? 0 : vb::CLng(formNo);
    g.LastModifiedDate = date("LAST_MODIFIED_DATE");
    g.EditCheckDate = date("LAST_EDIT_CHECK_DATE");
    g.NumError = count("NUM_ERROR");
    g.NumRecord = count("NUM_RECORD");
    g.NumWarning = count("NUM_WARNING");
    // The number is shown in hexadecimal, so it goes through certificateKey and not CLng: "10"
    // means 16.
    g.CertKey = certificateKey(row.Value("CERTIFICATE_NUMBER"));
}

int32_t certificateKey(const vb::Variant& shown) {
    if (shown.isNull() || shown.isEmpty()) return 0;
    const std::string digits = vb::Trim(vb::CStr(shown));
    // Nine digits can need more than 32 bits, so they give 0 instead of a cut-off value.
    if (digits.empty() || digits.size() > 8) return 0;
    uint32_t value = 0;
    for (char c : digits) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            return 0;
        }
        // "1F" runs 0, 1, then 1 * 16 + 15 = 31. The sum is unsigned, since eight digits can pass
        // the largest int32_t.
        value = value * 16 + static_cast<uint32_t>(d);
    }
    // From "80000000" up the result is negative: "FFFFFFFE" gives -2.
    return static_cast<int32_t>(value);
}

void readDistrictFlags(clsGlobalParam& g) {
    // Cleared before the query, so a district without a row does not keep the flags of the one
    // before.
    g.AllCharterDistrict = false;
    g.RocpId = 0;
    g.RocpType = 0;
    g.SmallRocp = false;
    g.AttCoeBlockRocp = false;
    // Rows of both types can match, but only the first is read; the sort decides which one that
    // is.
    ado::RecordsetPtr rs = nav::openShared(
        RecordKey::of(g, key::Year | key::District)
            .where("Select * from qvn_leas")
            .append(" and   (lea_type =2 or lea_type = 3) and stat_type = 'OPEN' ORDER BY "
                    "COUNTY_ID, SCHOOL_ID, LEA_TYPE"));
    if (rs->IsEOF()) return;
    // Null reads as 0, which makes all three flags below false.
    auto number = [&](const char* field) {
        const vb::Variant v = rs->Value(field);
        return v.isNull() ? 0 : vb::CLng(v);
    };
    // The flag columns are not tested alike: this one counts at -1, Rocp_Small at 1 and
    // ExceptionAttCoe at anything but 0, so one shared test would change their meaning.
    g.AllCharterDistrict = number("AllCharterDistrict") == -1;
    g.RocpId = number("Rocp");
    g.RocpType = number("Rocp_Type");
    g.SmallRocp = number("Rocp_Small") == 1;
    g.AttCoeBlockRocp = number("ExceptionAttCoe") != 0;
}

}  // namespace app
