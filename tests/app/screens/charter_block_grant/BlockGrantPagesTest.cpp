// The pages of the charter block grant screen: which controls each page opens for a record type,
// period, ceased-operation answer and track mode; the track and answer reactions; change
// reporting of typed values and answers against writes by code.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <memory>

#include "app/screens/charter_block_grant/BlockGrantPages.h"
#include "forms/Label.h"

namespace {

using app::blockgrant::pageFacts;
using forms::entry::EntryPage;
using forms::entry::TrackPage;

// The column name is given without a prefix. A missing box is recorded as a failure and then reads
// as closed, so the pointer is not followed when null and a misspelt name fails even under
// EXPECT_FALSE.
bool open(const EntryPage& page, const char* column) {
    forms::NumBox* b = page.Box(QString::fromLatin1(column));
    EXPECT_NE(b, nullptr) << column;
    return b && b->isEnabled();
}

TEST(BlockGrantPages, AdaAndNpsBoxesOpenForAttendanceRowsOnly) {
    EntryPage ada(app::blockgrant::adaPageSpec());
    EntryPage nps(app::blockgrant::npsLciPageSpec());
    struct Case {
        int type;
        bool adaOpen;
        bool npsOpen;
    };
    // Type 0: no row shown yet, the design state (open) stays.
    const Case cases[] = {{0, true, true}, {2, false, false}, {1, true, true}, {11, true, true}};
    // Both pages live through all the cases, so the order of the table matters. Type 0 must come
    // first, while the boxes still have their design state; types 1 and 11 come after type 2 has
    // closed the boxes and so prove that they open again.
    for (const Case& c : cases) {
        ada.SetLEAType(pageFacts(c.type, 2, false));
        nps.SetLEAType(pageFacts(c.type, 2, false));
        EXPECT_EQ(open(ada, "Kinder1"), c.adaOpen) << c.type;
        EXPECT_EQ(open(ada, "ClassG9to124"), c.adaOpen) << c.type;
        EXPECT_EQ(open(ada, "RES_HIGH_GRADE1TO12_ENROLL"), c.adaOpen) << c.type;
        // This box is closed even for type 0, so its design closes it and no record type opens it.
        EXPECT_FALSE(open(ada, "RES_ELEM_ADA_TOT")) << c.type;
        EXPECT_EQ(open(nps, "RES_ELEM_SP_ED_KINDER"), c.npsOpen) << c.type;
        EXPECT_EQ(open(nps, "ClassAda9to12SpEdNpsExLci"), c.npsOpen) << c.type;
    }
    EXPECT_EQ(ada.Columns().size(), 46);
    EXPECT_EQ(nps.Columns().size(), 20);
}

// Each group of ten lines stands under its heading, in the band between the group above and its
// first line.
TEST(BlockGrantPages, EachAdaGroupHasItsHeadingAboveItsFirstLine) {
    EntryPage ada(app::blockgrant::adaPageSpec());
    struct Heading {
        const char* text;
        const char* firstBox;  // the group's first line
    } headings[] = {
        {"Regular Elementary and High School", "Kinder1"},
        {"Extended Year Special Education Special Day Class (Divisor 175 Days)", "Kinder2"},
        {"Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]  "
         "(Divisor 175 Days)",
         "Kinder3"},
        {"Extended Year Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]  "
         "(Divisor 175 Days)",
         "Kinder4"},
    };
    for (const Heading& h : headings) {
        SCOPED_TRACE(h.text);
        const forms::Label* found = nullptr;
        // The captions are compared whole, including the two spaces before "(Divisor", so a
        // changed blank in the page's text leaves the heading unfound. If several labels matched,
        // the last one would be measured.
        for (forms::Control* c : ada.Controls()) {
            auto* label = dynamic_cast<const forms::Label*>(c->asWidget());
            if (label && label->Caption() == QString::fromLatin1(h.text)) found = label;
        }
        // The assertion has to end the test, since the lines below follow the pointer.
        ASSERT_NE(found, nullptr);
        // The page is never shown, so isVisible() would be false for each label. isVisibleTo()
        // asks whether the label would appear if the page did.
        EXPECT_TRUE(found->isVisibleTo(&ada));
        const int first = ada.Box(QString::fromLatin1(h.firstBox))->Top();
        EXPECT_LT(found->Top(), first);
        EXPECT_LE(found->Top() + found->Height(), first);
        // With a first line at 3000, the heading must begin between 2301 and 2999, and its lower
        // edge may touch 3000 but not pass it. The lower bound catches a heading that has slipped
        // up into the group before.
        EXPECT_GT(found->Top(), first - 700);
    }
}

TEST(BlockGrantPages, PlaceholdersShowZeroAndAreNeverBound) {
    EntryPage ada(app::blockgrant::adaPageSpec());
    EntryPage nps(app::blockgrant::npsLciPageSpec());
    for (const char* name : {"Unused1", "Unused40"}) {
        forms::Control* cell = ada.Placeholder(QString::fromLatin1(name));
        // This stops the test before the cell is used. The static_cast below checks nothing at run
        // time and relies on these two placeholders being NumBox cells.
        ASSERT_NE(cell, nullptr) << name;
        EXPECT_FALSE(cell->Enabled());
        EXPECT_EQ(static_cast<forms::NumBox*>(cell)->text(), "0.00");
    }
    ASSERT_NE(nps.Placeholder("unused110"), nullptr);
    ASSERT_NE(nps.Placeholder("Label10"), nullptr);
    // No placeholder is a column of the page: the row binding takes "txt" boxes only.
    for (forms::Control* c : ada.Controls()) {
        if (c->Name().startsWith("Unused")) {
            EXPECT_FALSE(c->Name().startsWith("txt"));
        }
    }
    // Box() gives null for a name that is not a column of the page. It is called directly because
    // open() would report the null as a failure.
    EXPECT_EQ(nps.Box("RES_HIGH_SP_ED_KINDER"), nullptr);
}

// (record type, period, ceased, track mode) -> open controls of the days page.
TEST(BlockGrantPages, DaysPageEnablingByRecordTypePeriodCeasedAndTrackMode) {
    enum class Mode { None, Single, MultiNoTrack, MultiTrack };
    struct Case {
        int type;
        int period;
        bool ceased;
        Mode mode;
        bool single, multiBoxes, choices, list;
    };
    // The choices open for types 1 and 11 when the period is 3 or the school has ceased. The
    // single-track box also needs Option1, the list needs Option2, and the multi-track boxes need
    // a picked track on top of that. So {11, 1, true, MultiTrack} opens everything but the
    // single-track box, while type 2 opens nothing even in period 3.
    const Case cases[] = {
        {1, 2, false, Mode::None, false, false, false, false},
        {11, 2, false, Mode::None, false, false, false, false},
        {1, 3, false, Mode::None, false, false, true, false},
        {11, 2, true, Mode::None, false, false, true, false},
        {1, 3, false, Mode::Single, true, false, true, false},
        {1, 3, false, Mode::MultiNoTrack, false, false, true, true},
        {1, 3, false, Mode::MultiTrack, false, true, true, true},
        {11, 1, true, Mode::MultiTrack, false, true, true, true},
        {2, 3, false, Mode::None, false, false, false, false},
    };
    for (const Case& c : cases) {
        // A page is built for each case, so that a track choice clicked in one case cannot carry
        // over into the next.
        TrackPage page(app::blockgrant::daysPageSpec());
        // The record type has to be set before the clicks, because click() does nothing on a
        // disabled button.
        page.SetLEAType(pageFacts(c.type, c.period, c.ceased));
        // The user's choice after the page was set up.
        switch (c.mode) {
            case Mode::None: break;
            case Mode::Single:
                page.Option("Option1")->click();
                break;
            case Mode::MultiNoTrack:
                page.Option("Option2")->click();
                break;
            case Mode::MultiTrack:
                page.Option("Option2")->click();
                page.List("cboTrack")->setListIndex(1);
                break;
        }
        // The text names the failing case; the fourth one, for example, reads "11/2 ceased mode
        // 0".
        const std::string at = std::to_string(c.type) + "/" + std::to_string(c.period) +
                               (c.ceased ? " ceased" : "") + " mode " +
                               std::to_string(static_cast<int>(c.mode));
        EXPECT_EQ(open(page, "NumberOfSchDayST"), c.single) << at;
        EXPECT_EQ(open(page, "NumberOfSchDayMT"), c.multiBoxes) << at;
        EXPECT_EQ(open(page, "KADA"), c.multiBoxes) << at;
        EXPECT_EQ(open(page, "ClassAda9to12NpsLciMulti"), c.multiBoxes) << at;
        EXPECT_EQ(page.Option("Option1")->isEnabled(), c.choices) << at;
        EXPECT_EQ(page.Check("chkJ13")->isEnabled(), c.choices) << at;
        EXPECT_EQ(page.List("cboTrack")->isEnabled(), c.list) << at;
        EXPECT_EQ(page.Check("CHECKSBEAppWa")->isEnabled(), c.list) << at;
    }
}

TEST(BlockGrantPages, SingleTrackDaysOnLoadChooseSingleTrack) {
    TrackPage page(app::blockgrant::daysPageSpec());
    QSignalSpy single(&page, &TrackPage::SingleTrackCheck);
    QSignalSpy changed(&page, &EntryPage::PropChanged);
    // The days must be in the box before the record type is set, because SetLEAType is the call
    // that finds them and chooses Single Track. Both spies already listen, so they also count what
    // these two calls raise.
    page.setColumnValue("NumberOfSchDayST", 180);
    page.SetLEAType(pageFacts(1, 3, false));
    EXPECT_TRUE(page.SingleTrack());
    EXPECT_EQ(single.count(), 1);
    EXPECT_TRUE(open(page, "NumberOfSchDayST"));
    // Set up by code: nothing was typed.
    EXPECT_EQ(changed.count(), 0);
}

TEST(BlockGrantPages, TrackChoicesAndPicksAsTheUserMakesThem) {
    TrackPage page(app::blockgrant::daysPageSpec());
    page.SetLEAType(pageFacts(1, 3, false));
    // The spies start after the set-up, so the counts below belong to the choices made from this
    // point on.
    QSignalSpy changed(&page, &EntryPage::PropChanged);
    QSignalSpy multi(&page, &TrackPage::MultiTrackCheck);
    QSignalSpy clicked(&page, &TrackPage::MultiTrackClicked);
    QSignalSpy sbe(&page, &TrackPage::SBEChecked);

    // A figure other than 0 is needed, or the reset by Option2 could not be seen. Written by code,
    // it adds nothing to the change count.
    page.setColumnValue("NumberOfSchDayST", 175);
    page.Option("Option2")->click();
    EXPECT_EQ(multi.count(), 1);
    EXPECT_EQ(page.ColumnValue("NumberOfSchDayST"), 0);
    // The answer is the user's: it marks the page changed (the days set to 0 do not).
    EXPECT_EQ(changed.count(), 1);

    // The screen loads the picked track in its handler.
    QObject::connect(&page, &TrackPage::MultiTrackClicked, [&] {
        // The loader joins the picked letter to each base name and asks the function for that
        // column. Index 2 is track C, so box KADA is filled from "CKADA" with 12.5 and the other
        // track boxes get 0.
        page.tracks().load(page, page.SelectedLetter(),
                           [](const QString& c) { return c == "CKADA" ? 12.5 : 0.0; });
    });
    page.List("cboTrack")->setListIndex(2);
    // The count is 1 although Option2 was clicked before, so the multi-track answer alone does not
    // raise this signal; a pick from the list does.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(page.SelectedLetter(), "C");
    EXPECT_EQ(page.ColumnValue("KADA"), 12.5);
    // One change came from the answer and one from the pick. The figures loaded by the handler add
    // none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(open(page, "KADA"));

    page.Check("CHECKSBEAppWa")->click();
    EXPECT_EQ(sbe.count(), 1);
    EXPECT_EQ(page.SBEAppWa(), 1);

    // Back to single track: the list is emptied, the waiver cleared and the track boxes closed.
    page.Option("Option1")->click();
    EXPECT_EQ(page.SelectedTrack(), "");
    EXPECT_EQ(page.SBEAppWa(), 0);
    EXPECT_FALSE(open(page, "KADA"));
    EXPECT_TRUE(open(page, "NumberOfSchDayST"));
}

TEST(BlockGrantPages, ARefusedPickShowsThePreviousTrackAgain) {
    TrackPage page(app::blockgrant::daysPageSpec());
    page.SetLEAType(pageFacts(1, 3, false));
    page.Option("Option2")->click();
    // This pick comes before the handler is connected, so Track A is accepted and becomes the
    // track to return to.
    page.List("cboTrack")->setListIndex(0);
    // The handler holds this variable by reference, so clearing it later lets picks through
    // without disconnecting anything.
    bool refuse = true;
    QObject::connect(&page, &TrackPage::MultiTrackClicked, [&] {
        if (refuse) page.KeepPreviousTrack();
    });
    page.List("cboTrack")->setListIndex(3);
    EXPECT_EQ(page.SelectedTrack(), "Track A");
    refuse = false;
    // The same index is picked again. It counts as a new pick because the refusal has put the list
    // back on Track A.
    page.List("cboTrack")->setListIndex(3);
    EXPECT_EQ(page.SelectedTrack(), "Track D");

    // A refused first pick shows no track, and the track boxes stay closed.
    TrackPage fresh(app::blockgrant::daysPageSpec());
    fresh.SetLEAType(pageFacts(1, 3, false));
    fresh.Option("Option2")->click();
    QObject::connect(&fresh, &TrackPage::MultiTrackClicked, [&] { fresh.KeepPreviousTrack(); });
    fresh.List("cboTrack")->setListIndex(1);
    EXPECT_EQ(fresh.SelectedTrack(), "");
    EXPECT_FALSE(fresh.Box("NumberOfSchDayMT")->isEnabled());
    EXPECT_FALSE(fresh.Box("KADA")->isEnabled());
}

TEST(BlockGrantPages, DaysEndMarkerTellsTheScreenOnlyWithATrackChoiceOnAttendanceRows) {
    struct Case {
        int type;
        bool choose;
        bool raised;
    };
    // The signal needs both a track choice and an attendance row: type 1 without a choice and type
    // 2 with one both stay silent.
    const Case cases[] = {{1, false, false}, {1, true, true}, {2, true, false}};
    for (const Case& c : cases) {
        TrackPage page(app::blockgrant::daysPageSpec());
        page.SetLEAType(pageFacts(c.type, 3, false));
        // The choice is set by code because the option is closed on a type 2 row, where a click
        // would do nothing and the third case would test no choice at all.
        if (c.choose) page.setSingleTrack(true);
        QSignalSpy end(&page, &EntryPage::OnReachEnd);
        page.endReached();  // Tab past the page's last stop
        EXPECT_EQ(end.count(), c.raised ? 1 : 0) << c.type << c.choose;
    }
}

TEST(BlockGrantPages, HoursPageQuestionsAndDateByRecordTypeAndPeriod) {
    struct Case {
        int type;
        int period;
        bool boxes, firstYear, ceased;
    };
    // The cease question opens only for type 2 before period 3, while the first-year question and
    // the boxes stay open for type 2 in both periods.
    const Case cases[] = {{1, 2, false, false, false},
                          {11, 3, false, false, false},
                          {2, 2, true, true, true},
                          {2, 3, true, true, false}};
    for (const Case& c : cases) {
        app::blockgrant::ctlATT_CS_BG_U_2 page;
        page.SetLEAType(pageFacts(c.type, c.period, false));
        EXPECT_EQ(open(page, "ELEM_SUMMERSCHL_GRADEK12_CORE"), c.boxes) << c.type;
        // The date is open on a type 2 row even before the first-year question is answered; it is
        // the answer No that closes it.
        EXPECT_EQ(page.DateBox("Dater")->isEnabled(), c.boxes) << c.type;
        // This box and the next stay closed in all four cases, type 2 included, so opening the
        // page must not open every box on it.
        EXPECT_FALSE(open(page, "ELEM_SUMMERSCHL_7TO8_INT_PGM"));
        EXPECT_FALSE(open(page, "HIGH_SUPPL_INS_HR_TOT"));
        EXPECT_EQ(page.Option("Opt1")->isEnabled(), c.firstYear) << c.type;
        EXPECT_EQ(page.Option("OpDayYes")->isEnabled(), c.ceased) << c.type << "/" << c.period;
    }
}

TEST(BlockGrantPages, FirstYearAnswerOpensOrEmptiesTheDateAndEveryAnswerMarksAChange) {
    app::blockgrant::ctlATT_CS_BG_U_2 page;
    page.SetLEAType(pageFacts(2, 2, false));
    EXPECT_EQ(page.Dater(), "__/__/____");
    // The date is written before the spies exist and gives the answer No something to empty.
    page.setDater("09/01/2003");
    EXPECT_EQ(page.Dater(), "09/01/2003");
    QSignalSpy changed(&page, &EntryPage::PropChanged);
    QSignalSpy answers(&page, &EntryPage::OptionChosen);

    page.Option("Opt2")->click();
    // front() must not be called on an empty list, so a missing signal ends the test at this
    // point. The first front() is the first emission, the second its first argument.
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.front().front().toString(), "Opt2");
    EXPECT_FALSE(page.DateBox("Dater")->isEnabled());
    EXPECT_EQ(page.Dater(), "__/__/____");
    EXPECT_EQ(changed.count(), 1);  // the answer, not the emptied date

