#pragma once
// What the worksheet calculations share: a connection of their own with the input recordsets it
// opened, and exact arithmetic on the values they read.
//
// Exactness: the worksheets compare computed sums and shares with thresholds and with each other
// (the lesser of two ADA figures, a divisor equal to 0, an ADA band) and round amounts at halves.
// Binary doubles get those wrong in the last digit (10.1 + 20.2 is not 30.3), so every value read
// from a row or an input is taken as the Decimal it stands for (CDec: the double's 15
// significant digits), the arithmetic is Decimal, and rounding is vb::RoundValue on the Decimal,
// which adds its 0.00000000001 to the Decimal's double (so from 131072 up an exact half goes to
// the even neighbour) and answers a Decimal again.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Date.h"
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
    // A look-up made inside the row loop: `read` takes what the row needs from the query's rows,
    // which are closed again when it returns (also when it fails).
    vb::Variant lookUp(const std::string& sql,
                       const std::function<vb::Variant(ado::Recordset&)>& read);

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

// Reading a look-up: a query's first row serves the step; a query without rows is "missing".
// The value of the column on the first row as a Decimal, or `whenMissing` without a row.
vb::Variant FirstOr(ado::Recordset& lookup, std::string_view column,
                    const vb::Variant& whenMissing);
// The value of the column on the first row through NullToZero (an empty number column reads as
// the zero of its type), as a Decimal; 0 without a row. Serves "0 when empty, 0 without a row"
// and sums, whose one row is empty when no row matched. The index form reads an unnamed column.
vb::Variant ZeroIfMissing(ado::Recordset& lookup, std::string_view column);
vb::Variant ZeroIfMissing(ado::Recordset& lookup, int index);
// The sum of columns of the current row, Null propagating, as a Decimal.
vb::Variant SumOf(ado::Recordset& rs, std::initializer_list<std::string_view> columns);

// A value a step cannot do without (a conversion of it in the formula): Err 94 when empty.
vb::Variant Required(const vb::Variant& value);
// A figure that must not be negative (an ADA sum, an allowance sum): Err 5 when it is.
vb::Variant NotNegative(const vb::Variant& value, const char* what);

// The lesser and the greater of two values: `a` when the comparison holds, else `b`. A
// comparison with Null does not hold.
vb::Variant LesserOf(const vb::Variant& a, const vb::Variant& b);
vb::Variant GreaterOf(const vb::Variant& a, const vb::Variant& b);

// Whether a comparison holds; Null does not.
inline bool holds(const vb::Variant& comparison) {
    return comparison.truthy();
}

// An ORDER BY term that puts the rows whose column holds the value first: where a worksheet takes
// the first of several rows (one per ROC/P, one per period), the row of the worksheet row's own
// ROC/P or period is the one meant. `valueText` is a KeyText.
std::string rowsWithFirst(const std::string& column, const std::string& valueText);

// Statements of the look-ups that most worksheets make, from the current row's keys:
// the Param row of the row's fiscal year;
std::string ParamOfYear(ado::Recordset& rs);
// the LEA's Preload rows of the year (BuildWhereByLeaType, then `andCondition` such as
// " AND ROP=0"): the look-up names no period, so the row of the worksheet row's own period comes
// first, then the others by period.
std::string PreloadOfLea(ado::Recordset& rs, int leaType, const std::string& andCondition = "");

// Today's date, for the worksheets that write it where an input date is missing. The system
// date unless a clock is set; tests set one that gives a fixed day.
vb::Date WorksheetToday();
// Sets the clock of WorksheetToday (an empty function goes back to the system date).
void SetWorksheetClock(std::function<vb::Date()> clock);
// Whether the value equals 0; an empty value does not.
bool IsZero(const vb::Variant& value);

// Decimal constants.
vb::Variant DecimalOf(const char* text);
inline vb::Variant Zero() {
    return vb::Variant(vb::Decimal());
}

}  // namespace calc
