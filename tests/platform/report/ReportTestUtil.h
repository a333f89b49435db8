#pragma once
// Helpers of the report tests: fabricated recordsets, reports from JSON text, and the text of a
// PDF file read back with the poppler tools.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ado/Enums.h"
#include "ado/Recordset.h"
#include "report/DataReport.h"
#include "support/PdfText.h"
#include "vb/Variant.h"

namespace rpttest {

using Row = std::vector<vb::Variant>;
struct FieldDef {
    std::string name;
    int type;
};

inline std::shared_ptr<ado::Recordset> fabricate(const std::vector<FieldDef>& fields,
                                                 const std::vector<Row>& rows) {
    auto rs = std::make_shared<ado::Recordset>();
    for (const FieldDef& f : fields)
        rs->Fields().Append(f.name, f.type, f.type == ado::adVarWChar ? 100 : 0,
                            ado::adFldIsNullable);
    rs->setCursorLocation(ado::adUseClient);
    rs->Open();
    for (const Row& r : rows) {
        rs->AddNew();
        for (size_t i = 0; i < r.size(); ++i) rs->Fields().Item(int(i)).setValue(r[i]);
        rs->Update();
    }
    if (!rows.empty()) rs->MoveFirst();
    return rs;
}

inline vb::Variant chapter(std::shared_ptr<ado::Recordset> child) {
    return vb::Variant(vb::ObjectPtr(std::move(child)));
}

// A report from layout text, with its events recorded.
class TestReport : public report::DataReport {
  public:
    explicit TestReport(const char* json)
        : DataReport(report::parseLayout(QByteArray(json), QStringLiteral("test layout"))) {}

    int initializeCount = 0;
    std::function<void(TestReport&)> onInitialize;
    struct ErrorEvent {
        int jobType;
        long cookie;
        long number;
        std::string description;
    };
    std::vector<ErrorEvent> errors;
    bool suppressError = false;

  protected:
    void DataReport_Initialize() override {
        ++initializeCount;
        if (onInitialize) onInitialize(*this);
    }
    void DataReport_Error(int JobType, long Cookie, const vb::Err& ErrObj,
                          bool& ShowError) override {
        errors.push_back({JobType, Cookie, ErrObj.Number, ErrObj.Description});
        EXPECT_TRUE(ShowError);
        if (suppressError) ShowError = false;
    }
};

// The PDF read-back helpers of all the test suites.
using rwtest::lines;
using rwtest::pdfInfo;
using rwtest::pdfPages;
using rwtest::pdfText;
using rwtest::run;

}  // namespace rpttest
