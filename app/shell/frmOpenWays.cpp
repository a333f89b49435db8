#include "app/shell/frmOpenWays.h"

#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <algorithm>

#include "app/shell/Main.h"
#include "app/shell/Refusals.h"
#include "files/WorkFile.h"
#include "forms/Buttons.h"
#include "forms/Containers.h"
#include "forms/Label.h"
#include "forms/Presenter.h"

namespace app {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The design, in twips.
constexpr int kWidth = 9600;
constexpr int kGap = 120;
constexpr int kFoundHeight = 2520;
constexpr int kWayHeight = 900;  // an option and its figures beneath it
constexpr int kMostWays = 3;
constexpr int kWorkHeight = 660;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

QString number(int64_t n) {
    return QLocale(QLocale::English).toString(qlonglong(n));
}

QString words(const std::string& text) {
    return QString::fromStdString(text);
}

bool logBeside(const rwdb::OpenWays& ways) {
    return std::any_of(ways.ways.begin(), ways.ways.end(), [](const rwdb::OpenWay& way) {
        return way.kind == rwdb::OpenWay::Kind::WithTheLog;
    });
}

// The way's name, as its option shows it.
QString wayName(const rwdb::OpenWay& way, const rwdb::OpenWays& ways) {
    switch (way.kind) {
        case rwdb::OpenWay::Kind::WithTheLog:
            return QStringLiteral("Open it with the &log taken in");
        case rwdb::OpenWay::Kind::WithoutTheLog:
            return logBeside(ways)
                       ? QStringLiteral("Open it &without the log (the log is kept beside it)")
                       : QStringLiteral("Open it &as it is (no log lies beside it)");
        case rwdb::OpenWay::Kind::NotHad:
            return QStringLiteral("Open it with ") + words(way.needs);
        case rwdb::OpenWay::Kind::KeptCopy:
            return QStringLiteral("Open the copy kept on ") + words(way.copyDate) +
                   QStringLiteral(" in its place (") +
                   QFileInfo(QString::fromStdString(way.copy)).fileName() + QStringLiteral(")");
    }
    return {};
}

// What the way holds, as the line beneath its option says it.
QString wayFigures(const rwdb::OpenWay& way, const rwdb::OpenWays& ways) {
    if (way.kind == rwdb::OpenWay::Kind::NotHad)
        return QStringLiteral("The program does not have that file.");
    if (!way.workedOut)
        return QStringLiteral("What it would hold could not be worked out: ") + words(way.whyNot) +
               QStringLiteral(".");
    QString text;
    if (way.kind == rwdb::OpenWay::Kind::KeptCopy) {
        text = QStringLiteral(
            "Holds what the database held when the copy was kept (the saves "
            "since are not in it)");
    } else if (!logBeside(ways)) {
        text = QStringLiteral("Holds none of the saves of the log it needs");
    } else if (ways.savesKnown == 0) {
        text = QStringLiteral("The log holds no saves");
    } else {
        text = QStringLiteral("Holds %1 of the %2 saves the log holds")
                   .arg(number(way.saves), number(ways.savesKnown));
        if (way.saves < ways.savesKnown)
            text += QStringLiteral(" (%1 fewer)").arg(number(ways.savesKnown - way.saves));
    }
    text += QStringLiteral("; %1 rows in its tables; ").arg(number(way.rows));
    if (way.passes) return text + QStringLiteral("SQLite's check of it passes.");
    QString tables;
    for (const std::string& table : way.damagedTables)
        tables += (tables.isEmpty() ? QString() : QStringLiteral(", ")) + words(table);
    return text + QStringLiteral("damaged") +
           (tables.isEmpty() ? QString() : QStringLiteral(" in ") + tables) +
           QStringLiteral(", as SQLite's check says (") + words(way.damage) + QStringLiteral(").");
}

rwdb::CheckChoice choiceOf(const rwdb::OpenWay& way) {
    rwdb::CheckChoice choice;
    choice.asItLies = true;
    switch (way.kind) {
        case rwdb::OpenWay::Kind::WithTheLog:
            choice.way = rwdb::CheckChoice::Way::WithTheLog;
            break;
        case rwdb::OpenWay::Kind::KeptCopy:
            choice.way = rwdb::CheckChoice::Way::KeptCopy;
            choice.keptCopy = way.copy;
            break;
        default:
            choice.way = rwdb::CheckChoice::Way::WithoutTheLog;
    }
    return choice;
}

// A kept copy that fails SQLite's check would be refused in the damaged file's place.
bool takeable(const rwdb::OpenWays& ways, size_t i) {
    if (i >= ways.ways.size()) return false;
    const rwdb::OpenWay& way = ways.ways[i];
    return way.kind != rwdb::OpenWay::Kind::NotHad && way.workedOut &&
           (way.kind != rwdb::OpenWay::Kind::KeptCopy || way.passes);
}

const QString kWorking = QStringLiteral(
    "Trying each way on a copy of the files (nothing at the database's name is changed)... "
    "Cancel ends the program.");
const QString kChoose = QStringLiteral(
    "The way chosen first keeps the most of what was saved. Open keeps every file at the "
    "database's name beside it as it was found (named \"-as-found-\"), then opens the database "
    "that way; Cancel ends the program with every file as it lay.");

}  // namespace

