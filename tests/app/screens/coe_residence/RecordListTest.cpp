// The record list of the three county office screens by district of residence, each run on
// every configuration: moves and the commands they open over stored rows, a typed change, and
// Cancel after a begun Add New (the row shown before comes back, or the empty list, and the
// dropped residence never reaches the table).

#include "ResidenceFixture.h"
#include "app/screens/coe_residence/ResidencePages.h"
#include "app/screens/coe_residence/ResidenceScreens.h"
#include "app/screens/common/ResidenceHeader.h"

namespace {

using coetest::kCharter;
using coetest::kOffice;

struct Config {
    const char* table;
    int formNo;
    const char* code;
    int32_t school;
    const char* column;  // a column of the first page, open for every residence typed into
};

const Config kConfigs[] = {
    {"AttCoeCcSe", 88, "ATTCOECCSE", 0, "SpecialDayClassElementary"},
    {"AttCoeCHCcSe", 47, "ATTCOECHCCSE", 0, "SpecialDayClassHigh"},
    {"AttCsBgCoeAda", 49, "ATTCSBGCOE", kCharter, "AdaKNps"},
};

void PrintTo(const Config& c, std::ostream* os) {
    *os << c.table;
}

class RecordList : public coetest::ResidenceTest, public ::testing::WithParamInterface<Config> {
  protected:
    const Config& cfg() const { return GetParam(); }
    std::string lea() const {
        return "FISCAL_YEAR = 2004 AND PERIOD_ID = 2 AND COUNTY_ID = 98 AND SCHOOL_DISTRICT_ID = " +
               std::to_string(kOffice) + " AND SCHOOL_ID = " + std::to_string(cfg().school);
    }
    long rows(const std::string& more = "1=1") {
        return count(cfg().table, lea() + " AND " + more);
    }
    void addStoredRow(int32_t residence, double value) {
        execute("INSERT INTO " + std::string(cfg().table) +
                " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                "RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, " +
                cfg().column + ") VALUES (2004, 2, 98, " + std::to_string(kOffice) + ", " +
                std::to_string(cfg().school) + ", 98, " + std::to_string(residence) + ", " +
                std::to_string(value) + ")");
    }

