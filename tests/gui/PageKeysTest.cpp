// Keys on the pages as a fast clerk types them on a desktop (5 ms a key, all at once): each row
// opens a window, sends its keys in one go and says which control must have taken them and what
// the window shows afterwards.
//  - Yes on the first-year question and Tab go into the date box the answer opened.
//  - An access key of a question on another page goes to that question, typing nothing.
//  - Ctrl+A, Ctrl+C, Ctrl+V and Escape work in the New User window's Contact Name box.
//  - A multi-track row opened at Annual shows its track with the single-track days C-1 closed.
//  - Enter on the edit check's report window prints nothing; Escape then closes it.
//  - Ctrl+S and Return typed at once over an invalid date: the refusal stays up until a key typed
//    after it showed answers it, and nothing is saved.
//  - The access key of a question that is closed on the row shown (its page closed) leaves the
//    page and the focus where they were: the figures typed next go into the box that had it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gui/DesktopWalk.h"
#include "support/SqliteQuery.h"

namespace gui {
namespace {

class PageKeys;

// A row: the window opened, the keys that bring it to where the row begins, the control that then
// has the focus, the keys typed at once, and what must hold afterwards.
struct PageKeysCase {
    const char* name;
    // The screen opened by keys (Walks.h); nullptr: the New User window from the Logon window.
    const char* screen;
    bool annual;
    // Stored before the screen opens (keyed by the walk's LEA), or "".
    std::string stored;
    // Keys that bring the window to where the row begins, each waited for (see `ready`), then the
    // row's keys, sent at once.
    const char* before;
    // The control that has the focus once `before` is done.
    const char* ready;
    const char* keys;
    std::function<void(PageKeys&, const Window&)> expect;
};

class PageKeys : public DesktopWalk, public ::testing::WithParamInterface<PageKeysCase> {
  public:
    // The control `name` of `window` as the program shows it once `holds` is true of it.
    bool shows(const Window& window, const char* name,
               const std::function<bool(const Control&)>& holds) {
        return program_
            .waitForSnapshot([&](const Snapshot& s) {
                const Control* c = s.control(window.id, name);
                return c && holds(*c);
            })
            .has_value();
    }
    std::optional<Snapshot> now() { return program_.snapshot(); }
    QString textOf(const Window& window, const char* name) {
        const auto s = now();
        const Control* c = s ? s->control(window.id, name) : nullptr;
        return c ? c->text : QStringLiteral("<none>");
    }
    Desktop& desktop() { return desktop_; }
    Program& program() { return program_; }

    std::optional<Window> openLogonNewUser() {
        if (!program_.start()) return failed("the program did not start");
        if (!program_.logonWindow()) return failed("no Logon window");
        desktop_.key("alt+n", 5);
        const auto user = desktop_.waitForWindow(QRegularExpression("^New User$"));
        if (!user || !program_.waitActiveInProgram(user->id)) return failed("no New User window");
        return user;
    }

    // The screen by keys as a clerk opens it, with `stored` put into the database while the
    // Logon window shows: it opens on that row, without the notices of a screen that has none.
    std::optional<Window> openByKeys(const Walk& walk, bool annual, const std::string& stored) {
        Walk w = walk;
        if (!stored.empty()) w.notices.clear();
        return openScreenByKeys(w, annual, [&] {
            if (stored.empty()) return;
            rwtest::query(program_.database(),
                          "DELETE FROM " + std::string(w.table) + leaKey(w, annual ? 3 : 2));
            rwtest::query(program_.database(), stored);
        });
    }