QString OpenWayText(const rwdb::OpenWay& way, const rwdb::OpenWays& ways) {
    return QString(wayName(way, ways)).remove(QLatin1Char('&')) + QStringLiteral(": ") +
           wayFigures(way, ways);
}

frmOpenWays::frmOpenWays(const QString& path, const rwdb::DatabaseCheck& refused,
                         const std::string& workFolder, QWidget* parent)
    : forms::Form(parent), path_(path), refused_(refused), workFolder_(workFolder) {
    setName(QStringLiteral("frmOpenWays"));
    setCaption(QStringLiteral("Open the Database"));
    const int waysTop = kGap + kFoundHeight + kGap;
    const int waysHeight = 300 + kMostWays * kWayHeight;
    const int workTop = waysTop + waysHeight + kGap;
    const int buttonsTop = workTop + kWorkHeight + kGap;
    Move(0, 0, kWidth, buttonsTop + kButtonHeight + kGap);

    lblFound = new forms::Label(client());
    lblFound->setName(QStringLiteral("lblFound"));
    lblFound->setWordWrap(true);
    lblFound->setCaption(RefusalFound(path, refused));
    lblFound->Move(kGap, kGap, kWidth - 2 * kGap, kFoundHeight);

    fraWays = new forms::Frame(client());
    fraWays->setName(QStringLiteral("fraWays"));
    fraWays->setCaption(QStringLiteral("Ways to open it"));
    fraWays->Move(kGap, waysTop, kWidth - 2 * kGap, waysHeight);

    lblWork = new forms::Label(client());
    lblWork->setName(QStringLiteral("lblWork"));
    lblWork->setWordWrap(true);
    lblWork->setCaption(kWorking);
    lblWork->Move(kGap, workTop, kWidth - 2 * kGap, kWorkHeight);

    cmdOpen = new forms::CommandButton(client());
    cmdOpen->setName(QStringLiteral("cmdOpen"));
    cmdOpen->setCaption(QStringLiteral("&Open"));
    cmdOpen->setDefault(true);
    cmdOpen->setEnabled(false);
    cmdOpen->Move(kWidth - 2 * (kButtonWidth + kGap), buttonsTop, kButtonWidth, kButtonHeight);
    cmdOpen->setTabIndex(kMostWays);
    cmdCancel = new forms::CommandButton(client());
    cmdCancel->setName(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Cancel"));
    cmdCancel->setCancel(true);
    cmdCancel->Move(kWidth - kButtonWidth - kGap, buttonsTop, kButtonWidth, kButtonHeight);
    cmdCancel->setTabIndex(kMostWays + 1);
    connect(cmdOpen, &forms::CommandButton::Click, this, [this] { cmdOpen_Click(); });
    connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

frmOpenWays::~frmOpenWays() {
    stopWork();
}

void frmOpenWays::Form_Load() {
    if (work_.joinable()) return;
    cmdCancel->setFocus();
    // The copies and SQLite's checks take as long as the database is large: the window stays the
    // clerk's meanwhile, and Cancel is heard.
    work_ = std::thread([this] {
        rwdb::OpenWays ways = rwdb::workOutWays(path_.toStdString(), refused_, workFolder_,
                                                [this] { return !stop_.load(); });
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

void frmOpenWays::stopWork() {
    stop_ = true;
    if (work_.joinable()) work_.join();
}

void frmOpenWays::showWays() {
    if (stop_) return;
    if (work_.joinable()) work_.join();
    workedOut_ = true;
    for (size_t i = 0; i < ways_.ways.size() && i < size_t(kMostWays); ++i) {
        const rwdb::OpenWay& way = ways_.ways[i];
        const int top = 300 + int(i) * kWayHeight;
        auto* option = new forms::OptionButton(fraWays);
        option->setName(QStringLiteral("optWay"));
        option->setIndex(int(i));
        option->setCaption(wayName(way, ways_));
        option->Move(kGap, top, kWidth - 4 * kGap, 330);
        option->setTabIndex(int(i));
        option->setEnabled(takeable(ways_, i));
        const QString figures = wayFigures(way, ways_);
        // Said with the way as the focus comes to it, as a sighted clerk reads it beneath.
        option->setAccessibleDescription(figures);
        auto* line = new forms::Label(fraWays);
        line->setName(QStringLiteral("lblWay"));
        line->setIndex(int(i));
        line->setWordWrap(true);
        line->setCaption(figures);
        line->Move(3 * kGap, top + 330, kWidth - 6 * kGap, kWayHeight - 360);
        option->show();
        line->show();
        optWay.push_back(option);
    }
    if (takeable(ways_, ways_.preferred)) {
        optWay[ways_.preferred]->setValue(true);
        cmdOpen->setEnabled(true);
        lblWork->setCaption(kChoose);
        optWay[ways_.preferred]->setFocus();
    } else {
        lblWork->setCaption(QStringLiteral(
            "No way can be taken here. Cancel ends the program with every file as it lay."));
        cmdCancel->setFocus();
    }
}

void frmOpenWays::cmdOpen_Click() {
    for (size_t i = 0; i < optWay.size(); ++i) {
        if (optWay[i]->Value() && takeable(ways_, i)) {
            chosen_ = choiceOf(ways_.ways[i]);
            Unload();
            return;
        }
    }
}

void frmOpenWays::cmdCancel_Click() {
    chosen_.reset();
    Unload();
}

std::optional<rwdb::CheckChoice> ChooseWayToOpen(const QString& path,
                                                 const rwdb::DatabaseCheck& refused) {
    std::string folder;
    const int error = files::CreatePrivateFolder("rollwerk-ways-", folder);
    std::optional<rwdb::CheckChoice> way;
    {
        // Empty where no recorded folder could be made: no copy is made anywhere else.
        frmOpenWays window(path, refused, folder);
        window.Show(forms::vbModal);
        way = window.Chosen();
    }
    if (error == 0) files::RemoveWork(folder);
    return way;
}

std::optional<rwdb::CheckChoice> DefaultWayToOpen(const QString& path,
                                                  const rwdb::DatabaseCheck& refused,
                                                  QString* text) {
    std::string folder;
    const int error = files::CreatePrivateFolder("rollwerk-ways-", folder);
    const rwdb::OpenWays ways = rwdb::workOutWays(path.toStdString(), refused, folder);
    if (error == 0) files::RemoveWork(folder);
    if (text) {
        *text = RefusalFound(path, refused) + kCrLf + QStringLiteral("Ways to open it:");
        for (size_t i = 0; i < ways.ways.size(); ++i)
            *text += kCrLf + (i == ways.preferred ? QStringLiteral("* ") : QStringLiteral("- ")) +
                     OpenWayText(ways.ways[i], ways);
    }
    if (!takeable(ways, ways.preferred)) return std::nullopt;
    return choiceOf(ways.ways[ways.preferred]);
}

}  // namespace app
