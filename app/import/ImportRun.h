#pragma once
// The certified import run over an admitted file (Admission.h): the walk over the contents list
// EXPORT_FILE_INFO, group by group, and what follows it.
//
// For each form group, in one transaction on the working database: the rows of each contents row
// (its LEA, the district for the district-wide groups, the importing district's own GATE form
// with the county's school rows) are merged by the working table's primary key, column by column
// name, every value bound; existing rows are overwritten only as the overwrite answer allows; the
// companion rows of every main row follow; then the LEA's status row (its certificate number
// recomputed from the rows that now stand) and the form note. A statement the database refuses
// rolls the whole group back: its log block says that it failed and why, counts nothing, and the
// run goes on with the next group.
//
// The overwrite answer: 6 Yes, 7 No, 1 Yes to All, 2 No to All. The question is put at most once
// per group, for the group's first source row when it exists already; a question closed without a
// button counts as No. No passes over the rest of the group; No to All and Yes to All hold for the
// rest of the run.
//
// After the walk: the edit-check dates of forms that depend on the imported attendance forms are
// cleared; the certification answers, county funding models and contact details of the LEAs in
// the logon's scope are imported (each step one transaction), but for those that belong to
// figures the walk kept: an LEA all of whose groups in the file were declined or failed keeps its
// answers and its contact (with its certified date), a district whose funding model group was
// declined keeps its model, so that the answers stored speak of the figures stored. The answers
// are one row per LEA: an LEA of which one group was taken and another declined or failed takes
// the file's answers and contact (they certify the newest figures it holds), and the log says so
// in one line after the walk's lines, naming the LEA and the groups whose figures it kept:
//   "<LEA>: certification answers and contact details taken from this file; figures kept from
//   the earlier file: <group>, <group>"

#include <cstdint>
#include <functional>
#include <string>

#include "ado/Connection.h"
#include "app/import/ImportFile.h"
#include "vb/Date.h"

namespace app::importing {

// Puts the overwrite question and answers the button's code (0: closed without one).
using OverwriteQuestion = std::function<int16_t(const std::string& question)>;

struct ImportRun {
    ado::ConnectionPtr file;  // the admitted file's plain copy
    ImportLogon logon;
    vb::Date importDate;  // stored as LAST_IMPORT_DATE of every status row written
    OverwriteQuestion ask;
};

// Runs the import and answers its log: one block per form group, then a line for any step after
// the walk that failed. `failures` tells whether any did.
std::string ImportCertified(const ImportRun& run, bool* failures = nullptr);

// The whole import of a chosen certified export file: its sealed content opened into a private
// folder (the chosen file is only read), the admission checks, and the run when they admit it.
// The private copy is gone when this returns.
struct ImportOutcome {
    bool opened = false;    // the seal authenticated with the password
    bool admitted = false;  // the admission checks passed and the run went
    std::string refusal;    // why not
    std::string workFailure;  // the program's own work could not be written (its temporary
                              // folder), in words: no fault of the file's
    std::string log;        // the run's log
    bool failures = false;  // a group or a later step failed (its log line says why)
};
ImportOutcome ImportSealedFile(const std::string& chosenPath, const std::string& password,
                               const ImportLogon& logon, const vb::Date& importDate,
                               const OverwriteQuestion& ask);

}  // namespace app::importing
