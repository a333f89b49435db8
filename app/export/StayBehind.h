#pragma once
// The rows that stay behind when a certified export carries its pairs: of the three tables the
// export cuts by the logon group's rules, the status rows (LEA_FORMS_STATUS) of the accepted
// pairs, and the period's rows of the signers' answers (VemoLeaNotes) and of the contacts
// (ImportContactInfo). Each rule is an SQL condition over the table's own columns; a row for which
// one of them holds stays in the installation. The export's file carries by them (ExportFile.cpp),
// and nothing else states them.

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

    // The forms, counties, districts and schools of the accepted pairs, each once, in order.
    const std::vector<int32_t>& forms() const { return forms_; }
    const std::vector<int32_t>& counties() const { return counties_; }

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