    page.Option("Opt1")->click();
    EXPECT_TRUE(page.DateBox("Dater")->isEnabled());
    page.Option("OpDayYes")->click();
    // The three changes are the clicks on Opt2, Opt1 and OpDayYes.
    EXPECT_EQ(changed.count(), 3);
    // Both questions are answered; an answer by code marks nothing.
    EXPECT_TRUE(page.OptionYes());
    // Opt1 is still chosen after the click on OpDayYes, so the two questions form separate groups
    // and an answer to one does not clear the other.
    EXPECT_TRUE(page.OptionDayYes());
    page.setOptionDayNo(true);
    EXPECT_FALSE(page.OptionDayYes());
    EXPECT_EQ(changed.count(), 3);
    // A question may stay unanswered.
    page.setOptionDayNo(false);
    // Taking No away does not bring back the earlier Yes.
    EXPECT_FALSE(page.OptionDayYes() || page.OptionDayNo());
}

TEST(BlockGrantPages, ATypedValueAfterAWriteByCodeAlwaysMarksTheChange) {
    app::blockgrant::ctlATT_CS_BG_U_2 page;
    page.SetLEAType(pageFacts(2, 2, false));
    QSignalSpy changed(&page, &EntryPage::PropChanged);
    // A write that leaves the text as it was ends its scope all the same.
    page.setColumnValue("ELEM_SUMMERSCHL_GRADE7TO12", 0);
    page.setDater("__/__/____");
    // The flag marks a write by code. If it were lowered only when the text changed, these two
    // writes would leave it raised and the next typed value would go unreported.
    EXPECT_FALSE(page.suppressFlag());
    // The text is set on the box itself, past setColumnValue, so the page takes it as typed.
    page.Box("ELEM_SUMMERSCHL_GRADE7TO12")->setText("5");
    EXPECT_EQ(changed.count(), 1);
}

