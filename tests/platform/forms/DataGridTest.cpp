// The data grid and the data-bound combo over a fabricated recordset.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "ado/Recordset.h"
#include "forms/DataCombo.h"
#include "forms/DataGrid.h"
#include "forms/Form.h"
#include "forms/Twips.h"

using namespace forms;

namespace {

// Builds the recordset in memory: the fields are appended before Open, and the rows are added
// after it. COUNTY_ID runs from 1 to 4, so a row's id is one more than its grid row, which the
// tests' expected numbers lean on.
ado::RecordsetPtr districts() {
    auto rs = std::make_shared<ado::Recordset>();
    rs->Fields().Append("COUNTY_ID", ado::adInteger);
    rs->Fields().Append("DISTRICT_NAME", ado::adVarWChar, 40);
    rs->setCursorLocation(ado::adUseClient);
    rs->setLockType(ado::adLockBatchOptimistic);
    rs->Open();
    const char* names[] = {"Alpha", "Beta", "Gamma", "Delta"};
    for (int i = 0; i < 4; ++i) {
        rs->AddNew();
        rs->setValue("COUNTY_ID", vb::Variant::Long(i + 1));
        rs->setValue("DISTRICT_NAME", names[i]);
        rs->Update();
    }
    // The last Update leaves the position on the row just added. The tests expect to start at the
    // first row.
    rs->MoveFirst();
    return rs;
}

// Grid and test share one recordset, so a test can move either side and look at the other. One
// counter follows the grid's signal, the other the recordset's own moves.
class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rs = districts();
        // The form is the grid's Qt parent and deletes it, so the fixture has no delete of its
        // own.
        grid = new DataGrid(&form);
        grid->Move(0, 0, 9000, 3000);
        grid->setDataSource(rs);
        // Both counters are hooked up after the data source is set, so nothing raised while
        // binding is counted.
        QObject::connect(grid, &DataGrid::RowColChange, [this] { ++rowChanges; });
        rs->onMoveComplete([this](const ado::MoveCompleteEvent&) { ++moves; });
        form.Move(0, 0, 10000, 4000);
        form.show();
        // The tests click at positions taken from the laid-out grid, so the window must be up
        // first. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    Form form;
    DataGrid* grid = nullptr;
    ado::RecordsetPtr rs;
    int rowChanges = 0;
    int moves = 0;
};

}  // namespace

TEST_F(GridTest, ColumnsByIndexAndNameWithWidthsAndFormats) {
    ASSERT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    // The name is matched without regard to case, and gives the very same column object as the
    // index does.
    GridColumn* id = grid->Columns("county_id");
    EXPECT_EQ(id, grid->Columns(0));
    // Each zero is a digit that must be shown: 1 under two zeros reads 01, and 4 under seven reads
    // 0000004.
    id->setNumberFormat("00");
    EXPECT_EQ(grid->cellText(0, 0), "01");
    id->setNumberFormat("0000000");
    EXPECT_EQ(grid->cellText(3, 0), "0000004");
    EXPECT_EQ(grid->model()->data(grid->model()->index(3, 0)).toString(), "0000004");
    grid->Columns(1)->setCaption("DISTRICT");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "DISTRICT");
    EXPECT_EQ(grid->Columns("District"), grid->Columns(1));  // by caption too
    grid->Columns(1)->setWidth(5000);
    EXPECT_EQ(grid->Columns(1)->Width(), 5000);
    // 5000 twips at 15 to the pixel is 333.3, drawn as 333. Width still answers 5000, which could
    // not be had back from the pixels (333 * 15 = 4995).
    EXPECT_EQ(grid->columnWidth(1), 333);
    // Hiding takes the column out of the model's count, yet Columns(0) still reaches it.
    grid->Columns(0)->setVisible(false);
    EXPECT_FALSE(grid->Columns(0)->Visible());
    EXPECT_EQ(grid->model()->columnCount(), 1);
    try {
        grid->Columns("NOPE");
        ADD_FAILURE() << "an unknown column was found";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.Number, 6147);
    }
}

// A click on a heading names the column among the grid's columns: a hidden column before it
// still counts.
TEST_F(GridTest, AHeadingClickGivesTheColumnsIndexWithAHiddenColumnBeforeIt) {
    std::vector<int> clicked;
    QObject::connect(grid, &DataGrid::HeadClick, [&](int col) { clicked.push_back(col); });
    QHeaderView* heads = grid->horizontalHeader();
    // The section counts drawn headings only. The click goes to the middle of the heading, away
    // from the edges, where a header view may take a press as the start of a resize.
    auto clickHeading = [&](int section) {
        const QPoint at(heads->sectionViewportPosition(section) + heads->sectionSize(section) / 2,
                        heads->height() / 2);
        QTest::mouseClick(heads->viewport(), Qt::LeftButton, {}, at);
    };
    clickHeading(1);
    grid->Columns(0)->setVisible(false);
    clickHeading(0);  // DISTRICT_NAME, now drawn first
    EXPECT_EQ(clicked, (std::vector<int>{1, 1}));
}

