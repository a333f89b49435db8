#pragma once
// The district's total elementary and high school ADA from its district attendance row (ATT_SD,
// school 0) of the record's year and period, for the necessary small school checks. The sum is
// the database's: a Null in any summed column, or no row at all, gives 0. The record is the
// calling screen's, whose LEA is the one its check is about.

namespace app {

class clsGlobalParam;

double GetElemTotalAda(const clsGlobalParam& gp);
double GetHighTotalAda(const clsGlobalParam& gp);

}  // namespace app
