// The county office's charter screens whose first-year question a save insists on, filed by the
// keys alone on a desktop with a window manager: the screen opened from the logon by keys, the
// question reached by its label's access key and answered with an arrow key and Space, the page's
// figures typed with Tab between them at 5 ms a key, the save, the check, the print from the
// preview and the close. Every figure is stored where it was typed, keyed by the screen's LEA.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <iostream>
#include <string>
#include <vector>

#include "gui/harness/Desktop.h"
#include "support/SqliteQuery.h"

namespace gui {
namespace {

constexpr const char* kContact = "Helen Vasquez";
constexpr const char* kLea = "Larchmere County Community Charter";
// The screen's row of the LEA at P-2.
constexpr const char* kLeaKey =
    "FISCAL_YEAR = 2004 and PERIOD_ID = 2 and COUNTY_ID = 98 and SCHOOL_DISTRICT_ID = 10980 and "
    "SCHOOL_ID = 9801003";

struct Filing {
    const char* screen;    // its row in the screen list; its window's title begins with it
    const char* table;     // the screen's table
    int formNo;            // its status row's form
    // The stops Tab reaches from the answered question, one by one, up to the page's first box
    // (the date box of a first year stays closed).
    std::vector<const char*> onFromAnswer;
    // The keys that answer the screen's choice of report before its preview (empty: none).
    const char* reportChoice;
};

void PrintTo(const Filing& f, std::ostream* os) {
    *os << f.table;
}

class KeyboardFiling : public ::testing::TestWithParam<Filing> {
  protected:
    void SetUp() override { ASSERT_TRUE(desktop_.ok()) << desktop_.error().toStdString(); }

    void TearDown() override {
        if (!HasFailure()) return;
        for (const Box& b : program_.boxes())
            std::cerr << "shown: [" << b.title.toStdString() << "] " << b.text.toStdString()
                      << "\n";
        std::cerr << program_.output().toStdString();
    }

    // The logon, the period, the LEA and the screen, every step by key; the screen's window.
    std::optional<Window> openByKeys(const Filing& f) {
        if (!program_.start()) return failed("the program did not start");
        const auto main = program_.logOn(kContact);
        if (!main) return failed("no main window after the logon");
        main_ = *main;
        desktop_.key("alt+p 2");
        if (!program_.waitForSnapshot([&](const Snapshot& s) {
                const Snapshot::Top* t = s.window(main_.id);
                return t && t->title.endsWith(QLatin1String("\\ P-2"));
            })) {
            return failed("Alt+P, 2 did not make P-2 the period");
        }
        if (!program_.enterRow(main_.id, "dgLEA", kLea)) return failed("no LEA row");
        if (!program_.waitForSnapshot([&](const Snapshot& s) {
                const Control* forms = s.control(main_.id, "dgForms");
                const Snapshot::Top* t = s.window(main_.id);
                for (const Snapshot::Top& x : s.windows) {
                    if (x.title.startsWith(QLatin1String("Please Wait"))) return false;
                }
                return forms && forms->enabled && t && t->active &&
                       s.row(main_.id, "dgForms", f.screen);
            })) {
            return failed("the screen list did not list the screen");
        }
        if (!program_.enterRow(main_.id, "dgForms", f.screen)) return failed("no screen row");
        const auto screen = desktop_.waitForWindow(
            QRegularExpression("^" + QRegularExpression::escape(f.screen) + " \\\\"));
        if (!screen || !program_.waitActiveInProgram(screen->id))
            return failed("Enter on the screen row opened no active window");
        return screen;
    }

    std::optional<Window> failed(const std::string& why) {
        ADD_FAILURE() << why;
        return std::nullopt;
    }

    // The boxes Tab reaches from the one with the focus, `count` of them; the focus back on the
    // first by Shift+Tab.
    std::vector<QString> boxesByTab(qulonglong window, size_t count) {
        std::vector<QString> boxes;
        for (size_t i = 0; i < count; ++i) {
            const auto s = program_.waitForSnapshot(
                [&](const Snapshot& x) {
                    const Control* c = x.focused(window);
                    return c && (boxes.empty() || c->name != boxes.back());
                },
                3000);
            const Control* c = s ? s->focused(window) : nullptr;
            if (!c || c->decimals < 0) break;
            boxes.push_back(c->name);
            if (i + 1 < count) desktop_.key("Tab", 5);
        }
        for (size_t i = 1; i < boxes.size(); ++i) desktop_.key("shift+Tab", 5);
        if (!boxes.empty() && !program_.waitForFocus(window, boxes.front())) boxes.clear();
        return boxes;
    }

