// Print of the two county office residence screens through the print engine and their layouts:
// each saved residence row prints its residence and its lines with the figures typed.

#include <QTemporaryDir>

#include "ResidenceFixture.h"
#include "app/print/PrintServices.h"
#include "app/screens/coe_residence/ResidencePages.h"
#include "app/screens/coe_residence/ResidenceScreens.h"
#include "app/screens/common/ScreenPrint.h"
#include "report/DataReport.h"
#include "report/Layout.h"
#include "report/PreviewWindow.h"
#include "support/PdfText.h"

namespace {

using coetest::kOffice;

// Adds real printing to the residence fixture. A test opens a screen, saves a row on it and hands
// the screen to printed(), which returns the preview's text for comparison.
class ResidencePrint : public coetest::ResidenceTest {
  protected:
    void SetUp() override {
        ResidenceTest::SetUp();
        ASSERT_TRUE(temp_.isValid());
        report::setLayoutFolder(RW_SOURCE_DIR "/app/print/reports");
        report::setPrintoutFolder(temp_.filePath("Printouts"));
        app::InstallPrintServices();
    }
    void TearDown() override {
        // The handler and both folders are set through free functions and outlive the fixture, so
        // they are emptied here; a later test in the same program would otherwise keep this one's
        // print set-up.
        app::setScreenPrintHandler({});
        report::setLayoutFolder(QString());
        report::setPrintoutFolder(QString());
        ResidenceTest::TearDown();
    }

    // The preview answered by writing its pages into a PDF file; its text, each line simplified.
    QString printed(app::MultiRowScreen& screen) {
        const QString path = temp_.filePath("preview.pdf");
        // The same path serves each call, so the previous case's PDF goes first and cannot be read
        // as this one's output.
        QFile::remove(path);
        // The answer has to be lined up before Print is clicked, because the preview is modal and
        // the click returns only once it is hidden.
        presenter_.answerModal([path](forms::Form& form) {
            auto* preview = dynamic_cast<report::PreviewWindow*>(&form);
            ASSERT_NE(preview, nullptr) << form.Name().toStdString();
            EXPECT_TRUE(preview->report().ExportPdf(path));
            form.Hide();
        });
        screen.mnuFile_Print_Click();
        QStringList lines;
        // simplified() turns each run of blanks into one space, so the expected lines need not
        // know the gaps between the printed columns.
        for (const QString& l : rwtest::pdfText(path).split('\n')) lines << l.simplified();
        return lines.join('\n');
    }

    QTemporaryDir temp_;
};

// The figures are chosen to show in the printout: 1234.5 and 2 in the elementary column must print
// as a total of 1,236.50, with 0.00 beside it for high school.
TEST_F(ResidencePrint, EachScreenPrintsItsSavedResidenceRows) {
    struct Case {
        const char* table;
        int formNo;
        const char* code;
        std::vector<std::pair<const char*, const char*>> typed;  // column, text
        std::vector<const char*> expected;                       // lines of the printout
    } cases[] = {
        {"AttCoeCcSe",
         88,
         "ATTCOECCSE",
         {{"CountyCommunitySchoolsElemantary", "1234.5"}, {"SpecialDayClassElementary", "2"}},
         {"County Community School and Special Education ADA", "Elementary High School",
          "A-2 Special Day Class 2.00 0.00", "A-8 Total ADA 1,236.50 0.00"}},
        {"AttCoeCHCcSe",
         47,
         "ATTCOECHCCSE",
         {{"SpecialDayClassHigh", "7.25"}, {"ClassSpecialDayClassHigh", "5"}},
         {"County-Operated Charter Community School and Special Education ADA",
          "A-3 Special Day Class 0.00 7.25",
          "A-4 Classroom-based ADA included in line A-3 0.00 5.00",
          "A-16 Classroom-based Total ADA 0.00 5.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The local variable hides the fixture's method of the same name, hence this->. The first
        // expected line doubles as the display title, so the loop below also checks that the title
        // prints.
        app::ScreenContext context = this->context(c.formNo, c.code, kOffice);
        context.param.FormDisplayTitle = c.expected.front();
        presenter_.answerMsgBox(forms::vbOK);
        app::MultiRowScreen* screen = nullptr;
        // open() needs the screen class at compile time, so the table name selects it here. The
        // std::string makes this a comparison of text, not of pointers.
        if (std::string(c.table) == "AttCoeCcSe") {
            screen = &open<app::frmAttCoeCcSe>(std::move(context), c.table);
        } else {
            screen = &open<app::frmAttCoeCHCcSe>(std::move(context), c.table);
        }
        // The add-record dialog takes its residence from the front of this list and adds nothing
        // when the list is empty, so it is filled before the click.
        choices_ = {98765};
        screen->navigator().cmdAddNew->click();
        for (const auto& [column, text] : c.typed) type(*screen->pages().front(), column, text);
        screen->cmdRecalculate->click();
        ASSERT_FALSE(screen->Changed());

        const QString text = printed(*screen);
        EXPECT_TRUE(text.contains("District of Residence 98765 Larchmere Unified School District"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("County of Residence 98 Larchmere County")) << text.toStdString();
        for (const char* line : c.expected) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n"
                                                                << text.toStdString();
        }
        EXPECT_TRUE(reports_.empty()) << reports_.front().description;
        // Closed before the next case, since show() builds the new screen before it lets go of the
        // old one.
        screen_.reset();
    }
}

}  // namespace
