#pragma once
// The two figures of a district's kindergarten ('K', limit 33) and grades one to three ('O',
// limit 30) class lines of BRL_SD_CSP_NEW (SCHOOL_ID 0) on which the class size penalties rest.
// Each call reads the lines on a connection of its own; a database error is thrown to the
// calculating worksheet.
//
//   selector 1: the average class, sum of A x N over sum of N of all the grade's lines (full and
//               part period), RoundValue to 1 decimal; 0 without classes.
//   selector 2: the excess: over the full-period lines above the limit, A x N - L x N; plus the
//               part-period lines above the limit, (A - L) x N x F: for kindergarten their exact
//               sum, for grades one to three each line's figure rounded to cents (halves away
//               from zero), then counted as at least 1 pupil when it is above 0, else rounded to
//               whole pupils (halves to even). The total is rounded with RoundValue to 0 decimals.
//   any other:  Empty.
// A is AVG_CLASS_ENROLL_SIZE, N NO_CLASSES_SIZE, F FRACTION_IN_SESSION; a line at the limit has no
// excess. A term with an empty operand counts nothing, as a sum in SQL skips it.

#include <cstdint>

#include "vb/Variant.h"

namespace calc {

vb::Variant KinderClassSizeFigures(int32_t district, int32_t county, int32_t fiscalYear,
                                   int32_t period, int16_t selector);
vb::Variant GradeOneToThreeClassSizeFigures(int32_t district, int32_t county, int32_t fiscalYear,
                                            int32_t period, int16_t selector);

}  // namespace calc
