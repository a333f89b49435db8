#pragma once
// The pick lists of counties, districts, schools, SELPAs and ROC/Ps over QVN_LEAS (and the tax
// tables) that the add-record dialogs, the contact window and a few entry pages bind their combos
// to. Each list is chosen by the open screen's form number and the LEA of the program-wide
// parameter record (never a window's copy), read on the shared connection and handed to the
// caller, which owns it.
//
// "Unopened" below is a recordset that was never opened: callers take it as a list without rows.
// Values that come from the caller (county ids of bound combos, regions, ROC/P and district ids)
// go into the statements as parameters.

#include <cstdint>
#include <string>

#include "ado/Recordset.h"
#include "vb/Variant.h"

namespace app {

// The open county offices of the report year (county_id, county). Form 25: those on the
// supplemental attendance list; 22 in county 41: that county; 80: every county but the
// record's own. Failures leave it unopened.
ado::RecordsetPtr getRS_CountiesForForm();

// The counties of the tax screens: form 29 (countyid, COUNTY) from taxcoe in P-1 and P-2, from
// taxcoe1 in the Annual period; form 30 (COUNTY_ID, COUNTY_Name) the selected county office. Any
// other form: an empty list. Detached; failures go to the central handler.
ado::RecordsetPtr getRS_Counties();

// The districts of residence of a county (district_id, district, county_id), by form number.
// A Null or empty county id becomes -1 (also in the caller's variable); a county id that is not
// a number above 0 gives an unopened recordset, as does form 22 when the selected district has
// no grade span. Failures leave it unopened.
ado::RecordsetPtr getRS_Districts(vb::Variant& countyId);

// The non-charter schools of the selected district for the necessary small school screens
// (school_id, school_name): elementary, high and continuation high. The county id argument is
// only normalised. nullptr when nothing matches; failures go to the central handler.
ado::RecordsetPtr getRS_DistrictsNSES(vb::Variant& countyId);
ado::RecordsetPtr getRS_DistrictsNSHS(vb::Variant& countyId);
ado::RecordsetPtr getRS_DistrictsNSCHS(vb::Variant& countyId);

// The member districts of a SELPA region (SELPA_DISTRICT_ID, SELPA_DISTRICT_NAME,
// SELPA_SCHOOL_ID, HashedValue; with `allocation` also SELPA_AU_Region, SELPA_DistrictRegion),
// of every year. nullptr when nothing matches; failures go to the central handler.
ado::RecordsetPtr getRS_SELPADistricts(const std::string& region, bool allocation);

// The SELPA administrative units (SELPA_DISTRICT_ID, SELPA_AU_NAME, SELPA_SCHOOL_ID,
// HashedValue): forms 88 and 89 the SELPAs of the county (89 in counties 19 and 36 only those of
// a county office), any other form every SELPA outside the region. nullptr when nothing
// matches; failures go to the central handler.
ado::RecordsetPtr getRS_SELPAAus(const std::string& region);

// The ROC/Ps the user may choose (school_district_id, school_district_name, and rocp for a county
// office user asking for small ones). Other user groups: unopened. Failures leave it unopened.
ado::RecordsetPtr getRS_ROCPCounties(bool small);

// The districts of the tax screens (district_id, district, county_id): form 29 the county office
// of the given county, form 30 the selected county's office and districts. Other forms:
// unopened. Failures leave it unopened.
ado::RecordsetPtr getRS_DistrictsForCOETax(vb::Variant& countyId);

// The member districts of a ROC/P (school_district_id, school_district_name) for forms 94 to 96
// and user groups 2 and 3; otherwise an empty list. Detached.
ado::RecordsetPtr getRS_DistrictsForROCP(const std::string& rocpId, int16_t formNo);

// The non-charter schools of a district in a ROC/P (school_id, school_name); form 95 only the
// small ROC/P's. Detached.
ado::RecordsetPtr getRS_SchoolForROCP(const std::string& districtId, const std::string& rocpId,
                                      int16_t formNo);

// Splits a bound value of the SELPA lists ("  1234: 0") into its district and school parts,
// each trimmed and read as a whole number (0 for a part that is missing or no number).
struct HashedIds {
    int32_t district = 0;
    int32_t school = 0;
};
HashedIds splitHashedValue(const std::string& hashed);

}  // namespace app
