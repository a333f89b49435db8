#pragma once
// What the certified import knows about a form group by its code: whether its rows are matched by
// district alone, its companion tables, whether its main rows are wide rows, its edit-check kind,
// its display name, and its certificate number over the rows that stand in the working database.
//
// Codes are compared in upper case. A code names a table only when it consists of letters, digits
// and underscores.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/exchange/FormGroups.h"

namespace app::importing {

// Letters, digits and underscores only, and not empty.
bool isSafeName(const std::string& name);

// The district-wide groups and a group's companion tables, as the export states them too.
using exchange::companionTables;
using exchange::isDistrictWideGroup;

// The groups whose main rows are written through the wide-row writer.
bool isWideRowGroup(const std::string& code);

// 1, 2 or 3: kind 2 looks for rows the LEA had before the copy; the status row takes over the
// file's edit-check result for kinds 1 and 3 (and ATT_SD_BS, ATT_SD_SUPP).
int GetFormECtype(const std::string& formName);

// The catalogue's form numbers of each form code, read once (OSB_VEMO_FORMS on `conn`, the
// working database): as "select FORM_NO from OSB_VEMO_FORMS where FORM_NAME = ?" answers them,
// the code compared without regard to the case of its ASCII letters.
class FormCatalogue {
  public:
    explicit FormCatalogue(const ado::ConnectionPtr& conn);
    // In ascending order; empty when the catalogue lists no form of the code.
    const std::set<int32_t>& forms(const std::string& code) const;

  private:
    std::map<std::string, std::set<int32_t>> forms_;
};

// FORM_DISPLAY_NAME of the catalogue row whose FORM_NAME is the code; "" when there is none.
// A code that several forms share (ATT_CS_BG_U: 43 and 45) gives the first form's name.
std::string getFormDetails(const std::string& formName);
// FORM_DISPLAY_NAME of the catalogue row of the code and form number; "" when there is none.
std::string getFormDetails(const std::string& formName, int32_t formNo);

// A group's certificate number and the record count its status row stores.
struct GroupNumber {
    int32_t number = 0;
    long records = 0;
};

// The order of each table's rows in its number (GetSortOrder: the working database's key), looked
// up once per table.
class SortOrders {
  public:
    const std::string& of(const std::string& table);

  private:
    std::map<std::string, std::string> orders_;
};

// The number of `mainRows` (the LEA's rows of the group's main table as the working database now
// holds them, read on `conn`) together with the companion rows of the same LEA and period, read
// on `conn` too, so that rows written in an open transaction count. For a single-table group the
// number is the main table's fold and the count its rows. Moves `mainRows`.
GroupNumber groupNumber(const std::string& code, const ado::RecordsetPtr& mainRows,
                        const ado::ConnectionPtr& conn, SortOrders& orders);

}  // namespace app::importing