    // The report window the edit check opens over `screen`.
    std::optional<Window> findings(const Window& screen, const Walk& w) {
        std::optional<Window> found;
        waitFor([&] { return (found = windowBeside(screen, w)).has_value(); });
        return found;
    }
};

std::string rlRow() {
    const Walk& w = walkOf("Charter School Revenue Limit Attendance");
    const std::string key = "FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID";
    return "INSERT INTO ATT_CS_RL (" + key +
           ", OptionDay, ANumberOfSchDayMT, AAdaKto12Res, NumberOfSchDayST) VALUES (2004, 3, " +
           std::to_string(w.county) + ", " + std::to_string(w.district) + ", " +
           std::to_string(w.school) + ", 1, 90, 2, 0)";
}

// A stored attendance row of the block grant screen (P-2): its hours page, and the first-year
// question on it, are closed.
std::string blockGrantAttendanceRow() {
    const Walk& w = walkOf("Charter School Block Grant Attendance");
    return "INSERT INTO ATT_CS_BG_U (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, "
           "SCHOOL_ID, RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID, TYPE, FORM_NO) VALUES (2004, 2, " +
           std::to_string(w.county) + ", " + std::to_string(w.district) + ", " +
           std::to_string(w.school) + ", " + std::to_string(w.county) + ", " +
           std::to_string(w.district) + ", 1, 45)";
}

void PrintTo(const PageKeysCase& c, std::ostream* os) {
    *os << c.name;
}

const PageKeysCase kCases[] = {
    {"FirstYearYesThenTabTypesTheDate", "County Office Charter School Block Grant Attendance",
     false, "", "", "Opt1", "space Tab 0 9 0 1 2 0 0 4",
     [](PageKeys& t, const Window& screen) {
         EXPECT_TRUE(t.shows(screen, "txtDater",
                             [](const Control& c) { return c.focus && c.text == "09/01/2004"; }))
             << "the date box reads " << t.textOf(screen, "txtDater").toStdString();
     }},
    {"AnAccessKeyOfAQuestionOnAnotherPageGoesToIt",
     "County Office Charter School Block Grant Attendance", false, "", "ctrl+Next",
     "txtGradesK12CoreInstructionElementary", "alt+y space Tab 0 9 0 1 2 0 0 4",
     [](PageKeys& t, const Window& screen) {
         EXPECT_TRUE(t.shows(screen, "txtDater", [](const Control& c) {
             return c.focus && c.text == "09/01/2004";
         })) << "the date box reads " << t.textOf(screen, "txtDater").toStdString();
         for (const Box& line : t.program().journal()) {
             EXPECT_NE(line.kind.toStdString(), "tip")
                 << "a box refused a key: " << line.text.toStdString();
         }
     }},
    {"PasteSelectAllAndEscapeInTheContactNameBox", nullptr, false, "", "", "txtContact",
     "D a n a ctrl+a ctrl+c End ctrl+v",
     [](PageKeys& t, const Window& user) {
         EXPECT_TRUE(
             t.shows(user, "txtContact", [](const Control& c) { return c.text == "DanaDana"; }))
             << "the box reads " << t.textOf(user, "txtContact").toStdString();
         t.desktop().key("Escape", 5);
         EXPECT_TRUE(waitFor([&] { return !t.desktop().exists(user.id); }))
             << "Escape did not close the window";
     }},
    {"AStoredMultiTrackRowOpensWithC1Closed", "Charter School Revenue Limit Attendance", true,
     rlRow(), "ctrl+Next ctrl+Next", "", "",
     [](PageKeys& t, const Window& screen) {
         EXPECT_TRUE(t.shows(screen, "cboTrack",
                             [](const Control& c) { return c.enabled && c.text == "Track A"; }))
             << "the track shown: " << t.textOf(screen, "cboTrack").toStdString();
         EXPECT_TRUE(
             t.shows(screen, "txtNumberOfSchDayMT", [](const Control& c) { return c.enabled; }));
         EXPECT_TRUE(t.shows(screen, "txtNumberOfSchDayST", [](const Control& c) {
             return !c.enabled;
         })) << "C-1 is open";
     }},
    {"EnterOnTheEditChecksReportPrintsNothing",
     "County Office Charter School Block Grant Attendance", false, "", "", "Opt1",
     "Right Tab Tab 5 ctrl+k",
     [](PageKeys& t, const Window& screen) {
         const Walk& w = walkOf("County Office Charter School Block Grant Attendance");
         const auto report = t.findings(screen, w);
         ASSERT_TRUE(report) << "the edit check showed no report";
         ASSERT_TRUE(t.program().waitActiveInProgram(report->id));
         const size_t boxes = t.program().boxes().size();
         t.desktop().key("Return Escape", 5);
         EXPECT_TRUE(waitFor([&] { return !t.desktop().exists(report->id); }))
             << "Escape did not close the report window";
         for (size_t i = boxes; i < t.program().boxes().size(); ++i) {
             ADD_FAILURE() << "Enter showed: " << t.program().boxes()[i].text.toStdString();
         }
     }},
    {"AClosedQuestionsAccessKeyLeavesTheFocusInItsBox", "Charter School Block Grant Attendance",
     false, blockGrantAttendanceRow(), "", "txtKinder1", "alt+y 1 2",
     [](PageKeys& t, const Window& screen) {
         // The figures typed after the access key went into the box that had the focus, on the
         // page shown before it.
         EXPECT_TRUE(t.shows(screen, "txtKinder1",
                             [](const Control& c) { return c.focus && c.text == "12"; }))
             << "the box reads " << t.textOf(screen, "txtKinder1").toStdString();
         EXPECT_TRUE(t.shows(screen, "tabCtl", [](const Control& c) {
             return c.text.startsWith(QLatin1String("*Elementary"));
         })) << "the pages: " << t.textOf(screen, "tabCtl").toStdString();
     }},
    {"CtrlSAndReturnOverAnInvalidDateLeaveTheRefusalUp",
     "County Office Charter School Block Grant Attendance", false, "", "", "Opt1",
     "space Tab 1 3 4 5 2 0 0 4 ctrl+s Return",
     [](PageKeys& t, const Window& screen) {
         const Walk& w = walkOf("County Office Charter School Block Grant Attendance");
         const auto refusal = t.program().waitForBox("Invalid date provided");
         ASSERT_TRUE(refusal) << "no refusal of the date";
         // The Return typed before the box showed did not answer it: the box is up, active and
         // on top once every key typed has been handled.
         const auto box = t.desktop().waitForWindow(
             QRegularExpression("^" + QRegularExpression::escape(refusal->title) + "$"));
         ASSERT_TRUE(box) << "the refusal was answered by the Return typed before it";
         EXPECT_TRUE(t.desktop().waitActiveOnTop(box->id));
         EXPECT_TRUE(t.program().waitActiveInProgram(box->id));
         EXPECT_TRUE(t.desktop().exists(box->id)) << "the refusal was answered before it was seen";
         // Answered by a key typed once it takes keys; the screen has the keys again, nothing
         // saved.
         ASSERT_TRUE(t.program().waitForBoxKeys("Invalid date provided"));
         t.desktop().key("Return", 5);
         EXPECT_TRUE(waitFor([&] { return !t.desktop().exists(box->id); }));
         EXPECT_TRUE(t.desktop().waitActiveOnTop(screen.id));
         const auto dates = rwtest::query(t.program().database(),
                                          "select count(*) from " + std::string(w.table) +
                                              leaKey(w) + " and Dater is not null");
         EXPECT_EQ(dates.at(0).at(0), "0") << "an invalid date was saved";
     }},
};

TEST_P(PageKeys, KeysTypedAtOnceReachTheControlMeantForThem) {
    const PageKeysCase& c = GetParam();
    std::optional<Window> window;
    if (c.screen) {
        window = openByKeys(walkOf(c.screen), c.annual, c.stored);
    } else {
        window = openLogonNewUser();
    }
    ASSERT_TRUE(window);
    if (*c.before) {
        for (const QString& key : QString::fromLatin1(c.before).split(' ')) {
            const auto s = program_.snapshot();
            const Control* f = s ? s->focused(window->id) : nullptr;
            const QString from = f ? f->name : QString();
            desktop_.key(key, 5);
            // The page switch has moved the focus (or the strip has it).
            waitFor([&] {
                const auto after = program_.snapshot();
                const Control* g = after ? after->focused(window->id) : nullptr;
                return g && g->name != from;
            });
        }
    }
    if (*c.ready) {
        ASSERT_TRUE(program_.waitForFocus(window->id, c.ready)) << "not on " << c.ready;
    }
    if (*c.keys) desktop_.key(c.keys, 5);
    c.expect(*this, *window);
}

INSTANTIATE_TEST_SUITE_P(Rows, PageKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PageKeysCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace gui