    app::MultiRowScreen& openScreen() {
        app::ScreenContext c = context(cfg().formNo, cfg().code, kOffice, cfg().school);
        const std::string table = cfg().table;
        if (table == "AttCoeCcSe") return open<app::frmAttCoeCcSe>(std::move(c), table);
        if (table == "AttCoeCHCcSe") return open<app::frmAttCoeCHCcSe>(std::move(c), table);
        return open<app::frmAttCoeBgADA>(std::move(c), table);
    }
    forms::entry::EntryPage& page() { return *screen_->pages().front(); }
    app::ResidenceHeader& header() { return *app::residenceHeaders(page()).front(); }
    double shown() { return page().ColumnValue(cfg().column); }
};

TEST_P(RecordList, MovesTypingAndCancelOverStoredRows) {
    // Stored out of key order: the list reads them by residence.
    addStoredRow(98733, 3);
    addStoredRow(98711, 1);
    addStoredRow(98722, 2);
    app::MultiRowScreen& screen = openScreen();
    app::RecordNavigator& nav = screen.navigator();
    EXPECT_TRUE(presenter_.messages().empty());

    enum Action { Open, Next, Last, Previous, First, Type, Cancel, AddNew, Save };
    struct Step {
        Action action;
        const char* typed;
        const char* counter;
        // Move First/Previous, Move Next/Last, Add New, Delete, Save and Cancel open.
        bool back, on, addNew, remove, save;
        const char* district;  // the residence in the header
        double value;          // the column's figure on the page
    };
    const Step steps[] = {
        {Open, nullptr, "1 of 3", false, true, true, true, true, "98711", 1},
        {Next, nullptr, "2 of 3", true, true, true, true, true, "98722", 2},
        {Last, nullptr, "3 of 3", true, false, true, true, true, "98733", 3},
        {Previous, nullptr, "2 of 3", true, true, true, true, true, "98722", 2},
        {First, nullptr, "1 of 3", false, true, true, true, true, "98711", 1},
        // A typed change closes the list until it is saved or cancelled.
        {Type, "5", "1 of 3", false, false, false, false, true, "98711", 5},
        {Cancel, nullptr, "1 of 3", false, true, true, true, true, "98711", 1},
        {Next, nullptr, "2 of 3", true, true, true, true, true, "98722", 2},
        {AddNew, nullptr, "4 of 4", false, false, false, false, true, "98765", 0},
        {Type, "9", "4 of 4", false, false, false, false, true, "98765", 9},
        // Cancel drops the begun row: the row shown before comes back.
        {Cancel, nullptr, "2 of 3", true, true, true, true, true, "98722", 2},
        // The next Save writes that row again and adds none.
        {Save, nullptr, "2 of 3", true, true, true, true, true, "98722", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("step ") + std::to_string(&s - steps) + " " + s.counter);
        switch (s.action) {
            case Open:
                break;
            case Next:
                nav.cmdMoveNext->click();
                break;
            case Last:
                nav.cmdMoveLast->click();
                break;
            case Previous:
                nav.cmdMovePrevious->click();
                break;
            case First:
                nav.cmdMoveFirst->click();
                break;
            case Type:
                type(page(), cfg().column, s.typed);
                break;
            case Cancel:
                screen.cmdCancel->click();
                break;
            case AddNew:
                choices_ = {98765};
                nav.cmdAddNew->click();
                break;
            case Save:
                screen.cmdRecalculate->click();
                break;
        }
        EXPECT_EQ(counter().toStdString(), s.counter);
        EXPECT_EQ(nav.cmdMoveFirst->isEnabled(), s.back);
        EXPECT_EQ(nav.cmdMovePrevious->isEnabled(), s.back);
        EXPECT_EQ(nav.cmdMoveNext->isEnabled(), s.on);
        EXPECT_EQ(nav.cmdMoveLast->isEnabled(), s.on);
        EXPECT_EQ(nav.cmdAddNew->isEnabled(), s.addNew);
        EXPECT_EQ(screen.cmdDelete->isEnabled(), s.remove);
        EXPECT_EQ(screen.cmdRecalculate->isEnabled(), s.save);
        EXPECT_TRUE(screen.cmdCancel->isEnabled());
        EXPECT_EQ(header().districtIdText().toStdString(), s.district);
        EXPECT_DOUBLE_EQ(shown(), s.value);
    }
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(rows("RES_SCHOOL_DISTRICT_ID = 98765"), 0);
    EXPECT_EQ(rows("RES_SCHOOL_DISTRICT_ID = 98722 AND " + std::string(cfg().column) + " = 2"), 1);
}

TEST_P(RecordList, CancelAfterAddNewOnAnEmptyList) {
    presenter_.answerMsgBox(forms::vbOK);
    app::MultiRowScreen& screen = openScreen();
    EXPECT_EQ(presenter_.messages(), std::vector<std::string>{"Click Add New to add a new record"});
    EXPECT_EQ(counter(), " 0 of 0 ");
    EXPECT_FALSE(page().isEnabled());
    EXPECT_FALSE(screen.cmdRecalculate->isEnabled());
    EXPECT_FALSE(screen.cmdDelete->isEnabled());

    // The add-record dialog closed without a choice: the prompt again, still empty.
    presenter_.answerMsgBox(forms::vbOK);
    screen.navigator().cmdAddNew->click();
    EXPECT_EQ(presenter_.messages().size(), 2u);
    EXPECT_EQ(counter(), " 0 of 0 ");

    choices_ = {98711};
    screen.navigator().cmdAddNew->click();
    EXPECT_EQ(counter(), "1 of 1");
    EXPECT_TRUE(page().isEnabled());
    EXPECT_EQ(header().districtIdText(), "98711");
    type(page(), cfg().column, "4");
    presenter_.answerMsgBox(forms::vbOK);
    screen.cmdCancel->click();
    EXPECT_EQ(presenter_.messages().back(), "Click Add New to add a new record");
    EXPECT_EQ(counter(), " 0 of 0 ");
    EXPECT_FALSE(page().isEnabled());
    EXPECT_TRUE(header().districtIdText().isEmpty());
    EXPECT_FALSE(screen.cmdRecalculate->isEnabled());
    EXPECT_FALSE(screen.Changed());
    // Nothing pending is left to write on close.
    screen.Unload();
    EXPECT_EQ(rows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Configurations, RecordList, ::testing::ValuesIn(kConfigs),
                         [](const auto& info) { return std::string(info.param.table); });

}  // namespace
