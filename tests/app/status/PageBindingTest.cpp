// Page value binding as a table of cases: what each kind of box shows for a stored value, what it
// stores for what it holds, and the boxes that are never bound. Also the infant funding check
// and the school list.
#include <gtest/gtest.h>

#include <QApplication>

#include "StatusFixture.h"
#include "ado/Recordset.h"
#include "app/status/PageBinding.h"
#include "forms/Buttons.h"
#include "forms/ComboBox.h"
#include "forms/Containers.h"
#include "forms/MaskedBox.h"
#include "forms/NumBox.h"
#include "forms/TextBox.h"
#include "vb/Conversion.h"
#include "vb/Date.h"
#include "vb/ErrorHandler.h"

using namespace app;

namespace {

// Builds a recordset in memory, with no database behind it. Text columns are given a defined size
// of 50 and the others 0; the text-limit test at the end of the file depends on that 50.
ado::RecordsetPtr fabricated(const std::vector<std::pair<const char*, int>>& fields) {
    auto rs = std::make_shared<ado::Recordset>();
    for (const auto& [name, type] : fields)
        rs->Fields().Append(name, type, type == ado::adVarWChar ? 50 : 0,
                            ado::adFldIsNullable | ado::adFldMayBeNull);
    rs->setCursorLocation(ado::adUseClient);
    rs->setLockType(ado::adLockBatchOptimistic);
    // Open is called without a source, so the columns appended above become the recordset's
    // structure. They must be in place before this call, and the result is open but holds no row.
    rs->Open();
    return rs;
}

// A page with one box for each way of binding, plus two boxes the binding must leave alone. A box
// finds its column by the name after the "txt" prefix, so txtNOTE goes with NOTE; renaming a box
// here means renaming its column in pageRecordset too.
struct Page {
    Page() {
        auto named = [this](auto* box, const char* name, const char* tag) {
            box->setName(name);
            box->setTag(tag);
            return box;
        };
        amount = named(new forms::NumBox(&page), "txtAMOUNT", "K;O;T;3");
        note = named(new forms::TextBox(&page), "txtNOTE", "Z");
        dater = named(new forms::MaskedBox(&page), "txtDater", "Z");
        // The mask decides what an empty date box reads as: "__/__/____", the text the cases below
        // expect.
        dater->setMask("99/99/9999");
        birth = named(new forms::MaskedBox(&page), "txtStudentBirthDate", "Z");
        birth->setMask("99/99/9999");
        gate = named(new forms::CheckBox(&page), "txtGateParticipation", "chk");
        flag = named(new forms::CheckBox(&page), "txtFLAG", "chk");
        type = named(new forms::ComboBox(&page), "txtInPmtType", "cbo");
        // A dropdown list shows only its own entries, so the type texts used in the cases have to
        // be among the items added here.
        type->setStyle(forms::ComboBase::DropdownList);
        type->AddItem("SELPA AU");
        type->AddItem("Districts");
        // After its prefix this name is the same as txtAMOUNT's, so a prefix match that ignored
        // case would put the AMOUNT column into this box as well.
        capital = named(new forms::NumBox(&page), "TxtAMOUNT", "");         // not bound: "Txt"
        // pageRecordset has no column for this box, so trying to bind it would ask for a field
        // that does not exist.
        dummy = named(new forms::NumBox(&page), "txtDUMMYOnReachEnd", "");  // never bound
    }
    forms::ControlCollection controls() const { return page.Controls(); }

