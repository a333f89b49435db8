#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "win/Help.h"

namespace {

// The help file as the program names it: the staged program folder, "help", "kelphelp.hlp".
const QString kProgramHelpFile = QStringLiteral(RW_STAGE_DIR) + "\\help\\kelphelp.hlp";

struct ScreenContext {
    qint32 id;
    const char* screen;
};

// Every context number the entry screens open, with the screen and page that opens it.
const ScreenContext kContexts[] = {
    {43, "frmATT_SD, Regular Elementary and High School ADA"},
    {44, "frmATT_SD, ROC/P and Adult ADA"},
    {45, "frmATT_SD, Supplemental Instruction"},
    {97, "frmATT_SD, Other"},
    {51, "frmATT_CS_BG_U, Elementary and High School"},
    {52, "frmATT_CS_BG_U, NPS/LCI ADA"},
    {42, "frmATT_CS_BG_U, Days of Operation"},
    {62, "frmATT_CS_BG_U, Supplemental Instructional Hours"},
    {72, "frmATT_CS_RL, Elementary and High School"},
    {73, "frmATT_CS_RL, Supplemental Instructional Hours"},
    {74, "frmATT_CS_RL, Days of Operation"},
    {77, "frmCS_BA, ADA"},
    {47, "frmATT_SD_BS, Regular ADA"},
    {48, "frmATT_SD_BS, ROC/P, Adult and Other ADA"},
    {34, "frmATT_SD_SUPP, Regular ADA"},
    {50, "frmATT_SD_SUPP, ROC/P, Adult and Other ADA"},
    {39, "frmAttCsBgCoe, Elementary and High School"},
    {41, "frmAttCsBgCoe, Supplemental Instructional Hours"},
    {36, "frmAttCsBgCoe, Days of Operation"},
    {35, "frmAttCoeBgADA, ADA"},
    {79, "frmAttCoeCcSe, ADA"},
    {144, "frmAttCoeCHCcSe, ADA"},
    {190, "frmSciCs, Elementary and High School"},
    {191, "frmSciCs, ROC/P, Adults and OrvWORKS"},
    {192, "frmSciCs, Supplemental Instructional Hours and Other"},
    {501, "frmSciCs, Days of Operation"},
    {117, "frmLeaSelpaParams, SELPA Parameters"},
    {180, "frmSeCostPool, Extraordinary Cost Pool Claim"},
    {134, "frmSeNpsLci, NPS/LCI"},
    {140, "frmInfantFunding, Infant Funding"},
    {139, "frmInfantFunding, Allocation"},
    {143, "frmInfantFunding, Transfer"},
    {141, "frmInfantFunding, Programmatic Justification"},
    {152, "frmRocpSchool, county office"},
    {67, "frmRocpSchool, school district"},
    {104, "frmRocpDistrict, ROC/P ADA"},
    {136, "frmSE_SDCOE_ROCPH, county office"},
    {92, "frmSE_SDCOE_ROCPH, other users"},
    {75, "frmEDS_CS, Additional Funding"},
    {55, "frmBRL_SD_NSCHS_ADA, Regular ADA"},
    {57, "frmBRL_SD_NSHS_ADA, Regular ADA"},
    {56, "frmBRL_SD_NSES_ADA, Regular ADA"},
    {53, "frmBRL_SD_CSP_NEW, Grades K-3"},
    {54, "frmBRL_SD_CSP_NEW, Grades 4-8"},
    {118, "frmBRL_SD_CSP_NEW, Small Schools"},
    {181, "frmGate, county office"},
    {182, "frmGate, other users"},
    {183, "frmHighRiskYouth, First Time Offenders, county office"},
    {184, "frmHighRiskYouth, First Time Offenders, other users"},
    {185, "frmHighRiskYouth, Transitioning Youth, county office"},
    {186, "frmHighRiskYouth, Transitioning Youth, other users"},
};

TEST(WinHelp, EveryScreenContextHasATopic) {
    const win::HelpFile help = win::LoadHelpFile(kProgramHelpFile);
    ASSERT_FALSE(help.html.isEmpty()) << kProgramHelpFile.toStdString();
    EXPECT_TRUE(help.html.endsWith("/Help/kelphelp.html")) << help.html.toStdString();
    for (const ScreenContext& c : kContexts) {
        const QString anchor = help.contexts.value(c.id);
        EXPECT_TRUE(!anchor.isEmpty() && help.anchors.contains(anchor))
            << c.id << " " << c.screen << " -> '" << anchor.toStdString() << "'";
    }
    EXPECT_TRUE(
        help.anchors.contains(help.keywords.value(QString(win::kMainHelpKeyword).toLower())));
    EXPECT_TRUE(help.anchors.contains("contents"));

    // Every link between topics leads to a topic.
    QFile file(help.html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression link("href=\"#([^\"]+)\"");
    for (auto it = link.globalMatch(text); it.hasNext();) {
        const QString target = it.next().captured(1);
        EXPECT_TRUE(help.anchors.contains(target)) << target.toStdString();
    }
}

TEST(WinHelp, HelpWindowOpensAtTheTopic) {
    EXPECT_TRUE(win::ShowHelpContext(kProgramHelpFile, 97));
    QTextBrowser* window = win::HelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->window()->isModal());
    EXPECT_EQ(window->window()->windowTitle(), "Rollwerk Help");
    EXPECT_EQ(window->source().fragment(), "att-sd-other");
    // The caret at the topic's heading, where a reader begins.
    EXPECT_TRUE(window->textCursor().block().text().startsWith("District Attendance: Other"))
        << window->textCursor().block().text().toStdString();

    // Keywords ignore letter case; the one help window is reused.
    EXPECT_TRUE(win::ShowHelpKeyword(kProgramHelpFile, QString(win::kMainHelpKeyword).toUpper()));
    EXPECT_EQ(win::HelpWindow(), window);
    EXPECT_EQ(window->source().fragment(), "keyword-help");

    // Unknown numbers and keywords open the contents.
    EXPECT_FALSE(win::ShowHelpContext(kProgramHelpFile, 9999));
    EXPECT_EQ(window->source().fragment(), "contents");
    EXPECT_FALSE(win::ShowHelpKeyword(kProgramHelpFile, "no such keyword"));
    EXPECT_EQ(window->source().fragment(), "contents");

    // No file name (a help file number other than 1) shows nothing; a missing file says so.
    EXPECT_FALSE(win::ShowHelpContext(QString(), 43));
    EXPECT_EQ(window->source().fragment(), "contents");
    QTemporaryDir empty;
    EXPECT_FALSE(win::ShowHelpContext(empty.filePath("help/kelphelp.hlp"), 43));
    EXPECT_TRUE(window->toPlainText().contains("cannot be found"));
    window->window()->close();
}

// The help window is a window of its own: a modal window opened beside it blocks it not, and
// Escape closes it.
TEST(WinHelp, HelpWindowTakesItsKeysBesideAModalWindowAndClosesOnEscape) {
    QWidget owner;
    owner.show();
    ASSERT_TRUE(win::ShowHelpContext(kProgramHelpFile, 97));
    QWidget* window = win::HelpWindow()->window();
    QDialog modal;
    modal.setWindowModality(Qt::WindowModal);
    modal.winId();
    owner.winId();
    modal.windowHandle()->setTransientParent(owner.windowHandle());
    bool blocked = true;
    QTimer::singleShot(0, [&] {
        // A window blocked by the modal one gets no key: the help window gets Escape.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) return modal.reject();
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        blocked = window->isVisible();
        modal.reject();
    });
    modal.exec();
    EXPECT_FALSE(blocked) << "Escape did not close the help window";
}

}  // namespace

