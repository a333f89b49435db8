#pragma once
// The fixture of the rule-set tests: a working database built from db/ that the rule sets read
// through the stored connection string, rows put into its tables, and findings as text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "com/ModuleState.h"
#include "support/OwnConnection.h"
#include "support/TestDatabase.h"
#include "validate/RuleSetTesting.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace vrules {

using vtest::Values;

// The key of every row unless a row gives others: 2004, period 2, county 19, district 64733,
// school 0 (as vtest::makeRows).
inline const std::pair<const char*, int> kKeys[] = {
    {"Fiscal_Year", 2004},         {"Period_ID", 2}, {"County_ID", 19},
    {"School_District_ID", 64733}, {"School_ID", 0},
};
inline const char* const kWhere = "the check's where clause";

class RulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        com::StoreConnectionString(db_.connectionString());
        connection_ = std::make_shared<ado::Connection>();
        connection_->Open(db_.connectionString());
    }
    void TearDown() override {
        connection_->Close();
        com::StoreConnectionString("");
    }

    // The check in progress, as the dispatch sets it before a rule set runs.
    void check(const std::string& table, int formNo) { vtest::setCheck(table, formNo, kWhere); }

    void exec(const std::string& sql) {
        connection_->Execute(sql, nullptr, ado::adExecuteNoRecords);
    }

    // One row into `table`: the key above, overridden and completed by `values`.
    void insert(const std::string& table, const Values& values) {
        Values row = values;
        for (const auto& [key, value] : kKeys) {
            if (!row.count(key)) row[key] = vb::Variant::Long(value);
        }
        insertExactly(table, row);
    }
    // One row of `values` alone.
    void insertExactly(const std::string& table, const Values& values) {
        std::string columns, marks;
        vb::VariantArray bound;
        for (const auto& [name, value] : values) {
            columns += (columns.empty() ? "" : ", ") + name;
            marks += marks.empty() ? "?" : ", ?";
            bound.push_back(value);
        }
        auto command = std::make_shared<ado::Command>();
        command->setActiveConnection(connection_);
        command->setCommandText("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks +
                                ")");
        command->Execute(nullptr, &bound, ado::adExecuteNoRecords);
    }

    // The rows of a query, detached, as a screen hands them to the check.
    std::shared_ptr<ado::Recordset> rows(const std::string& sql) {
        auto rs = rwtest::readRows(db_.connectionString(), sql);
        if (rs->RecordCount() > 0) rs->MoveFirst();
        return rs;
    }

    // The value columns of a table of the working database (its key and CERT_KEY left out).
    std::vector<std::string> valueColumns(const std::string& table) {
        std::vector<std::string> columns;
        auto rs = rows("SELECT name FROM pragma_table_info('" + table + "') WHERE pk = 0");
        for (; !rs->IsEOF(); rs->MoveNext()) {
            const std::string name = vb::CStr(rs->Value("name"));
            if (vb::UCase(name) != "CERT_KEY") columns.push_back(name);
        }
        return columns;
    }

    rwtest::TestDatabase db_;
    std::shared_ptr<ado::Connection> connection_;
};

// `fields` of every row of the error recordset, each row as one text joined by "|"; Null as
// "<Null>". The recordset is left at EOF.
inline std::vector<std::string> rowsOf(ado::Recordset& errors,
                                       const std::vector<const char*>& fields) {
    std::vector<std::string> out;
    if (errors.RecordCount() == 0) return out;
    for (errors.MoveFirst(); !errors.IsEOF(); errors.MoveNext()) {
        std::string row;
        for (const char* field : fields) {
            const vb::Variant v = errors.Value(field);
            row += (row.empty() ? "" : "|") + (v.isNull() ? std::string("<Null>") : vb::CStr(v));
        }
        out.push_back(row);
    }
    return out;
}

// The fields that tell findings apart beyond vtest::findings: padded line, where clause, keys
// and residence ids.
inline const std::vector<const char*> kPlacement = {"Line_Name2",
                                                    "Where_Clause",
                                                    "Where_Clause_Description",
                                                    "FiscalYear",
                                                    "PeriodID",
                                                    "CountyID",
                                                    "SchoolDistrictID",
                                                    "School_ID",
                                                    "Res_County_ID",
                                                    "Res_School_District_ID"};

// Shorthand for a Variant from a number or a text.
inline vb::Variant v(double d) {
    return vb::Variant(d);
}
inline vb::Variant t(const char* s) {
    return vb::Variant(std::string(s));
}
inline vb::Variant L(int32_t i) {
    return vb::Variant::Long(i);
}

}  // namespace vrules