    forms::UserControl page;
    forms::NumBox* amount;
    forms::TextBox* note;
    forms::MaskedBox* dater;
    forms::MaskedBox* birth;
    forms::CheckBox* gate;
    forms::CheckBox* flag;
    forms::ComboBox* type;
    forms::NumBox* capital;
    forms::NumBox* dummy;
};

// Returns an open recordset without rows, so a test has to call AddNew before it reads or writes a
// value. The two date boxes differ on purpose: Dater is a text column and StudentBirthDate a real
// date. The two check boxes differ likewise, one small integer and one boolean.
ado::RecordsetPtr pageRecordset() {
    return fabricated({{"AMOUNT", ado::adDouble},
                       {"NOTE", ado::adVarWChar},
                       {"Dater", ado::adVarWChar},
                       {"StudentBirthDate", ado::adDate},
                       {"GateParticipation", ado::adSmallInt},
                       {"FLAG", ado::adBoolean},
                       {"InPmtType", ado::adVarWChar}});
}

// Collects the errors raised while it is in scope. The handler answers Ignore, so a failure inside
// the binding does not stop the test and shows only when the list is checked at the end. The list
// is declared before the handler so that it outlives it, and because the lambda holds this, the
// object must not be copied or moved.
struct Errors {
    std::vector<std::string> list;
    vb::ScopedErrorHandler handler{[this](const vb::Err& e, std::string_view, std::string_view p) {
        list.push_back(std::string(p) + ": " + e.Description);
        return vb::ErrAction::Ignore;
    }};
};

TEST(PageBinding, FillingShowsEachKindOfBox) {
    const vb::Variant null = vb::Variant::Null();
    struct Case {
        vb::Variant amount, note, dater, birth, gate, flag, type;
        QString amountText, noteText, daterText, birthText;
        int gateValue, flagValue;
        QString typeText;
    };
    // In the last row a Dater of slashes and blanks shows the same empty mask as Null does. Its
    // gate of -1 ends as check value 1, just as the 2 in the row before it.
    const Case cases[] = {
        // Null: numbers 0, texts and lists empty, dates the empty mask, check boxes clear.
        {null, null, null, null, null, null, null, "0", "", "__/__/____", "__/__/____", 0, 0, ""},
        // Values: numbers as numbers, texts trimmed, any non-zero checks.
        {vb::Variant(-1.5), vb::Variant(" hi "), vb::Variant("09/30/2004"),
         vb::Variant(vb::Date::fromParts(2004, 9, 30)), vb::Variant::Integer(2), vb::Variant(true),
         vb::Variant("Districts"), "-1.5", "hi", "09/30/2004", "09/30/2004", 1, 1, "Districts"},
        {vb::Variant(0.0), vb::Variant(""), vb::Variant("  /  /    "), null,
         vb::Variant::Integer(-1), vb::Variant(false), vb::Variant("SELPA AU"), "0", "",
         "__/__/____", "__/__/____", 1, 0, "SELPA AU"},
    };
    Errors errors;
    for (const auto& c : cases) {
        Page page;
        // No case has an amount of 5, so if this box were bound by mistake its text would change
        // and the last check in the loop would fail.
        page.capital->setText("5");
        auto rs = pageRecordset();
        rs->AddNew();
        const std::pair<const char*, vb::Variant> values[] = {{"AMOUNT", c.amount},
                                                              {"NOTE", c.note},
                                                              {"Dater", c.dater},
                                                              {"StudentBirthDate", c.birth},
                                                              {"GateParticipation", c.gate},
                                                              {"FLAG", c.flag},
                                                              {"InPmtType", c.type}};
        for (const auto& [name, v] : values) rs->setValue(name, v);
        rs->Update();
        SetValuesFromRs(rs, page.controls(), false);
        const std::string at = c.amountText.toStdString();
        EXPECT_EQ(page.amount->Text(), c.amountText) << at;
        EXPECT_EQ(page.note->Text(), c.noteText) << at;
        EXPECT_EQ(page.dater->Text(), c.daterText) << at;
        EXPECT_EQ(page.birth->Text(), c.birthText) << at;
        EXPECT_EQ(page.gate->Value(), c.gateValue) << at;
        EXPECT_EQ(page.flag->Value(), c.flagValue) << at;
        EXPECT_EQ(page.type->Text(), c.typeText) << at;
        EXPECT_EQ(page.capital->Text(), "5");
    }
    // The message after << is evaluated only when the check fails, which means the list has an
    // entry, so front() is never called on an empty list.
    EXPECT_TRUE(errors.list.empty()) << errors.list.front();
}

// Each box set here starts with something other than its blank state, so one that the blanking
// skips keeps its old content and fails its check.
TEST(PageBinding, BlankingReadsNoRow) {
    Errors errors;
    Page page;
    page.amount->setText("7");
    page.note->setText("x");
    page.dater->setText("01/02/2004");
    page.gate->setValue(1);
    page.type->setListIndex(1);
    auto rs = pageRecordset();  // empty: reading it would fail
    SetValuesFromRs(rs, page.controls(), true);
    EXPECT_EQ(page.amount->Text(), "0");
    EXPECT_EQ(page.note->Text(), "");
    EXPECT_EQ(page.dater->Text(), "__/__/____");
    EXPECT_EQ(page.gate->Value(), 0);
    EXPECT_EQ(page.type->ListIndex(), -1);
    EXPECT_TRUE(errors.list.empty()) << errors.list.front();
}

TEST(PageBinding, WritingStoresNumbersTextsAndFlags) {
    struct Case {
        QString amount, note, birth;
        int gate, flag, type;  // type: list index
        vb::Variant amountValue, noteValue, birthValue, gateValue, flagValue, typeValue;
    };
    const vb::Variant null = vb::Variant::Null();
    // An empty amount is stored as 0, not Null, and "(1.50)" as -1.5. An empty note becomes Null,
    // while a single blank is kept as it is. List index -1, nothing chosen, is stored as Null.
    const Case cases[] = {
        {"(1.50)", "", "", 1, 1, 0, vb::Variant(-1.5), null, null, vb::Variant::Integer(1),
         vb::Variant(true), vb::Variant("SELPA AU")},
        {"1,234.50", "a note", "09/30/2004", 2, 0, -1, vb::Variant(1234.5), vb::Variant("a note"),
         vb::Variant(vb::Date::fromParts(2004, 9, 30)), vb::Variant::Integer(0), vb::Variant(false),
         null},
        {"", " ", "", 0, 0, 1, vb::Variant(0.0), vb::Variant(" "), null, vb::Variant::Integer(0),
         vb::Variant(false), vb::Variant("Districts")},
    };
    Errors errors;
    for (const auto& c : cases) {
        Page page;
        page.amount->setText(c.amount);
        page.note->setText(c.note);
        page.birth->setText(c.birth);
        // Only a check value of 1 is stored as 1: the second case sets 2 and expects 0. Filling
        // works differently, since there a stored 2 checks the box.
        page.gate->setValue(c.gate);
        page.flag->setValue(c.flag);
        page.type->setListIndex(c.type);
        auto rs = pageRecordset();
        rs->AddNew();
        // The values go into the row that AddNew has just started, and the checks read them back
        // from it without an Update.
        SetValuesInRs(rs, page.controls());
        const std::string at = c.amount.toStdString();
        EXPECT_TRUE(rs->Value("AMOUNT").identical(c.amountValue)) << at;
        EXPECT_TRUE(rs->Value("NOTE").identical(c.noteValue)) << at;
        EXPECT_TRUE(rs->Value("StudentBirthDate").identical(c.birthValue)) << at;
        EXPECT_TRUE(rs->Value("GateParticipation").identical(c.gateValue)) << at;
        EXPECT_TRUE(rs->Value("FLAG").identical(c.flagValue)) << at;
        EXPECT_TRUE(rs->Value("InPmtType").identical(c.typeValue)) << at;
        // Dater is a text column, so the untouched mask is stored as text. The empty birth date
        // box, whose column is a date, is expected to store Null instead.
        EXPECT_EQ(vb::CStr(rs->Value("Dater")), "__/__/____") << at;  // an empty date box as typed
    }
    EXPECT_TRUE(errors.list.empty()) << errors.list.front();
}

// A result of true means that at least one pair of units differs, whatever the function's name
// suggests. In the second case the DIS pair holds 1.0 and 1.5, which is enough although the other
// three pairs agree.
TEST(InfantFundingCheck, UnitsThatDifferAskForAJustification) {
    const vb::Variant null = vb::Variant::Null();
    const vb::Variant v0(0.0), v1(1.0), v15(1.5), v25(2.5), v3(3.0);
    struct Case {
        // In each pair, index 0 goes to the InAlloc column and index 1 to the InOp column.
        vb::Variant sdc1[2], sdc2[2], rs[2], dis[2];
        bool expected;
    };
    // The last case has a Null in both SDC pairs and still expects true, because RS holds 1.0
    // against 3.0: a Null pair is passed over and does not end the comparison.
    const Case cases[] = {
        {{v25, v25}, {v0, v0}, {v1, v1}, {v0, v0}, false},
        {{v25, v25}, {v0, v0}, {v1, v1}, {v1, v15}, true},  // only the DIS pair differs
        {{null, v3}, {v0, v0}, {v1, v1}, {v0, v0}, false},  // a Null side is no difference
        {{null, v3}, {v0, null}, {v1, v3}, {v0, v0}, true},
    };
    for (const auto& c : cases) {
        auto rs = fabricated({{"InAllocSDC1", ado::adDouble},
                              {"InOpSDC1", ado::adDouble},
                              {"InAllocSDC2", ado::adDouble},
                              {"InOpSDC2", ado::adDouble},
                              {"InAllocRs", ado::adDouble},
                              {"InOpRs", ado::adDouble},
                              {"InAllocDIS", ado::adDouble},
                              {"InOpDIS", ado::adDouble}});
        rs->AddNew();
        rs->setValue("InAllocSDC1", c.sdc1[0]);
        rs->setValue("InOpSDC1", c.sdc1[1]);
        rs->setValue("InAllocSDC2", c.sdc2[0]);
        rs->setValue("InOpSDC2", c.sdc2[1]);
        rs->setValue("InAllocRs", c.rs[0]);
        rs->setValue("InOpRs", c.rs[1]);
        rs->setValue("InAllocDIS", c.dis[0]);
        rs->setValue("InOpDIS", c.dis[1]);
        rs->Update();
        EXPECT_EQ(bTab4CheckPassed(rs), c.expected);
    }
}

}  // namespace

