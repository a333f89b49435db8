#pragma once
// Helpers of the report tests: fabricated recordsets, reports from JSON text, and the text of a
// PDF file read back with the poppler tools.

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ado/Enums.h"
#include "ado/Recordset.h"
#include "report/DataReport.h"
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

inline QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: "
                      << QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF file (of one page when `page` is given), lines kept in place.
inline QString pdfText(const QString& path, int page = 0) {
    QStringList args{QStringLiteral("-layout")};
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

inline QString pdfInfo(const QString& path) {
    return run(QStringLiteral("pdfinfo"), {path});
}

inline int pdfPages(const QString& path) {
    for (const QString& line : pdfInfo(path).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

// The lines of a text without blank ones, each simplified ("A   B" -> "A B").
inline QStringList lines(const QString& text) {
    QStringList out;
    for (const QString& l : text.split('\n')) {
        const QString s = l.simplified();
        if (!s.isEmpty()) out << s;
    }
    return out;
}

}  // namespace rpttest
