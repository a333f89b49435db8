#pragma once
// Storing a checked ASCII data file (AsciiCheck.h). All of it is one transaction on the given
// connection: the main rows, the sub-table sections, the status rows and the resets of the
// dependent forms' edit checks, with the overwrite question asked inside it. Any failure rolls
// everything back and comes back as the reason; nothing of the file is then kept.
//
// Per main row: matched by the table's primary key (every key column, so no row of another key
// is ever touched). With a stored match the question decides (Yes, No, Yes to All, No to All; a
// question closed without a button counts as No); No to All also skips the rows without a match.
// A written row gets a fresh CERT_KEY (the file's is never taken), goes in through the wide-row
// writer, and its LEA gets its certificate number and status row. Section rows are replaced
// without a question, each by its own key, and only for LEAs whose main row was written (the
// others count as skipped); each such LEA's status row then carries the group's number.

#include <cstdint>
#include <functional>
#include <string>

#include "ado/Connection.h"
#include "app/exchange/AsciiCheck.h"

namespace app::ascii {

// Asks whether to overwrite; answers 6 Yes, 7 No, 1 Yes to All, 2 No to All, 0 closed.
using OverwriteQuestion = std::function<int16_t(const std::string& text, const std::string& title)>;

struct StoreResult {
    bool stored = false;
    std::string failure;  // why nothing was stored
    int skipped = 0, copied = 0, overwritten = 0;
    std::string summary;  // "Import Group: ..." and the three counts, each line ended CR LF
};

StoreResult storeAsciiFile(const ado::ConnectionPtr& conn, const CheckedFile& file,
                           const OverwriteQuestion& ask);

}  // namespace app::ascii
