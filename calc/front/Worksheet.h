#pragma once
// What the worksheet calculations share: a connection of their own with the input recordsets it
// opened, and exact arithmetic on the values they read.
//
// Exactness: the worksheets compare computed sums and shares with thresholds and with each other
// (the lesser of two ADA figures, a divisor equal to 0, an ADA band) and round amounts at halves.
// Binary doubles get those wrong in the last digit (10.1 + 20.2 is not 30.3), so every value read
// from a row or an input is taken as the Decimal it stands for (CDec: the double's 15
// significant digits), the arithmetic is Decimal, and rounding is vb::RoundValue on the Decimal.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Variant.h"

namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace calc {

// A worksheet calculation's own connection, opened on the stored connection string with an
// empty user name and password. Every recordset opened through it is closed, and the connection
// after them, when it goes (also when an error leaves the calculation).
class WorksheetConnection {
  public:
    WorksheetConnection();
    ~WorksheetConnection();
    WorksheetConnection(const WorksheetConnection&) = delete;
    WorksheetConnection& operator=(const WorksheetConnection&) = delete;

    // The rows of a query, read at once (static, read-only).
    std::shared_ptr<ado::Recordset> query(const std::string& sql);
    // Closes one of them before the end.
    void close(std::shared_ptr<ado::Recordset>& rs);

  private:
    std::shared_ptr<ado::Connection> connection_;
    std::vector<std::shared_ptr<ado::Recordset>> opened_;
};

// The value as a Decimal; Null stays Null. A text that is no number raises Err 13.
vb::Variant Dec(const vb::Variant& value);
// A column of the current row of an input or worksheet recordset, as a Decimal.
vb::Variant DecOf(ado::Recordset& rs, std::string_view column);
// Writes the value into the column of the current row and answers the value the row now holds,
// as a Decimal, for the steps that read it.
vb::Variant Put(ado::Recordset& rs, std::string_view column, const vb::Variant& value);

// The lesser and the greater of two values: `a` when the comparison holds, else `b`. A
// comparison with Null does not hold.
vb::Variant LesserOf(const vb::Variant& a, const vb::Variant& b);
vb::Variant GreaterOf(const vb::Variant& a, const vb::Variant& b);

// Whether a comparison holds; Null does not.
inline bool holds(const vb::Variant& comparison) {
    return comparison.truthy();
}

// An ORDER BY term that puts the rows whose column holds the value first: where a Part takes the
// first of several rows (one per ROC/P, one per period), the row of the worksheet row's own ROC/P
// or period is the one meant. `valueText` is a KeyText.
std::string rowsWithFirst(const std::string& column, const std::string& valueText);

// The worksheets' reads of the state parameters and their test of a zero.
// "SELECT * FROM Param WHERE Fiscal_Year = " and the fiscal year of the row the recordset stands
// on: the parameter row of the row's year.
std::string ParamOfYear(ado::Recordset& rs);
// Whether the value equals 0; an empty value does not.
bool IsZero(const vb::Variant& value);

// Decimal constants.
vb::Variant DecimalOf(const char* text);
inline vb::Variant Zero() {
    return vb::Variant(vb::Decimal());
}

}  // namespace calc
