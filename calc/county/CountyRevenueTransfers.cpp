// The county office revenue worksheet (CTYREVLMT), last part: the transfers by district of
// residence (special day classes, county community schools, NPS/LCI), each added to its column as
// a running total rounded to whole units, then the special education adjustment, the small-school
// amount, the other county income and the grand total. The residence passes are rows of a table.

#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "calc/county/CountyConstants.h"
#include "calc/county/CountyRevenue.h"
#include "calc/front/GeneralRoutines.h"
#include "calc/front/Worksheet.h"
#include "vb/Conversion.h"
#include "vb/Rounding.h"

namespace calc::county {

namespace {

using vb::RoundValue;
using vb::Variant;

// One transfer of a residence row: the ADA columns summed, times the rate of the district of
// residence from its funds transfer worksheet and from the cross-county rates.
struct Product {
    const char* target;
    std::vector<const char*> ada;
    const char* fundsTransferRate;
    const char* crossCountyRate;
};

const std::vector<const char*> kSdc = {"SpecialDayClassExtendedYearElementary",
                                       "SpecialDayClassExtendedYearHigh", "SpecialDayClassHigh",
                                       "SpecialDayClassElementary"};
const std::vector<const char*> kCommunity = {"CountyCommunitySchoolsElemantary",
                                             "CountyCommunitySchoolsHigh"};

// The products of each residence pass, in the order they are added.
const std::vector<Product> kOfficeTransfers = {
    {"TransEdCalssRevLt", kSdc, "RevLtPerADA", "ADA"},
    {"TransCtyCommRevLt", kCommunity, "BaseRevLt", "CommSchl"}};
const std::vector<Product> kCharterTransfers = {
    {"TransEdCalssRevLt",
     {"GG1to3ADAE", "GG1to3ADAH", "GG4to6ADAE", "GG4to6ADAH"},
     "RevLtPerADA",
     "ADA"},
    {"TransCtyCommRevLt", {"GKinderADAE", "GKinderADAH"}, "BaseRevLt", "CommSchl"}};
const std::vector<Product> kOfficeNpsLci = {
    {"NPSLCIRevLt",
     {"NonPublicSchoolsLicensedChildrenInstitutionElementary",
      "NonPublicSchoolsLicensedChildrenInstitutionHigh",
      "NonPublicSchoolsLicensedChildrenInstitutionElementaryExtended",
      "NonPublicSchoolsLicensedChildrenInstitutionHighExtended"},
     "RevLtPerADA",
     "ADA"},
    {"NPSLCIRevLt1",
     {"SpEdNpNs56366Elem", "SpEdNpNs56366High", "SpEdExtYr56366Elem", "SpEdExtYr56366High"},
     "RevLtPerADA",
     "ADA1"}};
// The charters' 56366 ADA takes the district's own special education rate, as the office's does.
const std::vector<Product> kCharterNpsLci = {
    {"NPSLCIRevLt",
     {"GG7to8ADAE", "GG7to8ADAH", "GG9to12ADAE", "GG9to12ADAH"},
     "RevLtPerADA",
     "ADA"},
    {"NPSLCIRevLt1",
     {"GG7to8ADAE1", "GG7to8ADAH1", "GG9to12ADAE1", "GG9to12ADAH1"},
     "RevLtPerADA",
     "ADA1"}};

Variant adaOf(ado::Recordset& row, const std::vector<const char*>& columns) {
    Variant sum = DecOf(row, columns.front());
    for (size_t i = 1; i < columns.size(); ++i) sum = sum + DecOf(row, columns[i]);
    return sum;
}

// column := RoundValue(column + ada * rate, 0)
void accumulate(ado::Recordset& rs, const char* column, const Variant& ada, const Variant& rate) {
    Put(rs, column, RoundValue(DecOf(rs, column) + ada * rate, 0));
}

// The rate rows of a district of residence.
struct Rates {
    std::shared_ptr<ado::Recordset> fundsTransfer, crossCounty;
};

Rates ratesOf(WorksheetConnection& db, const RevenueInputs& in, ado::Recordset& residence) {
    const std::string county = KeyText(residence.Value("res_county_id"));
    const std::string district = KeyText(residence.Value("res_school_district_id"));
    Rates rates;
    rates.fundsTransfer =
        db.query("SELECT *  FROM fundstr" + in.periodClause + " and county_id = " + county +
                 " and  school_district_id = " + district + " ORDER BY School_ID");
    rates.crossCounty =
        db.query("SELECT * FROM CrossCtyRevLt" + in.periodClause +
                 " and res_county_id = " + county + " and  res_school_district_id = " + district);
    return rates;
}

void release(WorksheetConnection& db, Rates& rates) {
    db.close(rates.fundsTransfer);
    db.close(rates.crossCounty);
}

// A residence pass: every row's products from its funds transfer rates, then its cross-county
// rates, each where the district has a row.
void residencePass(ado::Recordset& rs, WorksheetConnection& db, const RevenueInputs& in,
                   ado::Recordset& rows, const std::vector<Product>& products) {
    if (rows.IsBOF() && rows.IsEOF()) return;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        Rates rates = ratesOf(db, in, rows);
        if (!rates.fundsTransfer->IsEOF()) {
            for (const Product& p : products)
                accumulate(rs, p.target, adaOf(rows, p.ada),
                           DecOf(*rates.fundsTransfer, p.fundsTransferRate));
        }
        if (!rates.crossCounty->IsEOF()) {
            for (const Product& p : products)
                accumulate(rs, p.target, adaOf(rows, p.ada),
                           DecOf(*rates.crossCounty, p.crossCountyRate));
        }
        release(db, rates);
    }
}

// The Annual pass over the office's P-2 residence rows: in county, the P-2 regular special day
// class ADA with the Annual extended-year ADA of the same district.
void annualOfficePass(ado::Recordset& rs, WorksheetConnection& db, const RevenueInputs& in) {
    ado::Recordset& rows = *in.residenceP2;
    ado::Recordset& annual = *in.residence;
    if (rows.IsBOF() && rows.IsEOF()) return;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        annual.setFilter(
            Variant("res_school_district_id=" + KeyText(rows.Value("res_school_district_id"))));
        Rates rates = ratesOf(db, in, rows);
        if (!rates.fundsTransfer->IsEOF()) {
            const Variant sdc = Put(rs, "CountyFundsTransferSdcAda",
                                    DecOf(annual, "SpecialDayClassExtendedYearElementary") +
                                        DecOf(annual, "SpecialDayClassExtendedYearHigh") +
                                        DecOf(rows, "SpecialDayClassHigh") +
                                        DecOf(rows, "SpecialDayClassElementary"));
            accumulate(rs, "TransEdCalssRevLt", sdc, DecOf(*rates.fundsTransfer, "RevLtPerADA"));
            const Variant community = Put(rs, "CountyFundsTransferCcsAda", adaOf(rows, kCommunity));
            accumulate(rs, "TransCtyCommRevLt", community,
                       DecOf(*rates.fundsTransfer, "BaseRevLt"));
        }
        if (!rates.crossCounty->IsEOF()) {
            for (const Product& p : kOfficeTransfers)
                accumulate(rs, p.target, adaOf(rows, p.ada),
                           DecOf(*rates.crossCounty, p.crossCountyRate));
        }
        release(db, rates);
        annual.setFilter(Variant(""));
    }
}