    std::string statusDate(const Filing& f, const char* column) const {
        return rwtest::scalar(program_.database(),
                              "select " + std::string(column) + " from LEA_FORMS_STATUS where " +
                                  kLeaKey + " and FORM_NO = " + std::to_string(f.formNo));
    }

    Desktop desktop_;
    Program program_{desktop_};
    Window main_;
};

TEST_P(KeyboardFiling, TheQuestionByItsAccessKeyTheFiguresByTabAndEverySaveCheckPrintByKeys) {
    const Filing& f = GetParam();
    const auto screen = openByKeys(f);
    ASSERT_TRUE(screen);

    // From the page's first box, the question's access key puts the focus on its first answer;
    // the arrow key moves to No, Space picks it, and Tab goes on in the page's order to the box.
    ASSERT_TRUE(program_.tabTo(screen->id, f.onFromAnswer.back()));
    desktop_.key("alt+y", 5);
    ASSERT_TRUE(program_.waitForFocus(screen->id, "Opt1")) << "Alt+Y did not reach the answers";
    desktop_.key("Right", 5);
    ASSERT_TRUE(program_.waitForFocus(screen->id, "Opt2"));
    desktop_.key("space", 5);
    for (const char* stop : f.onFromAnswer) {
        desktop_.key("Tab", 5);
        ASSERT_TRUE(program_.waitForFocus(screen->id, stop)) << "Tab did not reach " << stop;
    }

    const std::vector<QString> boxes = boxesByTab(screen->id, 4);
    ASSERT_EQ(boxes.size(), 4u) << "Tab did not go from box to box";
    const QStringList typed = {"12.25", "3", "1,204.5", "0.75"};
    desktop_.type(typed.join('\t'), 5);
    desktop_.key("ctrl+s", 5);
    ASSERT_TRUE(waitUntil([&] { return statusDate(f, "LAST_MODIFIED_DATE") != "<null>"; }))
        << "the save stored nothing";
    std::string columns;
    for (const QString& b : boxes) columns += (columns.empty() ? "" : ", ") + b.mid(3).toStdString();
    const auto rows = rwtest::query(program_.database(),
                                    "select " + columns + " from " + f.table + " where " + kLeaKey);
    ASSERT_EQ(rows.size(), 1u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR(QString::fromStdString(rows[0][i]).toDouble(),
                    QString(typed[static_cast<int>(i)]).remove(',').toDouble(), 1e-9)
            << boxes[i].toStdString();
    }

    // Check/Save: its findings in a preview (Esc closes it) or its box (Enter answers it); then
    // the print from the preview, without a printer a PDF, and the box says where.
    const QString checked = program_.checkByKeys(screen->id, f.screen);
    ASSERT_TRUE(checked.isEmpty()) << checked.toStdString();
    EXPECT_TRUE(waitUntil([&] { return statusDate(f, "LAST_EDIT_CHECK_DATE") != "<null>"; }));
    const QString printed = program_.printByKeys(screen->id, f.screen, f.reportChoice);
    ASSERT_TRUE(printed.isEmpty()) << printed.toStdString();

    // Ctrl+E closes the saved screen without a question; the main window takes the keys again.
    const size_t beforeClose = program_.boxes().size();
    desktop_.key("ctrl+e", 5);
    ASSERT_TRUE(waitUntil([&] { return !desktop_.exists(screen->id); }));
    ASSERT_TRUE(program_.waitActiveInProgram(main_.id));
    EXPECT_EQ(program_.boxes().size(), beforeClose);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, KeyboardFiling,
    ::testing::Values(Filing{"County Office Charter School Block Grant Attendance", "AttCsBgCoe", 49,
                             {"OpDayNo", "txtKindergartenElementary"},
                             "space alt+p"},
                      Filing{"Charter School County Program Attendance", "SciCs", 55,
                             {"txtCountySchoolTuitionFundElementary"}, ""}),
    [](const auto& info) { return std::string(info.param.table); });

}  // namespace
}  // namespace gui
