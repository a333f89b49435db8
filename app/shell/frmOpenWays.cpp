#include "app/shell/frmOpenWays.h"

#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "app/data/ProgramFolder.h"
#include "app/shell/Main.h"
#include "app/shell/Refusals.h"
#include "files/WorkFile.h"
#include "forms/Buttons.h"
#include "forms/Captions.h"
#include "forms/Containers.h"
#include "forms/Label.h"
#include "forms/Notice.h"
#include "forms/Presenter.h"
#include "forms/Twips.h"
#include "upgrade/DatabaseHold.h"

namespace app {
namespace {

using Kind = rwdb::OpenWay::Kind;

const QString kCrLf = QStringLiteral("\r\n");

// The design, in twips.
constexpr int kWidth = 9600;
constexpr int kGap = 120;
constexpr int kFoundHeight = 1800;
constexpr int kHeadingHeight = 255;
constexpr int kWayHeight = 900;  // an option and its figures beneath it
constexpr int kWaysShown = 4;    // the list scrolls past them
constexpr int kWorkHeight = 660;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

QString number(int64_t n) {
    return QLocale(QLocale::English).toString(qlonglong(n));
}

QString words(const std::string& text) {
    return QString::fromStdString(text);
}

QString saves(int64_t n) {
    return n == 1 ? QStringLiteral("1 save") : number(n) + QStringLiteral(" saves");
}

bool logBeside(const rwdb::OpenWays& ways) {
    return std::any_of(ways.ways.begin(), ways.ways.end(),
                       [](const rwdb::OpenWay& way) { return way.kind == Kind::WithTheLog; });
}

// Whether the way stands for another listed before it as well (rwdb::OpenWay::sameAs).
bool standsForAnother(const rwdb::OpenWays& ways, size_t i) {
    for (const rwdb::OpenWay& way : ways.ways)
        if (way.sameAs == i) return true;
    return false;
}

// "14:32 today", "14:32 yesterday", "2 January 2027, 14:32": a mark's time.
QString whenSaved(const std::string& savedAt) {
    const QDateTime when =
        QDateTime::fromString(words(savedAt), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid()) return words(savedAt);
    const QString time = when.toString(QStringLiteral("HH:mm"));
    const qint64 days = when.date().daysTo(QDate::currentDate());
    if (days == 0) return time + QStringLiteral(" today");
    if (days == 1) return time + QStringLiteral(" yesterday");
    return QLocale(QLocale::English).toString(when.date(), QStringLiteral("d MMMM yyyy")) +
           QStringLiteral(", ") + time;
}

// The screen or work of a save and its LEA: ", School District Attendance (Larchmere Unified)".
QString savedFor(const ado::SaveMark& mark) {
    QString text;
    if (!mark.work.empty()) text += QStringLiteral(", ") + words(mark.work);
    if (!mark.lea.empty()) text += QStringLiteral(" (") + words(mark.lea) + QStringLiteral(")");
    return text;
}

// The way's name, as its option shows it.
QString wayName(const rwdb::OpenWay& way, const rwdb::OpenWays& ways, size_t i) {
    switch (way.kind) {
        case Kind::WithTheLog:
            return standsForAnother(ways, i)
                       ? QStringLiteral("Open it as it is (&with the log or without it, it holds "
                                        "the same)")
                       : QStringLiteral("Open it with the &log taken in");
        case Kind::WithoutTheLog:
            return logBeside(ways)
                       ? QStringLiteral("Open it &without the log (the log is kept beside it)")
                       : QStringLiteral("Open it &as it is (no log lies beside it)");
        case Kind::NotHad:
            return QStringLiteral("Open it with ") + words(way.needs);
        case Kind::KeptCopy:
            return QStringLiteral("Open the copy kept on ") + words(way.copyDate) +
                   QStringLiteral(" in its place (") +
                   QFileInfo(QString::fromStdString(way.copy)).fileName() + QStringLiteral(")");
    }
    return {};
}

// The moment the way holds, against the latest any way holds.
QString momentOf(const rwdb::OpenWay& way, const rwdb::OpenWays& ways) {
    const rwdb::OpenWay* latest =
        ways.latest < ways.ways.size() ? &ways.ways[ways.latest] : nullptr;
    // Counted by the marks where any way holds a save the program marked.
    if (way.mark && latest && latest->mark && latest->mark->commit > 0) {
        const ado::SaveMark& m = *way.mark;
        const int64_t lacks = latest->mark->save - m.save;
        QString text;
        if (m.commit >= latest->mark->commit || lacks <= 0)
            text = QStringLiteral("Holds every save, the last at ") + whenSaved(m.savedAt) +
                   savedFor(m);
        else
            text = QStringLiteral("Lacks the last ") + saves(lacks) +
                   QStringLiteral(" (its last at ") + whenSaved(m.savedAt) + savedFor(m) +
                   QStringLiteral("; the latest at ") + whenSaved(latest->mark->savedAt) +
                   QStringLiteral(")");
        if (way.othersAfter > 0)
            text += QStringLiteral(", and ") + saves(way.othersAfter) +
                    QStringLiteral(" another program made after it");
        return text;
    }
    if (way.kind == Kind::KeptCopy)
        return QStringLiteral(
            "Holds what the database held when the copy was kept (the saves since are not in it; "
            "it was kept before the program marked its saves)");
    if (!logBeside(ways)) return QStringLiteral("Holds none of the saves of the log it needs");
    if (ways.savesKnown == 0) return QStringLiteral("The log holds no saves");
    QString text = QStringLiteral("Holds %1 of the %2 saves the log holds")
                       .arg(number(way.commits), number(ways.savesKnown));
    if (way.commits < ways.savesKnown)
        text += QStringLiteral(" (%1 fewer)").arg(number(ways.savesKnown - way.commits));
    return text;
}

// What the way holds, as the line beneath its option says it.
QString wayFigures(const rwdb::OpenWay& way, const rwdb::OpenWays& ways) {
    if (way.kind == Kind::NotHad) return QStringLiteral("The program does not have that file.");
    if (!way.workedOut)
        return QStringLiteral("What it would hold could not be worked out: ") + words(way.whyNot) +
               QStringLiteral(".");
    QString text = way.takeable ? QString()
                                : QStringLiteral("Cannot be chosen: ") + words(way.whyNotTaken) +
                                      QStringLiteral(". ");
    text += momentOf(way, ways) + QStringLiteral("; ") + number(way.rows) +
            (way.rows == 1 ? QStringLiteral(" row of the clerk's; ")
                           : QStringLiteral(" rows of the clerk's; "));
    if (way.passes) return text + QStringLiteral("SQLite's check of it passes.");
    QString tables;
    for (const std::string& table : way.damagedTables)
        tables += (tables.isEmpty() ? QString() : QStringLiteral(", ")) + words(table);
    return text + QStringLiteral("damaged") +
           (tables.isEmpty() ? QString() : QStringLiteral(" in ") + tables) +
           QStringLiteral(", as SQLite's check says.");
}

rwdb::CheckChoice choiceOf(const rwdb::OpenWay& way) {
    rwdb::CheckChoice choice;
    choice.asItLies = true;
    switch (way.kind) {
        case Kind::WithTheLog:
            choice.way = rwdb::CheckChoice::Way::WithTheLog;
            break;
        case Kind::KeptCopy:
            choice.way = rwdb::CheckChoice::Way::KeptCopy;
            choice.keptCopy = way.copy;
            break;
        default:
            choice.way = rwdb::CheckChoice::Way::WithoutTheLog;
    }
    return choice;
}

bool takeable(const rwdb::OpenWays& ways, size_t i) {
    return i < ways.ways.size() && ways.ways[i].takeable;
}

// The ways listed: all but one of the same moment as a way listed before it.
std::vector<size_t> listed(const rwdb::OpenWays& ways) {
    std::vector<size_t> out;
    for (size_t i = 0; i < ways.ways.size(); ++i)
        if (ways.ways[i].sameAs == rwdb::OpenWay::npos) out.push_back(i);
    return out;
}

// The way the start takes: the one it takes unasked, else the default; none where none can be.
std::optional<WayTaken> wayTaken(const rwdb::OpenWays& ways) {
    if (takeable(ways, ways.unasked)) return WayTaken{choiceOf(ways.ways[ways.unasked]), true};
    if (takeable(ways, ways.preferred)) return WayTaken{choiceOf(ways.ways[ways.preferred]), false};
    return std::nullopt;
}

const QString kWorking = QStringLiteral(
    "Trying each way on a copy of the files (nothing at the database's name is changed)... "
    "Cancel ends the program.");
const QString kOpenAndCancel = QStringLiteral(
    " Open keeps every file at the database's name beside it as it was found (named "
    "\"-as-found-\"), then opens the database that way; Cancel ends the program with every file "
    "as it lay.");

// What the window says once the ways are worked out: which way is chosen first and why, and what
// Open and Cancel do.
QString chooseText(const rwdb::OpenWays& ways) {
    if (!takeable(ways, ways.preferred))
        return QStringLiteral(
            "No way passes SQLite's check, so none is offered. Cancel ends the program with every "
            "file as it lay.");
    QString text = ways.noLogWayPasses && logBeside(ways)
                       ? QStringLiteral(
                             "No way of the log passes SQLite's check: the copy kept beside the "
                             "database that holds the latest save and passes is chosen first.")
                       : QStringLiteral(
                             "The way chosen first holds the latest save and passes SQLite's "
                             "check.");
    const rwdb::OpenWay* latest =
        ways.latest < ways.ways.size() ? &ways.ways[ways.latest] : nullptr;
    if (ways.recordedMark && latest && latest->mark && *ways.recordedMark > latest->mark->commit)
        text += QStringLiteral(
            " The program's record of the database knows of later saves than any way holds: the "
            "file that held them is not here.");
    return text + kOpenAndCancel;
}

}  // namespace

QString OpenWayText(const rwdb::OpenWay& way, const rwdb::OpenWays& ways) {
    size_t i = 0;
    while (i < ways.ways.size() && &ways.ways[i] != &way) ++i;
    return QString(wayName(way, ways, i)).remove(QLatin1Char('&')) + QStringLiteral(": ") +
           wayFigures(way, ways);
}

QString OpenWaysDetails(const QString& path, const rwdb::DatabaseCheck& refused,
                        const rwdb::OpenWays& ways) {
    QString text = QStringLiteral("The database ") + path + QStringLiteral(": ") +
                   words(refused.reason) + QStringLiteral(".");
    if (!refused.stray.empty()) text += kCrLf + QStringLiteral("Beside it: ") + words(refused.stray);
    if (!refused.detail.empty()) text += kCrLf + QStringLiteral("In detail: ") + words(refused.detail);
    if (logBeside(ways))
        text += kCrLf + QStringLiteral("The log beside it holds %1 commits.").arg(number(ways.savesKnown));
    if (ways.recordedMark)
        text += kCrLf + QStringLiteral("The program's record of it names its commit %1.")
                            .arg(number(*ways.recordedMark));
    for (size_t i = 0; i < ways.ways.size(); ++i) {
        const rwdb::OpenWay& way = ways.ways[i];
        text += kCrLf + kCrLf + QString(wayName(way, ways, i)).remove(QLatin1Char('&')) +
                QStringLiteral(":");
        if (!way.copy.empty()) text += kCrLf + QStringLiteral("  the copy ") + words(way.copy);
        if (!way.workedOut) {
            text += kCrLf + QStringLiteral("  not worked out: ") +
                    words(way.whyNot.empty() ? way.needs : way.whyNot);
            continue;
        }
        if (way.mark)
            text += kCrLf + QStringLiteral("  the program's mark: commit %1, save %2, at %3")
                                .arg(number(way.mark->commit), number(way.mark->save),
                                     words(way.mark->savedAt));
        else
            text += kCrLf + QStringLiteral("  no mark of the program's");
        if (way.kind == Kind::WithTheLog)
            text += kCrLf + QStringLiteral("  takes in %1 commits of the log, %2 after the last "
                                           "that wrote the mark")
                                .arg(number(way.commits), number(way.othersAfter));
        if (way.kind == Kind::KeptCopy)
            text += kCrLf + QStringLiteral("  of layout version %1").arg(way.version);
        text += kCrLf + QStringLiteral("  SQLite's check: ") +
                (way.passes ? QStringLiteral("ok") : words(way.damage));
    }
    return text;
}

frmOpenWays::frmOpenWays(const QString& path, const rwdb::DatabaseCheck& refused,
                         const std::string& workFolder, const std::string& shipped,
                         QWidget* parent)
    : forms::Form(parent),
      path_(path),
      refused_(refused),
      workFolder_(workFolder),
      shipped_(shipped) {
    setName(QStringLiteral("frmOpenWays"));
    setCaption(QStringLiteral("Open the Database"));
    const int headingTop = kGap + kFoundHeight + kGap;
    const int waysTop = headingTop + kHeadingHeight;
    const int waysHeight = kWaysShown * kWayHeight;
    const int workTop = waysTop + waysHeight + kGap;
    const int buttonsTop = workTop + kWorkHeight + kGap;
    Move(0, 0, kWidth, buttonsTop + kButtonHeight + kGap);

    lblFound = new forms::Label(client());
    lblFound->setName(QStringLiteral("lblFound"));
    lblFound->setWordWrap(true);
    lblFound->setCaption(RefusalFound(path, refused));
    lblFound->Move(kGap, kGap, kWidth - 2 * kGap, kFoundHeight);

    lblWays = new forms::Label(client());
    lblWays->setName(QStringLiteral("lblWays"));
    lblWays->setCaption(QStringLiteral("Ways to open it:"));
    lblWays->Move(kGap, headingTop, kWidth - 2 * kGap, kHeadingHeight);

    // The list and what the window says of it beneath, one group for a reader: as the focus comes
    // into the list it says the heading, the ways that cannot be chosen (which the keys never
    // reach) and what Open and Cancel do, once, and then the way with the focus.
    picList = new forms::PictureBox(client());
    picList->setName(QStringLiteral("picList"));
    picList->setBorderStyle(0);
    picList->Move(kGap, waysTop, kWidth - 2 * kGap, workTop + kWorkHeight - waysTop);
    forms::readAsGroup(picList, forms::spokenCaption(lblWays->Caption()));

    // Every way in a list that scrolls, however many copies are kept beside the database.
    scrWays = new QScrollArea(picList);
    scrWays->setObjectName(QStringLiteral("scrWays"));
    scrWays->setWidgetResizable(true);
    scrWays->setFrameShape(QFrame::StyledPanel);
    scrWays->setFocusPolicy(Qt::NoFocus);
    scrWays->setGeometry(0, 0, forms::twipsToPixels(kWidth - 2 * kGap),
                         forms::twipsToPixels(waysHeight));
    picWays = new forms::PictureBox;
    picWays->setName(QStringLiteral("picWays"));
    scrWays->setWidget(picWays);

    lblWork = new forms::Label(picList);
    lblWork->setName(QStringLiteral("lblWork"));
    lblWork->setWordWrap(true);
    lblWork->setCaption(kWorking);
    lblWork->Move(0, workTop - waysTop, kWidth - 2 * kGap, kWorkHeight);

    auto button = [&](const char* name, const char* caption, int fromRight) {
        auto* b = new forms::CommandButton(client());
        b->setName(QString::fromLatin1(name));
        b->setCaption(QString::fromLatin1(caption));
        b->Move(kWidth - fromRight * (kButtonWidth + kGap), buttonsTop, kButtonWidth,
                kButtonHeight);
        return b;
    };
    cmdOpen = button("cmdOpen", "&Open", 3);
    cmdOpen->setDefault(true);
    cmdOpen->setEnabled(false);
    cmdDetails = button("cmdDetails", "&Details...", 2);
    cmdDetails->setEnabled(false);
    cmdCancel = button("cmdCancel", "&Cancel", 1);
    cmdCancel->setCancel(true);
    connect(cmdOpen, &forms::CommandButton::Click, this, [this] { cmdOpen_Click(); });
    connect(cmdDetails, &forms::CommandButton::Click, this, [this] { cmdDetails_Click(); });
    connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

frmOpenWays::~frmOpenWays() {
    stopWork();
}

void frmOpenWays::Form_Load() {
    if (work_.joinable()) return;
    describe(kWorking);
    cmdCancel->setFocus();
    // The copies and SQLite's checks take as long as the database is large: the window stays the
    // clerk's meanwhile, and Cancel is heard.
    work_ = std::thread([this] {
        const auto goOn = [this] { return !stop_.load(); };
        rwdb::OpenWays ways =
            rwdb::workOutWays(path_.toStdString(), refused_, WaysAskedFor(path_, refused_),
                              workFolder_, goOn, shipped_, goOn);
        QMetaObject::invokeMethod(
            this,
            [this, ways = std::move(ways)]() mutable {
                ways_ = std::move(ways);
                showWays();
            },
            Qt::QueuedConnection);
    });
}

void frmOpenWays::Form_Unload(int&) {
    stopWork();
}

bool frmOpenWays::event(QEvent* event) {
    // A reader says a window's description each time the window is activated: what the start
    // found, said as the window opened, goes with the window's first loss of the activation.
    if (event->type() == QEvent::WindowDeactivate) setAccessibleDescription(QString());
    return forms::Form::event(event);
}

void frmOpenWays::describe(const QString& more) {
    setAccessibleDescription(lblFound->Caption() + (more.isEmpty() ? QString() : kCrLf + more));
}

void frmOpenWays::stopWork() {
    stop_ = true;
    if (work_.joinable()) work_.join();
}

void frmOpenWays::showWays() {
    if (stop_) return;
    if (work_.joinable()) work_.join();
    workedOut_ = true;
    if (takeable(ways_, ways_.unasked)) {
        chosen_ = choiceOf(ways_.ways[ways_.unasked]);
        unasked_ = true;
        Unload();
        return;
    }
    const int width = scrWays->viewport()->width();
    int row = 0;
    for (size_t i : listed(ways_)) {
        const rwdb::OpenWay& way = ways_.ways[i];
        const int top = forms::twipsToPixels(kGap + row * kWayHeight);
        auto* option = new forms::OptionButton(picWays);
        option->setName(QStringLiteral("optWay"));
        option->setIndex(row);
        option->setCaption(wayName(way, ways_, i));
        option->setGeometry(forms::twipsToPixels(kGap), top, width - forms::twipsToPixels(2 * kGap),
                            forms::twipsToPixels(330));
        option->setTabIndex(row);
        option->setEnabled(way.takeable);
        const QString figures = wayFigures(way, ways_);
        // Said with the way as the focus comes to it, as a sighted clerk reads it beneath.
        option->setAccessibleDescription(figures);
        const QRect beneath(forms::twipsToPixels(3 * kGap), top + forms::twipsToPixels(330),
                            width - forms::twipsToPixels(4 * kGap),
                            forms::twipsToPixels(kWayHeight - 360));
        // A way the keys reach is heard with its figures as the focus comes to it: its line is
        // the option's label, in a holder of its own, since a reader takes a label beside a radio
        // button for its group's and says it again at every arrow. A way that cannot be chosen is
        // heard by its line, named with the way, as the focus comes into the list.
        QWidget* holder = picWays;
        if (way.takeable) {
            holder = new QWidget(picWays);
            holder->setGeometry(beneath);
        }
        auto* line = new forms::Label(holder);
        line->setName(QStringLiteral("lblWay"));
        line->setIndex(row);
        line->setWordWrap(true);
        line->setCaption(figures);
        line->setGeometry(way.takeable ? QRect(QPoint(0, 0), beneath.size()) : beneath);
        if (way.takeable)
            line->setLabelFor(option);
        else
            line->setAccessibleName(OpenWayText(way, ways_));
        // A click on what a way holds chooses it, as a click on its name does.
        connect(line, &forms::Label::Click, option, [option] {
            if (!option->isEnabled()) return;
            option->setValue(true);
            option->setFocus();
        });
        // The list follows the focus to the way it comes to.
        connect(option, &forms::OptionButton::GotFocus, this, [this, option, line] {
            scrWays->ensureWidgetVisible(line, 0, 0);
            scrWays->ensureWidgetVisible(option, 0, 0);
        });
        option->show();
        holder->show();
        line->show();
        optWay.push_back(option);
        lblWay.push_back(line);
        wayOf.push_back(i);
        ++row;
    }
    picWays->setMinimumHeight(forms::twipsToPixels(kGap + row * kWayHeight));
    cmdDetails->setEnabled(true);
    lblWork->setCaption(chooseText(ways_));
    describe({});
    for (size_t r = 0; r < wayOf.size(); ++r) {
        if (wayOf[r] != ways_.preferred || !takeable(ways_, ways_.preferred)) continue;
        optWay[r]->setValue(true);
        cmdOpen->setEnabled(true);
        optWay[r]->setFocus();
        return;
    }
    // Nothing to open: Cancel is the way, and the one Return takes. The focus never comes into
    // the list, so what it says is said beside Cancel, or with what the start found where the
    // window is not active yet (a notice then would be cut short by its activation).
    cmdCancel->setDefault(true);
    cmdCancel->setFocus();
    QString said = lblWays->Caption();
    for (const forms::Label* line : lblWay) said += kCrLf + line->accessibleName();
    said += kCrLf + lblWork->Caption();
    if (isActiveWindow())
        forms::sayNotice(cmdCancel, said);
    else
        describe(said);
}

void frmOpenWays::cmdOpen_Click() {
    for (size_t r = 0; r < optWay.size(); ++r) {
        if (optWay[r]->Value() && takeable(ways_, wayOf[r])) {
            chosen_ = choiceOf(ways_.ways[wayOf[r]]);
            Unload();
            return;
        }
    }
}

void frmOpenWays::cmdDetails_Click() {
    forms::MsgBox(OpenWaysDetails(path_, refused_, ways_), forms::vbInformation,
                  QStringLiteral("Open the Database: Details"));
}

void frmOpenWays::cmdCancel_Click() {
    chosen_.reset();
    Unload();
}

std::optional<WayTaken> ChooseWayToOpen(const QString& path, const rwdb::DatabaseCheck& refused,
                                        const QString& first) {
    std::string folder;
    const int error = files::CreatePrivateFolder("rollwerk-ways-", folder);
    std::optional<WayTaken> way;
    {
        // Empty where no recorded folder could be made: no copy is made anywhere else.
        frmOpenWays window(path, refused, folder, ShippedDatabase());
        if (!first.isEmpty()) window.lblFound->setCaption(first + kCrLf + window.lblFound->Caption());
        window.Show(forms::vbModal);
        if (window.Chosen()) way = WayTaken{*window.Chosen(), window.TakenUnasked()};
    }
    if (error == 0) files::RemoveWork(folder);
    return way;
}

std::optional<WayTaken> DefaultWayToOpen(const QString& path, const rwdb::DatabaseCheck& refused,
                                         QString* text) {
    std::string folder;
    const int error = files::CreatePrivateFolder("rollwerk-ways-", folder);
    const rwdb::OpenWays ways =
        rwdb::workOutWays(path.toStdString(), refused, WaysAskedFor(path, refused), folder, {},
                          ShippedDatabase());
    if (error == 0) files::RemoveWork(folder);
    const std::optional<WayTaken> taken = wayTaken(ways);
    if (text) {
        *text = RefusalFound(path, refused) + kCrLf + QStringLiteral("Ways to open it:");
        const size_t marked = taken && taken->unasked ? ways.unasked : ways.preferred;
        for (size_t i : listed(ways))
            *text += kCrLf + (i == marked && taken ? QStringLiteral("* ") : QStringLiteral("- ")) +
                     OpenWayText(ways.ways[i], ways);
        *text += kCrLf + chooseText(ways);
    }
    return taken;
}

bool TakeAWayToOpen(const QString& path, rwdb::DatabaseCheck& refused, bool byDefault,
                    const std::function<rwdb::DatabaseCheck(const rwdb::CheckChoice&)>& check,
                    bool* unasked, const QString& first) {
    const std::string database = path.toStdString();
    QString said = first;
    for (;;) {
        rwdb::DatabaseHold hold(database);
        const rwdb::FilesSnapshot judged = rwdb::FilesSnapshot::of(database);
        const std::optional<WayTaken> way =
            byDefault ? DefaultWayToOpen(path, refused) : ChooseWayToOpen(path, refused, said);
        if (!way) return false;
        if (!rwdb::FilesSnapshot::of(database).changedSince(judged).empty()) {
            // Judged again as it now lies, before any way is taken.
            hold.end();
            refused = check({});
            if (!ShowsTheWays(path, refused)) return true;
            said = QStringLiteral(
                "The database changed while this window was up (another program wrote it): its "
                "ways are worked out again.");
            continue;
        }
        rwdb::CheckChoice choice = way->choice;
        choice.beforeOpening = [&hold] { hold.end(); };
        choice.holdAlso = [&hold](const std::string& file) { hold.alsoHold(file); };
        if (unasked) *unasked = way->unasked;
        refused = check(choice);
        return true;
    }
}

}  // namespace app