// The small-school amount at the Annual period: for a district of residence whose community
// school ADA, with the office's community pupils, is at most 20, the county's juvenile court
// revenue above the district's base revenue limit per ADA. The last residence row decides.
Variant smallSchoolAmount(WorksheetConnection& db, const RevenueInputs& in) {
    ado::Recordset& attCoe = *in.attCoe;
    Variant pupils = Zero();
    if (!attCoe.IsEOF())
        pupils = DecOf(attCoe, "CommunitySchoolsPupilsElementary1") +
                 DecOf(attCoe, "CommunitySchoolsPupilsHigh1") +
                 DecOf(attCoe, "CommunitySchoolsPupilsElementary2") +
                 DecOf(attCoe, "CommunitySchoolsPupilsHigh2");
    ado::Recordset& rows = *in.residence;
    Variant amount = Zero();
    if (rows.IsBOF() && rows.IsEOF()) return amount;
    for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext()) {
        const Variant community = adaOf(rows, kCommunity);
        amount = Zero();
        if (!holds(Variant::Le(community + pupils, Variant::Long(kSmallSchoolAda)))) continue;
        const std::string county = KeyText(rows.Value("res_county_id"));
        auto district = db.query(
            "SELECT BaseRevLt  FROM DistRevLt" + in.periodClause + " and county_id = " + county +
            " and  school_district_id = " + KeyText(rows.Value("res_school_district_id")) +
            " ORDER BY School_ID");
        auto juvenile =
            db.query("SELECT JuvResult  FROM CtySpClass" + in.periodClause +
                     " and county_id = " + county + " ORDER BY School_District_ID, School_ID");
        if (!district->IsEOF() && !juvenile->IsEOF())
            amount = (DecOf(*juvenile, "JuvResult") - DecOf(*district, "BaseRevLt")) * community;
        db.close(district);
        db.close(juvenile);
    }
    return amount;
}

}  // namespace