namespace {

// Help's place on a screen's room (1280 x 1024 unless told) for a 640 x 560 frame, by the window it
// was asked from and what help keeps clear of there (its buttons and menus, the control that has
// the focus).
struct Placement {
    const char* name;
    QRect owner;
    std::vector<QRect> kept;
    QRect expected;
    QRect room = QRect(0, 0, 1280, 1024);
};

const Placement kPlacements[] = {
    // Room to the window's right: beside it, a gap away, its top level with the window's.
    {"RoomToTheRight", {100, 100, 400, 300}, {{120, 120, 80, 20}}, {508, 100, 640, 560}},
    // None to the right, room to the left.
    {"RoomToTheLeftOnly", {700, 100, 500, 400}, {{720, 120, 80, 20}}, {52, 100, 640, 560}},
    // Room to the right narrower than help, wider than its least width: beside it, narrowed
    // (not in a corner of the screen away from it).
    {"NarrowRoomToTheRight", {0, 100, 780, 500}, {{20, 120, 80, 20}}, {788, 100, 492, 560}},
    {"NarrowRoomToTheLeft", {500, 100, 780, 500}, {{520, 120, 80, 20}}, {0, 100, 492, 560}},
    // A window over nearly all of the screen: the least of it covered is under a corner of the
    // screen, at the least size (400 x 300), the bottom left first ...
    {"NoRoomBesideCoversTheLeast", {100, 50, 1080, 900}, {{800, 150, 120, 20}}, {0, 724, 400, 300}},
    // ... never over the box with the focus: the bottom right where the focus is bottom left ...
    {"NeverOverTheFocus", {100, 50, 1080, 900}, {{150, 800, 100, 20}}, {880, 724, 400, 300}},
    // ... nor over its buttons along its bottom (Save to Close) and its menu bar, where every
    // corner of the screen covers one of them: just below the box with the focus, though it
    // covers more of the window there.
    {"OverNoneOfItsButtonsAndMenus",
     {100, 50, 1080, 900},
     {{150, 120, 100, 20}, {150, 880, 900, 30}, {100, 50, 1080, 20}},
     {0, 140, 400, 300}},
    // A wide screen at a scale of 1.5 (2560 x 1440 is 1706 x 960): the room either side a
    // little narrower than the least: clear of the window at the least size, and of the places
    // that cover nothing the nearest the window, beside it rather than in a corner of the screen.
    {"NoRoomBesideOnAWideScaledScreenStaysNearTheWindow",
     {400, 160, 902, 642},
     {{420, 190, 862, 20}},
     {0, 210, 400, 300},
     {0, 0, 1706, 960}},
    // Asked from no window: at the screen's right edge.
    {"FromNoWindow", {}, {}, {640, 0, 640, 560}},
};

class HelpPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(HelpPlacement, BesideTheWindowElseOverNoneOfItsButtonsMenusAndFocusCoveringTheLeast) {
    const Placement& p = GetParam();
    const QRect& room = p.room;
    const QRect placed = win::placeHelp(QSize(640, 560), room, p.owner, p.kept);
    EXPECT_EQ(placed, p.expected);
    EXPECT_TRUE(room.contains(placed));
    for (const QRect& k : p.kept) EXPECT_FALSE(placed.intersects(k)) << "over a kept place";
}

INSTANTIATE_TEST_SUITE_P(Table, HelpPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Where every place covers some of the page, help covers the least of its controls. A window over
// all but the screen's left 100 pixels, its menus along its top and its buttons along its bottom,
// and two columns of boxes 250 apart, each 200 wide and 600 tall: a 400-wide help over the gap
// covers 150 of their width at best (between x 200 and 350), and 280 of their height (below the
// menus it would cover 290, just above the buttons 280).
TEST(HelpPlacement, WhereEveryPlaceCoversSomeOfThePageItCoversTheLeastOfItsControls) {
    const QRect room(0, 0, 1024, 768);
    const QRect owner(100, 50, 900, 700);
    const std::vector<QRect> kept = {{100, 70, 900, 20}, {100, 720, 900, 20}};
    const std::vector<QRect> page = {{150, 100, 200, 600}, {600, 100, 200, 600}};
    const QRect placed = win::placeHelp(QSize(640, 560), room, owner, kept, page);
    EXPECT_TRUE(room.contains(placed));
    for (const QRect& k : kept) EXPECT_FALSE(placed.intersects(k)) << "over a kept place";
    qint64 covered = 0;
    for (const QRect& box : page) {
        const QRect both = placed.intersected(box);
        covered += qint64(both.width()) * both.height();
    }
    EXPECT_EQ(covered, 150 * 280);
    EXPECT_GE(placed.width(), 400);
    EXPECT_GE(placed.height(), 300);
}

}  // namespace
