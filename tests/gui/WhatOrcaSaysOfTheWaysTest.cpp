// What orca itself says of "Open the Database", heard from its log (OrcaBeside.h), the program
// started on a working database that holds nothing but zero bytes, with copies kept beside it, the
// newest of them no databases:
// - as the window opens and its ways are listed: what the start found, before any way; every way
//   with its figures, one that cannot be chosen with why; what Open and Cancel do; the heading
//   once, not again at the arrows; where no way can be chosen, each with why and what Cancel does;
// - with 5 and with 12 ways, the arrows reach every way the clerk may take, each heard with its
//   figures as the focus comes to it, the list scrolled to it; Tab goes from the list to Open,
//   Details and Cancel and back to the way chosen;
// - a click on a way's figures chooses that way, heard as the focus comes to it.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "gui/OrcaBeside.h"

namespace gui {
namespace {

namespace fs = std::filesystem;

// A copy kept beside the database, as the window lists it: newest first.
struct Copy {
    QString file;
    bool good = false;  // a database the start opens; the others cannot be chosen
};

// The name of the row-th way listed, in the journal.
QString wayName(size_t row) {
    return QStringLiteral("optWay(%1)").arg(row);
}

std::optional<size_t> find(const std::vector<QString>& said, size_t from,
                           const std::function<bool(const QString&)>& matches) {
    for (size_t i = from; i < said.size(); ++i)
        if (matches(said[i])) return i;
    return std::nullopt;
}

size_t count(const std::vector<QString>& said, size_t from, const QString& text) {
    return size_t(std::count_if(said.begin() + long(std::min(from, said.size())), said.end(),
                                [&](const QString& s) { return s.contains(text); }));
}

// A way the clerk may take as a reader hears it from `at` on: its name with its copy's file, then
// that it is a radio button, then its figures: a copy of a database that SQLite's check passes.
bool heardAsAWayToTake(const std::vector<QString>& said, size_t at, const QString& file) {
    if (at + 2 >= said.size() || !said[at].contains(file)) return false;
    return said[at + 1].endsWith(QLatin1String("radio button")) &&
           said[at + 2].contains(QLatin1String("SQLite's check of it passes"));
}

// The figures of a way the clerk may take, from `from` on, are heard only as that way's, after its
// name: a line of figures heard alone says nothing of which way it is.
void expectFiguresOnlyWithTheirWay(const std::vector<QString>& said, size_t from) {
    for (size_t i = from; i < said.size(); ++i) {
        if (!said[i].contains(QLatin1String("SQLite's check of it passes"))) continue;
        EXPECT_TRUE(i > 0 && said[i - 1].endsWith(QLatin1String("radio button")))
            << "heard without its way: \"" << said[i].toStdString() << "\"";
    }
}

class WhatOrcaSaysOfTheWays : public OrcaBeside {
  protected:
    // The database of a staged program that ran once, left holding nothing but zero bytes, with
    // `good` copies of it kept beside it and, newer than those, `bad` copies that are no
    // databases, each a day newer than the one before: the copies as the window lists them.
    std::vector<Copy> damagedWithCopies(int good, int bad) {
        std::vector<Copy> listed;
        if (!program_.start() || !program_.logonWindow()) {
            ADD_FAILURE() << "the program did not come to its logon";
            return listed;
        }
        // What orca says of this run is said before the refusal's.
        EXPECT_TRUE(orca_.sync(program_.pid()));
        program_.stop();
        const fs::path db = program_.database();
        const auto now = fs::last_write_time(db);
        const int copies = good + bad;
        for (int i = 0; i < copies; ++i) {
            const std::string name =
                "RADUZU-version3-200501" + std::to_string(10 + i) + "-090000.mdb";
            const fs::path copy = db.parent_path() / name;
            if (i < good)
                fs::copy_file(db, copy);
            else
                std::ofstream(copy.string()) << "not a database";
            fs::last_write_time(copy, now - std::chrono::hours(24 * (copies - i)));
            listed.insert(listed.begin(), Copy{QString::fromStdString(name), i < good});
        }
        for (const char* side : {"-wal", "-shm", "-record"}) fs::remove(db.string() + side);
        QFile zeros(QString::fromStdString(db.string()));
        EXPECT_TRUE(zeros.open(QIODevice::WriteOnly | QIODevice::Truncate));
        zeros.write(QByteArray(65536, '\0'));
        return listed;
    }

    // The program started on it: the window once it lists its ways, and orca has said what it
    // says of them.
    std::optional<Window> openTheWindow(size_t ways) {
        if (!program_.start()) return failed("the program did not start");
        const auto window = desktop_.waitForWindow(QRegularExpression("^Open the Database$"));
        if (!window) return failed("no window \"Open the Database\"");
        const QString last = QStringLiteral("lblWay(%1)").arg(ways - 1);
        if (!program_.waitForSnapshot([&](const Snapshot& s) {
                return s.control(window->id, last) && s.focused(window->id);
            }))
            return failed("the window did not list its ways");
        if (!orca_.sync(program_.pid())) return failed("orca did not deal with the window");
        return window;
    }

