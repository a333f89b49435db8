#pragma once
// Certification keys of data rows: the certification text of a row (its column values as text,
// in the table's column order, CERT_KEY left out) and the routines that stamp CERT_KEY with the
// checksum of that text. The keys go to the state with the data and the certified import computes
// them again, so the text forms are fixed: vb::CStr of each value in its column's type (the
// database declares the types), Null as nothing.

#include <memory>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "vb/Variant.h"

namespace app {

class clsGlobalParam;

// The text of one value in a certification text: nothing for Null, else vb::CStr.
std::string certValueText(const vb::Variant& value);

// The certification text of the recordset's current row, read as a row of `table_name`. Neither
// moves nor changes the recordset.
std::string fcnGetStringForCertKey(const std::string& table_name, ado::Recordset& rs);

// Stamps CERT_KEY of the current row (currentRowOnly) or of every row, leaving the recordset past
// its last row in the second case. Calls no Update and submits nothing: the caller submits.
void SetCertKeysInRs(const std::string& table_name, const ado::RecordsetPtr& rs,
                     bool currentRowOnly);

// SetCertKeysInRs for a caller that stamps the rows of one recordset one at a time, as it writes
// each: the table's columns are read once, when it is made, instead of once per row. The keys
// and the reported failures are those of SetCertKeysInRs; when the columns cannot be read, it
// stamps nothing.
class CertKeyStamper {
  public:
    CertKeyStamper(const std::string& table_name, const ado::RecordsetPtr& rs);
    ~CertKeyStamper();
    CertKeyStamper(const CertKeyStamper&) = delete;
    CertKeyStamper& operator=(const CertKeyStamper&) = delete;

    // SetCertKeysInRs(table_name, rs, true).
    void stampCurrentRow();
    // SetCertKeysInRs(table_name, rs, false).
    void stampEveryRow();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Stamps every row from the first and updates each one (so a connected recordset writes each key
// at once). The table is `table_name` upper-cased, or the record's formname when it is empty. A
// recordset without rows is left alone.
void genRecCertKey(clsGlobalParam& gp, const ado::RecordsetPtr& rs, const std::string& table_name);

}  // namespace app
