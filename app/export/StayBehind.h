#pragma once
// The certified export's rules for every table its file carries, the one statement of them: the
// export's file is made by them (ExportFile.cpp) and so is the reference the tests compare it
// with.
//   - Which rows stay behind: of the status rows (LEA_FORMS_STATUS) of the accepted pairs, and of
//     the period's signers' answers (VemoLeaNotes) and contacts (ImportContactInfo), by the logon
//     group. Each rule is an SQL condition over the table's own columns; a row for which one of
//     them holds stays in the installation.
//   - Which rows of a form's tables leave: the form's table and its companions take the rows of
//     the LEAs the table of contents lists under the form's group (by district alone for the
//     district-level groups), and a county office's whole selection takes every school-level
//     GATE row of its county besides.
//   - The rows that leave under other values: a charter school whose basic aid supplement its
//     district fills in goes under the county office's district id.

#include <cstdint>
#include <string>
#include <vector>

#include "ado/Connection.h"

namespace app::exporting {

struct ExportFileInput;

enum class PeriodTable { Answers, Contacts };

class StayBehind {
  public:
    // `directory`: the LEA directory the rules read, with its schema ("working.QVN_LEAS");
    // `auDistricts`: the districts of other counties that the exporting county administers
    // (AdministeredDistricts).
    StayBehind(const ExportFileInput& in, std::vector<int32_t> auDistricts, std::string directory);

    // The reasons for a status row of an accepted pair to stay behind.
    std::vector<std::string> statusRows() const;
    // The rows of the export's period: only they may leave the two period tables.
    std::string period() const;
    // The reasons for a row of the period's answers or contacts to stay behind.
    std::vector<std::string> periodRows(PeriodTable table) const;

    // The tables that leave with the table of the form group `group` (upper case), in order: the
    // group's own table, then its companions.
    static std::vector<std::string> formTables(const std::string& group);
    // The condition that a row of a form table (`table`, a name or alias) has the LEA of a
    // contents row (`contents`) under `group`: the year, the period, the county and the district,
    // and the school unless the group is a district-level one.
    static std::string listedLea(const std::string& group, const std::string& contents,
                                 const std::string& table);
    // The rows of the group's tables that leave whatever the contents list, as a condition over
    // the table's own columns; empty when there are none.
    std::string leavingAnyway(const std::string& group) const;

    // Moves the filled charter's rows to the county office's district id in the file on `file`
    // (its status row of form 50, its CS_BA rows when `csBaCarried`, its contents row), where
    // the file holds that status row. All or nothing, and a failure leaves the file as it was:
    // the file goes without the move.
    void rekeyFilledCharter(const ado::ConnectionPtr& file, bool csBaCarried) const;

    // The forms of the accepted pairs, each once, in order.
    const std::vector<int32_t>& forms() const { return forms_; }

  private:
    const ExportFileInput& in_;
    std::vector<int32_t> auDistricts_;
    std::string directory_;
    std::vector<int32_t> forms_, counties_, districts_, schools_;
};

// The open districts of other counties that the exporting county administers, read from
// `directory` (with its schema) on `c`.
std::vector<int32_t> AdministeredDistricts(const ado::ConnectionPtr& c, const std::string& directory,
                                           const ExportFileInput& in);

// " AND (c) IS NOT TRUE" for each condition: none of them holds (a condition that is Null for a
// row holds for none).
std::string NoneOf(const std::vector<std::string>& conditions);

}  // namespace app::exporting
