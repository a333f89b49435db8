#pragma once
// The record key of the program's statements: equality conditions on the key columns, each
// written "COLUMN = ?" and its value bound, never spliced into the text. Every statement of the
// program that selects rows by fiscal year, period, county, district, school (and form or
// residence) builds that part here.
//
//     Statement s{"select * from ATT_SD"};
//     RecordKey::of(gp, key::Year | key::Period | key::Lea).appendWhere(s);
//     s.sql += " order by SCHOOL_ID";
//     auto rs = paramquery::readDetached(s);
//
// The columns, in the order a clause names them, and where RecordKey::of takes their values:
//
//     key::Year         FISCAL_YEAR             clsGlobalParam::ReportYear
//     key::Period       PERIOD_ID               ReportPeriod
//     key::County       COUNTY_ID               CountyID
//     key::District     SCHOOL_DISTRICT_ID      DistrictID
//     key::School       SCHOOL_ID               SchoolId
//     key::Form         FORM_NO                 FormNo
//     key::ResCounty    RES_COUNTY_ID           RescountyId
//     key::ResDistrict  RES_SCHOOL_DISTRICT_ID  ReschdistId
//
// key::Lea is county, district and school; key::Record is year, period and the LEA. A subset is
// any combination ("year and county" of a county's directory rows, "district" alone of a
// district's rows of every county). An alias is written in front of each column ("d" gives
// "d.COUNTY_ID = ?"). The values follow the order of the text; a statement with marks of its
// own appends their values where its text has them (Statement::append).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/data/ParamQuery.h"

namespace app {

class clsGlobalParam;

namespace key {
enum Column : unsigned {
    Year = 1u << 0,
    Period = 1u << 1,
    County = 1u << 2,
    District = 1u << 3,
    School = 1u << 4,
    Form = 1u << 5,
    ResCounty = 1u << 6,
    ResDistrict = 1u << 7,
};
inline constexpr unsigned Lea = County | District | School;
inline constexpr unsigned Record = Year | Period | Lea;
}  // namespace key

class RecordKey {
  public:
    // No condition yet; `alias` goes in front of every column.
    explicit RecordKey(std::string alias = {});
    // The columns of `columns` with the record's values.
    static RecordKey of(const clsGlobalParam& gp, unsigned columns, std::string alias = {});

    // Sets one column's value (adding the column, or replacing the value it has).
    RecordKey& set(key::Column column, int32_t value);
    RecordKey& year(int32_t v) { return set(key::Year, v); }
    RecordKey& period(int32_t v) { return set(key::Period, v); }
    RecordKey& county(int32_t v) { return set(key::County, v); }
    RecordKey& district(int32_t v) { return set(key::District, v); }
    RecordKey& school(int32_t v) { return set(key::School, v); }
    RecordKey& form(int32_t v) { return set(key::Form, v); }
    // Leaves a column out again.
    RecordKey& without(unsigned columns);

    bool empty() const;
    // "FISCAL_YEAR = ? and PERIOD_ID = ?", in the column order above; "" when empty.
    std::string conditions() const;
    // The values of the conditions' marks, in order.
    vb::VariantArray values() const;

    // Appends " where <conditions>" (nothing when empty) and the values to the statement.
    Statement& appendWhere(Statement& s) const;
    // Appends " and <conditions>" (nothing when empty) and the values.
    Statement& appendAnd(Statement& s) const;
    // The statement `head` followed by appendWhere.
    Statement where(std::string head) const;

  private:
    static constexpr size_t kColumns = 8;
    std::string alias_;
    std::array<std::optional<int32_t>, kColumns> values_;
};

}  // namespace app