// A column made 0 wide (or not Visible) is not drawn: the arrow keys pass it, a screen reader's
// table has no such column, and its values are read as before; given a width, it is drawn again
// in its place.
TEST(GridColumns, AColumnNotDrawnIsPassedByTheArrowsAndLeftOutOfTheReadersTableButKeepsItsValues) {
    auto rs = std::make_shared<ado::Recordset>();
    for (const char* f : {"SELECTED", "CORRECTED", "DISTRICT_NAME"})
        rs->Fields().Append(f, ado::adVarWChar, 40);
    rs->setCursorLocation(ado::adUseClient);
    rs->setLockType(ado::adLockBatchOptimistic);
    rs->Open();
    for (const char* name : {"Alpha", "Beta"}) {
        rs->AddNew();
        rs->setValue("SELECTED", "No");
        rs->setValue("CORRECTED", "Yes");
        rs->setValue("DISTRICT_NAME", name);
        rs->Update();
    }
    rs->MoveFirst();
    Form form;
    auto* grid = new DataGrid(&form);
    grid->Move(0, 0, 9000, 3000);
    grid->setDataSource(rs);
    form.Move(0, 0, 10000, 4000);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Joining the headings into one string checks in a single comparison which columns are there
    // and in what order.
    auto readersColumns = [&] {
        QStringList headings;
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(grid)->tableInterface();
        for (int c = 0; c < table->columnCount(); ++c) headings << table->columnDescription(c);
        return headings.join(QLatin1Char(' ')).toStdString();
    };
    GridColumn* corrected = grid->Columns("CORRECTED");
    corrected->setWidth(0);
    EXPECT_EQ(corrected->Width(), 0);
    // A width of 0 and Visible are separate settings: the column is not drawn, but Visible stays
    // true.
    EXPECT_TRUE(corrected->Visible());
    EXPECT_EQ(readersColumns(), "SELECTED DISTRICT_NAME");
    EXPECT_EQ(corrected->Value().asString(), "Yes");
    EXPECT_EQ(corrected->ColIndex(), 1);

    grid->setFocus(Qt::TabFocusReason);
    grid->setCol(0);
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2) << "Right from SELECTED lands on a column not drawn";
    // The cell's centre is mapped from the viewport to the grid itself, then to twips, because
    // ColContaining measures from the grid's edge. Its answer, 2, counts the column not drawn.
    const QRect name = grid->visualRect(grid->currentIndex());
    EXPECT_EQ(grid->ColContaining(pixelsToTwips(grid->viewport()->mapTo(grid, name.center()).x())),
              2);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(corrected->Text(), "Yes");
    // CORRECTED reads Yes in both rows, so it is this value that shows the row did move.
    EXPECT_EQ(grid->Columns("DISTRICT_NAME")->Text(), "Beta");

    corrected->setWidth(1100);
    EXPECT_EQ(corrected->Width(), 1100);
    EXPECT_EQ(readersColumns(), "SELECTED CORRECTED DISTRICT_NAME");
    // The current cell is now drawn one place further right, but Col counted the undrawn column
    // all along and stays 2.
    EXPECT_EQ(grid->Col(), 2);
    corrected->setVisible(false);
    EXPECT_EQ(readersColumns(), "SELECTED DISTRICT_NAME");
    EXPECT_EQ(corrected->Width(), 1100);
    corrected->setVisible(true);
    EXPECT_EQ(readersColumns(), "SELECTED CORRECTED DISTRICT_NAME");
    EXPECT_EQ(grid->columnWidth(1), twipsToPixels(1100));
}

TEST_F(GridTest, FollowsTheRecordsetAndMovesIt) {
    EXPECT_EQ(grid->currentIndex().row(), 0);
    rs->MoveNext();
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->Columns("DISTRICT_NAME")->Text(), "Beta");
    EXPECT_EQ(rowChanges, 1);
    {
        // While this object lives, the grid follows the recordset without raising RowColChange:
        // the row becomes 3 and the count stays 1. The braces end it before the click below, which
        // must count.
        DataGrid::Quiet quiet(*grid);
        rs->MoveLast();
    }
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(rowChanges, 1);

    // A click on a row moves the recordset there, once.
    moves = 0;
    // Grid rows start at 0 and AbsolutePosition at 1, so row 2 is position 3. A single move shows
    // that the grid, in following the recordset, does not move it again.
    QRect cell = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(rowChanges, 2);
    EXPECT_EQ(grid->Row(), 2);

    grid->setRow(0);
    EXPECT_EQ(rs->Value("DISTRICT_NAME").asString(), "Alpha");
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(), "\u25BA");
}