namespace rwtest {
namespace {

// The schools of a table come once each, also when the directory holds a second year.
TEST_F(StatusTest, SchoolListTakesTheDirectoryRowOfTheYear) {
    exec(
        "CREATE TABLE NsSchools (FISCAL_YEAR LONG, PERIOD_ID LONG, COUNTY_ID LONG, "
        "SCHOOL_DISTRICT_ID LONG, SCHOOL_ID LONG)");
    // The same school is stored under two periods, so a list that ignored the period could show it
    // twice.
    exec("INSERT INTO NsSchools VALUES (2004, 2, 98, 98711, 9802001)");
    exec("INSERT INTO NsSchools VALUES (2004, 3, 98, 98711, 9802001)");  // another period
    // With this row the directory knows the school under two years. A look-up by the ids alone
    // would return two rows, or last year's name.
    exec(
        "INSERT INTO QVN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, LEA_TYPE, "
        "SCHOOL_NAME) VALUES (2003, 98, 98711, 9802001, 4, 'Last year''s name')");
    // getSchoolList receives only the table's name, so the county, district, year and period have
    // to be set in program() before the call.
    program().CountyID = 98;
    program().DistrictID = 98711;
    program().ReportYear = 2004;
    program().ReportPeriod = 2;
    auto rs = app::getSchoolList("NsSchools");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    rs->MoveFirst();
    EXPECT_EQ(vb::CLng(rs->Value("school_id")), 9802001);
    EXPECT_EQ(vb::CStr(rs->Value("school_name")), "Brackenridge Hill School");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace rwtest

// A text box takes at most what its column holds, whether the page is filled or blanked; a box
// with a smaller limit of its own keeps it, and a date box keeps its mask's.
TEST(PageBindingLimits, ATextBoxTakesAtMostWhatItsColumnHolds) {
    // With clear set the recordset has no row at all, so the limit of 50 has to come from the
    // column's definition and not from a stored value.
    for (bool clear : {true, false}) {
        Page p;
        ado::RecordsetPtr rs = pageRecordset();
        if (!clear) {
            rs->AddNew();
            rs->setValue("NOTE", vb::Variant("stored"));
        }
        SetValuesFromRs(rs, p.controls(), clear);
        EXPECT_EQ(p.note->MaxLength(), 50) << clear;
        // The Dater column is also text of size 50, yet its box keeps a MaxLength of 0, because
        // the mask already fixes how much can be typed.
        EXPECT_EQ(p.dater->MaxLength(), 0) << clear;
        EXPECT_EQ(textColumnSize(*rs, "NOTE"), 50);
        EXPECT_EQ(textColumnSize(*rs, "AMOUNT"), 0);
        // A column that is missing gives 0, the same answer as a column that is not text, so 0
        // means there is no limit to apply.
        EXPECT_EQ(textColumnSize(*rs, "MISSING"), 0);
    }
    // The box's own 20 is below the column's 50 and has to survive the binding.
    Page own;
    own.note->setMaxLength(20);
    SetValuesFromRs(pageRecordset(), own.controls(), true);
    EXPECT_EQ(own.note->MaxLength(), 20);
}
