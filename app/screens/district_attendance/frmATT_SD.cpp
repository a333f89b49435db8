/*
 * Assembles the ATT_SD screen from an EntryScreenSpec and adds one step to the save. Spec() lists
 * the four pages with the functions that create them and the form numbers to clear; EntryScreen
 * works from that. BeforeCheckSave() compares figures on the first page and, when they sum to
 * zero, puts a question through UpdateSmallSchoolForms, whose answer decides its result.
 * OpenATT_SD creates the screen and shows it modally.
 */
#include "app/screens/district_attendance/frmATT_SD.h"

#include "app/data/AppState.h"
#include "app/data/RecordKey.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/screens/district_attendance/SmallSchoolForms.h"
#include "app/screens/district_attendance/ctlATT_SD_1.h"
#include "app/screens/district_attendance/ctlATT_SD_2.h"
#include "app/screens/district_attendance/ctlATT_SD_3.h"
#include "app/screens/district_attendance/ctlATT_SD_4.h"
#include "vb/Decimal.h"

namespace app {

namespace {

// The question's wording and the scope handed on with it: 0 for elementary, 1 for high school, 2
// for both. The two must agree, since the text tells the user which records will be zeroed.
struct AnnualQuestion {
    const char* text;
    int32_t scope;
};

const AnnualQuestion kBoth{
    "Saving zero data for Extended Year Special Day Class and Extended\r\n"
    "Year SNF will zero all Necessary Small School records.\r\n"
    "Do you wish to continue?",
    2};
const AnnualQuestion kElementary{
    "Saving zero elementary data for Extended Year Special Day Class and Extended\r\n"
    "Year SNF will zero all Necessary Small Elementary School records.\r\n"
    "Do you wish to continue?",
    0};
const AnnualQuestion kHigh{
    "Saving zero high school data for Extended Year Special Day Class and Extended\r\n"
    "Year SNF will zero all Necessary Small High School records.\r\n"
    "Do you wish to continue?",
    1};

}  // namespace

EntryScreenSpec frmATT_SD::Spec() {
    EntryScreenSpec spec;
    spec.module = "frmATT_SD";
    spec.table = "ATT_SD";
    spec.formNo = 21;
    // The last member of an entry is its entry condition, and {} sets none. For the second page a
    // span of 0 to 8 gives false, while 0 to 12 or a low grade of -1 gives true.
    spec.pages = {
        {"Regular Elementary and High School ADA",
         "ctlATT_SD_11",
         43,
         [](QWidget* parent) { return new ctlATT_SD_1(parent); },
         {}},
        // A district within grades 0 to 8 has nothing to enter on this page.
        {"ROC/P and Adult ADA", "ctlATT_SD_22", 44,
         [](QWidget* parent) { return new ctlATT_SD_2(parent); },
         [](const clsGlobalParam& gp) { return gp.GradeEditLow < 0 || gp.GradeEditHigh > 8; }},
        {"Supplemental Instruction",
         "ctlATT_SD_33",
         45,
         [](QWidget* parent) { return new ctlATT_SD_3(parent); },
         {}},
        {"Other", "ctlATT_SD_44", 97, [](QWidget* parent) { return new ctlATT_SD_4(parent); }, {}},
    };
    spec.clearedOnSave = {110, 95};
    spec.clearedOnSaveBeforeAnnual = {111, 112};
    // Holds the numbers of both save lists together, so a form added to either of those belongs
    // here as well.
    spec.clearedOnDelete = {110, 111, 112, 95};
    return spec;
}

frmATT_SD::frmATT_SD(ScreenContext context, QWidget* parent)
    : EntryScreen(Spec(), std::move(context), parent) {}

ctlATT_SD_1* frmATT_SD::ctlATT_SD_11() const {
    // The name must match the first entry of Spec().
    return dynamic_cast<ctlATT_SD_1*>(page(QStringLiteral("ctlATT_SD_11")));
}

bool frmATT_SD::BeforeCheckSave() {
    const clsGlobalParam& gp = GParam();
    if (gp.ReportPeriod != 3) return true;
    auto saved = clsDataAccess().GetRecordset(
        RecordKey::of(gp, key::Record).school(0).where("Select * from ATT_SD"), adoUtils().Conn());
    // With no row saved yet for this district and period, the question is not asked.
    if (!saved || saved->IsBOF() || saved->IsEOF()) return true;

    // The values as the first page shows them; the sums are exact.
    const ctlATT_SD_1* first = ctlATT_SD_11();
    auto value = [&](const char* column) {
        return vb::Decimal::fromDouble(first->ColumnValue(QString::fromLatin1(column)));
    };
    const vb::Decimal e1 = value("ExtSpEdSNF56836Elem");
    const vb::Decimal h1 = value("ExtSpEdSNF56836High");
    const vb::Decimal e2 = value("ELEM_EXT_YEAR_SP_EDU_DAY_CLASS");
    const vb::Decimal h2 = value("HIGH_EXT_YEAR_SP_EDU_DAY_CLASS");
    const AnnualQuestion* question = nullptr;
    // The combined test comes first because all-zero figures would also pass the elementary test
    // and get the narrower question. With elementary sums of 0 and high school sums of 3.5, the
    // second branch picks kElementary.
    if ((e1 + h1 + e2 + h2).isZero()) {
        question = &kBoth;
    } else if ((e1 + e2).isZero()) {
        question = &kElementary;
    } else if ((h1 + h2).isZero()) {
        question = &kHigh;
    }
    if (!question) return true;

    switch (UpdateSmallSchoolForms(gp, question->text, question->scope)) {
        case SmallSchoolAnswer::Proceed:
            return true;
        case SmallSchoolAnswer::Declined:
            // Declining also runs Cancel; a failure returns false without it, leaving the entries
            // on the page.
            cmdCancel_Click();
            return false;
        case SmallSchoolAnswer::Failed:
            return false;
    }
    return false;
}

void OpenATT_SD(ScreenContext context, QWidget* owner) {
    auto* screen = new frmATT_SD(std::move(context), owner);
    // Set before Show, because the screen deletes itself once unloaded and the pointer must not be
    // used after the modal call.
    screen->setDeleteOnUnload(true);
    screen->Show(forms::vbModal);
}

}  // namespace app
