#pragma once
// A program context for the print tests: a fresh demo database that the program-wide record and
// the shared connection point at, the layouts of app/print/reports in a layout folder of the
// test's own (where a test may add small layouts of reports not laid out yet), printouts in a
// temporary folder, errors collected instead of shown, and every message box or modal window
// scripted.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/data/modValidationCalculation.h"
#include "app/print/PrintState.h"
#include "app/screens/common/ScreenPrint.h"
#include "report/DataReport.h"
#include "report/PreviewWindow.h"
#include "support/ParamRecord.h"
#include "support/PdfText.h"
#include "support/ProgramState.h"
#include "support/SqliteQuery.h"
#include "support/TestDatabase.h"
#include "support/TestPresenter.h"
#include "vb/ErrorHandler.h"
#include "win/Printers.h"
#include "win/Settings.h"

namespace printtest {

using Presenter = rwtest::TestPresenter;

// The text of a PDF file as pdftotext lays it out, each line simplified ("A   B" -> "A B").
inline QString pdfText(const QString& path) {
    return rwtest::lines(rwtest::pdfText(path)).join('\n');
}

class PrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        state_.emplace();
        state_->useDatabase(db, false);
        QDir().mkpath(layouts());
        for (const QString& f : QDir(kSourceLayouts).entryList({"*.json"}, QDir::Files))
            QFile::copy(QDir(kSourceLayouts).filePath(f), QDir(layouts()).filePath(f));
        report::setLayoutFolder(layouts());
        report::setPrintoutFolder(temp.filePath("Printouts"));

        app::appState().gstrVersion = "4.05";
        app::printState() = app::PrintEngineState{};
        win::SetPrinterOrientation(win::vbPRORPortrait);

        // The LEA of the tests: a school district of the demo data, P-2 of 2004.
        gp = rwtest::ParamRecord(2)
                 .lea(98, 98765, 0)
                 .names("Larchmere County", "Larchmere Unified School District")
                 .form(21, "ATT_SD", "School District Attendance")
                 .with([](app::clsGlobalParam& g) {
                     g.FormDisplayTitle = "School District Average Daily Attendance";
                 })
                 .intoProgram();
    }

    void TearDown() override {
        app::setErrorLogReportPresenter({});
        app::setScreenPrintHandler({});
        state_.reset();
        app::printState() = app::PrintEngineState{};
        report::setLayoutFolder(QString());
        report::setPrintoutFolder(QString());
    }

    QString layouts() const { return temp.filePath("Reports"); }
    // A layout of the test's own for a report that has none yet.
    void writeLayout(const QString& name, const QByteArray& json) {
        QFile f(QDir(layouts()).filePath(name + ".json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    // The smallest layout with the entry-report frame, and extra detail controls.
    void writeFrameLayout(const QString& name, const QString& detailControls = QString(),
                          const QString& extraSections = QString()) {
        // One header label a line, in the order the tests read them.
        QString header;
        int top = 0;
        for (const char* label :
             {"lblFormName", "lblCountyName", "lblDistrictName", "lblCountyID", "lblDistrictID",
              "lblSchoolID", "lblFiscalYear", "lblPeriod", "lblCertKey"}) {
            header += QStringLiteral(R"(%1{"type": "label", "name": "%2", "top": %3,
                "width": 10000, "height": 240, "canGrow": true})")
                          .arg(header.isEmpty() ? "" : ",", label)
                          .arg(top);
            top += 300;
        }
        const QString json = QStringLiteral(R"({"name": "%1", "sections": [
            {"name": "Section1", "kind": "PageHeader", "height": %4, "controls": [%5]},
            {"name": "Section3", "kind": "Detail", "height": 300, "controls": [%2]},
            {"name": "Sec45", "kind": "PageFooter", "height": 600, "controls": [
              {"type": "label", "name": "lblVersion", "width": 3000, "height": 240},
              {"type": "label", "name": "Label4", "top": 300, "width": 9000, "height": 240}]}%3]})")
                                 .arg(name, detailControls, extraSections)
                                 .arg(top)
                                 .arg(header);
        writeLayout(name, json.toUtf8());
    }

    // A statement straight on the database file (tables the schema does not have yet).
    void sql(const std::string& statement) { rwtest::query(db.databasePath(), statement); }
    // The directory holds the year after too, with the same LEAs.
    void addDirectoryYear(int year) {
        sql("CREATE TABLE qvn_copy AS SELECT * FROM QVN_LEAS WHERE FISCAL_YEAR = 2004");
        sql("UPDATE qvn_copy SET FISCAL_YEAR = " + std::to_string(year));
        sql("INSERT INTO QVN_LEAS SELECT * FROM qvn_copy");
        sql("DROP TABLE qvn_copy");
    }
    rwtest::Rows rows(const std::string& statement) {
        return rwtest::query(db.databasePath(), statement);
    }

    // Answers the next modal preview: writes the report it shows as a PDF file and closes it.
    QString answerPreviewWithPdf(const QString& fileName = QStringLiteral("preview.pdf")) {
        const QString path = temp.filePath(fileName);
        presenter.answerModal([path](forms::Form& form) {
            auto* preview = dynamic_cast<report::PreviewWindow*>(&form);
            ASSERT_NE(preview, nullptr) << "not a report preview: " << form.Name().toStdString();
            EXPECT_TRUE(preview->report().ExportPdf(path));
            form.Hide();
        });
        return path;
    }

    static constexpr const char* kSourceLayouts = RW_SOURCE_DIR "/app/print/reports";

    QTemporaryDir temp;
    rwtest::TestDatabase db;
    Presenter presenter;
    // Made by SetUp, put back by TearDown.
    std::optional<rwtest::ProgramState> state_;
    app::clsGlobalParam gp;  // the record of the screen printed
    std::vector<std::string> errors;
    vb::ScopedErrorHandler handler{[this](const vb::Err& e, std::string_view module,
                                          std::string_view procedure) {
        errors.push_back(std::string(module) + "." + std::string(procedure) + ": " + e.Description);
        return vb::ErrAction::Ignore;
    }};
};

}  // namespace printtest
