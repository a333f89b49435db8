#pragma once
// What the second to fourth pages of the district attendance screen share: their frame settings
// and the rules they add to SetLEAType after the grade span. The rules only close boxes, never
// open one, and read the LEA's facts from the program-wide parameter record (ROC/P type, year,
// county, district), not from the screen's.

#include <QStringList>

#include "forms/entry/PageSpec.h"

namespace app {

// The frame of these pages: the content laid out at 0, 0, the frame controls first in the design's
// tab order, the corner box as high as the horizontal bar.
forms::entry::FrameSettings laterPageFrame();

// Closes the boxes, in order, when the program-wide record's ROC/P type is 1 or 5.
forms::entry::LeaRule rocpRule(QStringList boxes);

// When the directory rows matter: closes the boxes when a row is found, or when none is.
enum class CloseWhen { Found, NotFound };

// Runs `sql` on the shared connection narrowed to the program-wide record's year, county and
// district (the record key, bound), and closes the boxes as `when` says. A query that fails
// (and is answered Ignore) closes them as well.
forms::entry::LeaRule directoryRule(const char* sql, CloseWhen when, QStringList boxes);

// The county-office adult education and the apprenticeship queries, without the key of the
// district and year that directoryRule adds.
extern const char* const kAdultEdCoeSql;
extern const char* const kApprenticeSql;

}  // namespace app
