#pragma once
// Recordsets for the calculation tests: fabricated ones for the entry tables (which the screens
// will bring), and worksheet rows read from a test database.

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "support/OwnConnection.h"
#include "vb/Variant.h"

namespace calctest {

// An open recordset in memory with Double columns that take Null, and `rows` rows of Nulls.
inline std::shared_ptr<ado::Recordset> fabricate(const std::vector<std::string>& columns,
                                                 int rows) {
    auto rs = std::make_shared<ado::Recordset>();
    for (const auto& column : columns)
        rs->Fields().Append(column, ado::adDouble, 0, ado::adFldIsNullable | ado::adFldMayBeNull);
    rs->setCursorLocation(ado::adUseClient);
    rs->Open();
    for (int i = 0; i < rows; ++i) {
        rs->AddNew();
        rs->Update();
    }
    rs->MoveFirst();
    return rs;
}

// The rows of a query, client-side and batch-optimistic, as the batch run hands worksheets over.
inline std::shared_ptr<ado::Recordset> openRows(const std::string& connectionString,
                                                const std::string& sql) {
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(sql, connectionString, ado::adOpenStatic, ado::adLockBatchOptimistic, ado::adCmdText);
    return rs;
}

// Runs statements on the database (fixture rows).
using rwtest::execute;

// Takes the demo year's state parameters, preloaded figures and taxes out of the database, so
// that a worksheet test computes from the inputs it gives itself.
inline void clearDemoFigures(const std::string& connectionString) {
    execute(connectionString, {"DELETE FROM Param", "DELETE FROM Preload", "DELETE FROM TAX"});
}

// A Double value of a column of the current row; NaN marks Null so that a failed expectation
// shows it.
inline double number(ado::Recordset& rs, const std::string& column) {
    const vb::Variant v = rs.Value(column);
    return v.isNull() ? std::nan("") : v.asDouble();
}

// An expected column value of a row; kNull marks a Null column.
inline const double kNull = std::numeric_limits<double>::quiet_NaN();
struct Expected {
    const char* column;
    double value;
};

// Checks the columns of the current row, each under its name.
inline void expectRow(ado::Recordset& rs, const std::vector<Expected>& expected) {
    for (const auto& e : expected) {
        SCOPED_TRACE(e.column);
        if (std::isnan(e.value)) {
            EXPECT_TRUE(rs.Value(e.column).isNull()) << number(rs, e.column);
        } else {
            EXPECT_EQ(number(rs, e.column), e.value)
                << std::setprecision(17) << number(rs, e.column);
        }
    }
}

}  // namespace calctest