TEST_F(GridTest, MouseDownReportsRowAndColumnWithTheSelectorStrip) {
    QList<QPoint> downs;
    // The signal's x and y go unchanged into ColContaining and RowContaining, so all of them must
    // use the same units and origin.
    QObject::connect(grid, &DataGrid::MouseDown, [&](int, int, int x, int y) {
        downs << QPoint(grid->ColContaining(x), grid->RowContaining(y));
    });
    QRect cell = grid->visualRect(grid->model()->index(1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QHeaderView* strip = grid->verticalHeader();
    int y = strip->sectionViewportPosition(3) + strip->sectionSize(3) / 2;
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, QPoint(4, y));
    ASSERT_EQ(downs.size(), 2);
    EXPECT_EQ(downs[0], QPoint(1, 1));
    EXPECT_EQ(downs[1], QPoint(-1, 3));  // column -1: the record-selector strip
    // A press on the strip moves the recordset too: row 3 is position 4.
    EXPECT_EQ(rs->AbsolutePosition(), 4);
}

TEST_F(GridTest, ByKeyArrowsMoveTheRowEnterActsAsItsSelectorAndTabLeavesAndTheFocusShows) {
    auto* next = new QPushButton(&form);
    // The grid is 3000 twips high, 200 pixels, so the button at 220 lies below it.
    next->move(0, 220);
    next->show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QList<QPoint> downs;
    int clicks = 0;
    QObject::connect(grid, &DataGrid::MouseDown, [&](int button, int, int x, int y) {
        EXPECT_EQ(button, 1);
        downs << QPoint(grid->ColContaining(x), grid->RowContaining(y));
    });
    QObject::connect(grid, &DataGrid::Click, [&] { ++clicks; });
    next->setFocus(Qt::TabFocusReason);
    // Taken while the button has the focus, as the picture to compare with once the grid has it.
    const QImage withoutFocus = grid->grab().toImage();
    grid->setFocus(Qt::TabFocusReason);
    EXPECT_NE(grid->grab().toImage(), withoutFocus);  // the focused grid shows it
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    // Return raises MouseDown with button 1 and then counts as one Click, at a point that resolves
    // to the strip.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs[0], QPoint(-1, 2));  // the record-selector strip of the current row
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
}

TEST_F(GridTest, RefreshAfterTheRecordsetChanges) {
    rs->setFilter("COUNTY_ID > 2");
    // The grid shows the filtered rows without a call to Refresh: ids 3 and 4 remain, so Gamma is
    // now row 0.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->cellText(0, 1), "Gamma");
    rs->setFilter("");
    rs->AddNew();
    rs->setValue("COUNTY_ID", vb::Variant::Long(5));
    rs->setValue("DISTRICT_NAME", "Epsilon");
    rs->Update();
    grid->Refresh();
    EXPECT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->currentIndex().row(), rs->AbsolutePosition() - 1);
    // With no data source the grid has no rows, and Row answers -1 for no current row.
    grid->setDataSource(nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->Row(), -1);
}

TEST(DataCombo, ListFromARecordsetWithBoundValues) {
    auto rs = districts();
    DataCombo combo;
    combo.setStyle(DataCombo::DropdownList);
    int changes = 0;
    QObject::connect(&combo, &DataCombo::Change, [&] { ++changes; });
    combo.setListField("DISTRICT_NAME");
    combo.setBoundColumn("COUNTY_ID");
    combo.setRowSource(rs);
    EXPECT_EQ(combo.ListCount(), 4);
    EXPECT_EQ(combo.BoundText(), "");
    combo.setBoundText("2");
    EXPECT_EQ(combo.Text(), "Beta");
    // The text is matched without regard to case, and BoundText then gives the COUNTY_ID of that
    // row as text.
    combo.setText("gamma");
    EXPECT_EQ(combo.BoundText(), "3");
    // One change for setBoundText and one for setText. The handler was connected before the list
    // was filled, so filling it raised none.
    EXPECT_EQ(changes, 2);
    combo.setBoundText("9");
    EXPECT_EQ(combo.Text(), "");
    EXPECT_EQ(rs->AbsolutePosition(), 1);  // filling the list left the row source where it was
}