void CalculateTransfers(ado::Recordset& rs, WorksheetConnection& db, const RevenueInputs& in) {
    const bool annual = vb::CLng(rs.Value("PERIOD_ID")) == 3;
    // Special day classes and community schools: passes 1 and 2 at the Annual period on P-2 rows,
    // else passes 3 and 4 on the period's rows.
    if (annual) {
        annualOfficePass(rs, db, in);
        residencePass(rs, db, in, *in.chartersP2, kCharterTransfers);
    } else {
        residencePass(rs, db, in, *in.residence, kOfficeTransfers);
        residencePass(rs, db, in, *in.charters, kCharterTransfers);
    }
    // NPS/LCI in every period.
    residencePass(rs, db, in, *in.residence, kOfficeNpsLci);
    residencePass(rs, db, in, *in.charters, kCharterNpsLci);

    const Variant factor =
        Put(rs, "AdjFactorCtyRevLt", DecOf(*in.preload, "SpEdAdjFactorCtyRevLt"));
    const Variant specialEd =
        Put(rs, "AdjFactortimesSpedClass", factor * DecOf(rs, "TransEdCalssRevLt"));
    Put(rs, "SmallSchoolPursuant", Zero());
    Variant small;
    if (annual) {
        small = smallSchoolAmount(db, in);
    } else {
        small = DecOf(*in.preload, "SmallSchoolPursuant");
        if (small.isNull()) small = Zero();
    }
    small = Put(rs, "SmallSchoolPursuant", small);
    const Variant adjustment = Put(rs, "AdjAmtCty", DecOf(rs, "TransCtyCommRevLt") + small);
    const Variant other =
        Put(rs, "TotOtheCtyInc",
            DecOf(rs, "Bills") + DecOf(rs, "Payreq") + DecOf(rs, "StateWideBaserevLt") +
                DecOf(rs, "CommSchlAccc") + specialEd + DecOf(rs, "NPSLCIRevLt1") +
                DecOf(rs, "NPSLCIRevLt") + adjustment);

    // The grand total adds the parts that are not negative; both negative leave it unwritten.
    const Variant stateAid = DecOf(rs, "TotStateAid");
    const bool aidNegative = holds(Variant::Lt(stateAid, Zero()));
    const bool aidPositive = holds(Variant::Ge(stateAid, Zero()));
    const bool otherNegative = holds(Variant::Lt(other, Zero()));
    const bool otherPositive = holds(Variant::Ge(other, Zero()));
    if (aidNegative && otherPositive)
        Put(rs, "GrandTotal", other);
    else if (aidPositive && otherNegative)
        Put(rs, "GrandTotal", stateAid);
    else if (aidPositive && otherPositive)
        Put(rs, "GrandTotal", stateAid + other);
}

}  // namespace calc::county
