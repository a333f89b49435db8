#pragma once
// What the ROC/P screens look up of their row keys in the LEA directory: the names of a ROC/P
// (its own row, LEA type 6), of a member school district or county office (type 3 or 2) and of a
// small high school (a school that is not a charter school), each among the open LEAs; and the
// type of a ROC/P. An id matches its rows of every year: the report year's row gives the name,
// else the latest year's.

#include <QString>
#include <cstdint>

namespace app {

class ResidenceHeader;

QString rocpName(long rop, int32_t reportYear);
QString rocpMemberName(long district, int32_t reportYear);
QString rocpSchoolName(long school, int32_t reportYear);

// The ROCP_TYPE of the ROC/P's own row of the report year; 0 when it has none.
int16_t getROCPType(long rop, int32_t reportYear);

// A header's keys (the ROC/P, the member district, and where it has one the school) with
// their names.
void useRocpNames(ResidenceHeader& header, int32_t reportYear);

}  // namespace app