TEST(BlockGrantPages, DateBoxSlashMovesToTheDayOrYear) {
    app::blockgrant::ctlATT_CS_BG_U_2 page;
    forms::MaskedBox* box = page.DateBox("Dater");
    struct Case {
        int caret;
        int after;
    };
    // In "__/__/____" the month is at 0 and 1, the day at 3 and 4, and the year from 6. A slash in
    // the month moves to 3 and one in the day to 6; in the year the caret stays where it is.
    const Case cases[] = {{1, 3}, {4, 6}, {7, 7}};
    for (const Case& c : cases) {
        box->setSelStart(c.caret);
        // The signal passes the key by reference and the handler sets it to 0 to swallow the
        // slash, so a variable is needed that can be read back.
        int key = '/';
        emit box->KeyPress(key);
        EXPECT_EQ(key, 0) << c.caret;
        EXPECT_EQ(box->SelStart(), c.after) << c.caret;
    }
}

TEST(BlockGrantPages, TrackColumnsAreLettersTimesBases) {
    const auto& t = app::blockgrant::blockGrantTracks();
    EXPECT_EQ(t.bases.size(), 31);
    const QStringList all = t.all();
    // Five letters, A to E, times 31 bases make 155 columns.
    EXPECT_EQ(all.size(), 155);
    EXPECT_EQ(all.front(), "ANumberOfSchDayMT");
    EXPECT_EQ(all.back(), "EClassAda9to12NpsLciMulti");
    EXPECT_TRUE(all.contains("CClassAda4to6ExYrMulti"));
    // Every base is a box of the days page.
    TrackPage page(app::blockgrant::daysPageSpec());
    // The page has one set of boxes named by the bases without a letter, and the five tracks take
    // turns in it. A base without a box would leave its five columns with nowhere to be shown.
    for (const QString& b : t.bases) EXPECT_NE(page.Box(b), nullptr) << b.toStdString();
}

TEST(BlockGrantPages, ElementaryHighSchoolPageBindsEveryCellItsDesignOpens) {
    EntryPage page(app::blockgrant::ehsNpsLciPageSpec());
    EXPECT_EQ(page.Columns().size(), 20);
    EXPECT_TRUE(open(page, "ELEM_SP_ED_56836_4TO6"));
    // No record type is set on this page, so these states are those of the design itself.
    EXPECT_FALSE(open(page, "HIGH_SP_ED_56836_KINDER"));
    EXPECT_TRUE(open(page, "ClassB10High"));
    EXPECT_FALSE(open(page, "ClassB10Elem"));
    QSignalSpy changed(&page, &EntryPage::PropChanged);
    // A closed box is still a bound column: it takes a value from code and gives it back
    // unchanged, without reporting a change.
    page.setColumnValue("HIGH_SP_ED_56836_KINDER", 1234.5);
    EXPECT_EQ(page.ColumnValue("HIGH_SP_ED_56836_KINDER"), 1234.5);
    EXPECT_EQ(changed.count(), 0);
}

}  // namespace