    // The row of the way the focus is on, once it is on one.
    std::optional<size_t> focusedWay(qulonglong window, size_t ways) {
        std::optional<size_t> row;
        program_.waitForSnapshot([&](const Snapshot& s) {
            const Control* f = s.focused(window);
            for (size_t r = 0; f && r < ways; ++r)
                if (f->name == wayName(r)) row = r;
            return row.has_value();
        });
        return row;
    }

    // Down, from the way at `row`, to the next way the clerk may take (round the list): heard
    // with its figures, the focus on it, the list scrolled to show it. The row it comes to.
    std::optional<size_t> down(qulonglong window, const std::vector<Copy>& copies, size_t row) {
        size_t next = row;
        do next = (next + 1) % copies.size();
        while (!copies[next].good);
        const QString& file = copies[next].file;
        if (!orca_.sync(program_.pid())) return std::nullopt;
        const size_t from = orca_.mark();
        const auto at = keysHeard("Down", "Down to the next way",
                                  [&](const QString& s) { return s.contains(file); });
        if (!at || !orca_.sync(program_.pid())) return std::nullopt;
        EXPECT_TRUE(heardAsAWayToTake(orca_.said(), *at, file))
            << orca_.saidSince(*at).toStdString();
        expectFiguresOnlyWithTheirWay(orca_.said(), from);
        const auto shown = program_.waitForFocus(window, wayName(next));
        if (!shown) {
            ADD_FAILURE() << "Down did not come to " << file.toStdString();
            return std::nullopt;
        }
        const Control* way = shown->control(window, wayName(next));
        const Control* list = shown->control(window, QStringLiteral("scrWays"));
        EXPECT_TRUE(way && list && list->rect.contains(way->rect))
            << file.toStdString() << " is not scrolled into the list's view";
        return next;
    }
};

struct Opening {
    const char* name;
    int good, bad;
};

void PrintTo(const Opening& c, std::ostream* os) {
    *os << c.name;
}

class WhatOrcaSaysAsTheWaysAreListed : public WhatOrcaSaysOfTheWays,
                                       public ::testing::WithParamInterface<Opening> {};

TEST_P(WhatOrcaSaysAsTheWaysAreListed, TheFindingEveryWayAndWhatOpenAndCancelDoAreHeardOnce) {
    const Opening& c = GetParam();
    const std::vector<Copy> copies = damagedWithCopies(c.good, c.bad);
    ASSERT_EQ(copies.size(), size_t(c.good + c.bad));
    const size_t from = orca_.mark();
    const auto window = openTheWindow(copies.size());
    ASSERT_TRUE(window);
    std::vector<QString> said = orca_.said();
    const QString all = orca_.saidSince(from);

    // What the start found, before any way.
    const QString path = QString::fromStdString(program_.database().string());
    const auto found = find(said, from, [&](const QString& s) {
        return s.contains(path) && s.contains(QLatin1String("damaged"));
    });
    ASSERT_TRUE(found) << "what the start found was not heard:\n" << all.toStdString();
    // A way that cannot be chosen with why; the one chosen first with its figures.
    for (const Copy& copy : copies) {
        if (copy.good) continue;
        const QRegularExpression why(QRegularExpression::escape(copy.file) +
                                     QStringLiteral("\\S*: Cannot be chosen: \\w+"));
        EXPECT_TRUE(find(said, from, [&](const QString& s) { return why.match(s).hasMatch(); }))
            << copy.file.toStdString() << " heard without why it cannot be chosen:\n"
            << all.toStdString();
    }
    EXPECT_NE(all.indexOf(QLatin1String("Cancel ends the program")), -1) << all.toStdString();
    if (c.good > 0) {
        EXPECT_NE(all.indexOf(QLatin1String("Open keeps every file")), -1) << all.toStdString();
        const auto chosen = focusedWay(window->id, copies.size());
        ASSERT_TRUE(chosen);
        const auto at = find(said, from, [&](const QString& s) {
            return s.contains(copies[*chosen].file) && !s.contains(QLatin1String("Cannot"));
        });
        ASSERT_TRUE(at) << all.toStdString();
        EXPECT_TRUE(heardAsAWayToTake(said, *at, copies[*chosen].file)) << all.toStdString();
        expectFiguresOnlyWithTheirWay(said, from);
        // Each of the others the arrows reach, and the heading not again.
        size_t row = *chosen;
        for (int i = 0; i < c.good; ++i) {
            const auto next = down(window->id, copies, row);
            ASSERT_TRUE(next);
            row = *next;
        }
        EXPECT_EQ(row, *chosen) << "Down did not come round to the way chosen first";
        ASSERT_TRUE(orca_.sync(program_.pid()));
        said = orca_.said();
    }
    EXPECT_EQ(count(said, from, QStringLiteral("Ways to open it")), 1u)
        << orca_.saidSince(from).toStdString();
    // Every way heard, after what the start found.
    const QString heard = orca_.saidSince(from);
    for (const Copy& copy : copies)
        EXPECT_GT(heard.indexOf(copy.file), heard.indexOf(path))
            << copy.file.toStdString() << " not heard after the finding:\n"
            << heard.toStdString();
    desktop_.key("Escape");
    EXPECT_TRUE(program_.waitFinished());
}

INSTANTIATE_TEST_SUITE_P(Ways, WhatOrcaSaysAsTheWaysAreListed,
                         ::testing::Values(Opening{"OneOfThreeCannotBeChosen", 2, 1},
                                           Opening{"NoneCanBeChosen", 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class WhatOrcaSaysOfManyWays : public WhatOrcaSaysOfTheWays,
                               public ::testing::WithParamInterface<int> {};

TEST_P(WhatOrcaSaysOfManyWays, EveryWayToTakeIsReachedByTheKeysHeardAndScrolledTo) {
    const std::vector<Copy> copies = damagedWithCopies(GetParam() - 3, 3);
    ASSERT_EQ(copies.size(), size_t(GetParam()));
    const size_t from = orca_.mark();
    const auto window = openTheWindow(copies.size());
    ASSERT_TRUE(window);
    // The newest copy that is a database is chosen first.
    const auto chosen = focusedWay(window->id, copies.size());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, size_t(3));

    std::set<size_t> reached{*chosen};
    size_t row = *chosen;
    for (int i = 0; i < GetParam() - 3; ++i) {
        const auto next = down(window->id, copies, row);
        ASSERT_TRUE(next);
        reached.insert(row = *next);
    }
    EXPECT_EQ(reached.size(), size_t(GetParam() - 3));
    ASSERT_TRUE(orca_.sync(program_.pid()));
    EXPECT_EQ(count(orca_.said(), from, QStringLiteral("Ways to open it")), 1u)
        << orca_.saidSince(from).toStdString();
    // Up, one back.
    ASSERT_TRUE(keysHeard("Up", "Up to the way before",
                          [&](const QString& s) { return s.contains(copies.back().file); }));
    ASSERT_TRUE(program_.waitForFocus(window->id, wayName(copies.size() - 1)));

    // Tab: Open, Details, Cancel, and back into the list at the way chosen.
    for (const auto& [name, heard] : {std::pair{"cmdOpen", "Open push button"},
                                      std::pair{"cmdDetails", "Details... push button"},
                                      std::pair{"cmdCancel", "Cancel push button"}}) {
        ASSERT_TRUE(keysHeard("Tab", name, [&](const QString& s) { return s.startsWith(heard); }));
        ASSERT_TRUE(program_.waitForFocus(window->id, QString::fromLatin1(name)));
    }
    const QString& back = copies.back().file;
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const size_t into = orca_.mark();
    const auto at = keysHeard("Tab", "Tab back into the list", [&](const QString& s) {
        return s.contains(back) && !s.contains("Cannot");
    });
    ASSERT_TRUE(at);
    ASSERT_TRUE(orca_.sync(program_.pid()));
    EXPECT_TRUE(heardAsAWayToTake(orca_.said(), *at, back)) << orca_.saidSince(*at).toStdString();
    expectFiguresOnlyWithTheirWay(orca_.said(), into);
    EXPECT_TRUE(program_.waitForFocus(window->id, wayName(copies.size() - 1)));
    desktop_.key("Escape");
    EXPECT_TRUE(program_.waitFinished());
}

INSTANTIATE_TEST_SUITE_P(Ways, WhatOrcaSaysOfManyWays, ::testing::Values(5, 12),
                         [](const auto& info) { return std::to_string(info.param) + "Ways"; });

// The second of two databases kept, chosen by a click on its figures: it is the way chosen, with
// the focus, and heard.
TEST_F(WhatOrcaSaysOfTheWays, AClickOnAWaysFiguresChoosesItAndItIsHeard) {
    const std::vector<Copy> copies = damagedWithCopies(2, 1);
    ASSERT_EQ(copies.size(), 3u);
    const auto window = openTheWindow(copies.size());
    ASSERT_TRUE(window);
    ASSERT_EQ(focusedWay(window->id, copies.size()), size_t(1));
    ASSERT_TRUE(orca_.sync(program_.pid()));
    const size_t from = orca_.mark();
    ASSERT_TRUE(program_.clickControl(window->id, QStringLiteral("lblWay(2)")));
    const auto chosen = program_.waitForSnapshot([&](const Snapshot& s) {
        const Control* way = s.control(window->id, wayName(2));
        return way && way->checked == QLatin1String("1") && way->focus;
    });
    ASSERT_TRUE(chosen) << "the click did not choose the way";
    EXPECT_EQ(chosen->control(window->id, wayName(1))->checked.toStdString(), "0");
    const auto at =
        orca_.waitToHear([&](const QString& s) { return s.contains(copies[2].file); }, from);
    ASSERT_TRUE(at) << orca_.saidSince(from).toStdString();
    ASSERT_TRUE(orca_.sync(program_.pid()));
    EXPECT_TRUE(heardAsAWayToTake(orca_.said(), *at, copies[2].file))
        << orca_.saidSince(*at).toStdString();
    desktop_.key("Escape");
    EXPECT_TRUE(program_.waitFinished());
}

}  // namespace
}  // namespace gui
