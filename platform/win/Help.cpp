#include "win/Help.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

#include "win/Dialogs.h"


namespace win {
namespace {

constexpr char kContentsAnchor[] = "contents";

// Walks the path one name at a time; a name that is absent in that spelling is looked up among
// the folder's entries without regard to case. What cannot be found stays as written.
QString matchCaseInsensitively(const QString& path) {
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    bool found = true;
    for (const QString& name : names) {
        const QString base = current.isEmpty() ? QStringLiteral(".") : current;
        QString next = name;
        if (found && name != QLatin1String(".") && name != QLatin1String("..") &&
            !QFileInfo::exists(QDir(base).filePath(name))) {
            found = false;
            const QStringList entries =
                QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                    next = entry;
                    found = true;
                    break;
                }
            }
        }
        if (!current.isEmpty() && !current.endsWith(QLatin1Char('/'))) current += QLatin1Char('/');
        current += next;
    }
    return current;
}

QString mapFileOf(const QString& html) {
    const QFileInfo fi(html);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".map"));
}

// The help window is an ordinary window of the desktop that belongs to the window it was asked
// from (the modal window, else the active one): that window's modality leaves it its keys, so
// Escape closes it, and the window manager keeps it over that window (Dialogs.h). It opens beside
// that window where the screen has room, else at the screen's right edge.
QTextBrowser* helpWindow(bool create) {
    static QPointer<QTextBrowser> window;
    if (!create || !qobject_cast<QApplication*>(QCoreApplication::instance())) return window;
    if (!window) {
        window = new QTextBrowser;
        window->setWindowFlags(Qt::Window);
        window->setWindowTitle(QStringLiteral("Rollwerk Help"));
        // Help stays open beside the program without keeping it alive.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
    }
    return window;
}

// Beside `from`, the window the clerk asked from: to its right, else to its left, else at the
// right edge of the screen (also with no `from`) and no wider than leaves that window's middle
// free; whole on the screen.
void placeBeside(QTextBrowser* window, const QWidget* from) {
    if (window->isVisible()) return;
    QScreen* screen = from ? from->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(640, 560);
        return;
    }
    // Room for the window manager's frame around the window.
    constexpr int kFrame = 16;
    constexpr int kNarrowest = 400;
    const QRect room = screen->availableGeometry().adjusted(kFrame, 40, -kFrame, -kFrame);
    QSize size = QSize(640, 560).boundedTo(room.size());
    QRect place(QPoint(room.right() - size.width() + 1, room.top()), size);
    if (from) {
        const QRect frame = from->frameGeometry().contains(from->geometry()) ? from->frameGeometry()
                                                                             : from->geometry();
        if (frame.right() + kFrame + size.width() <= room.right()) {
            place.moveLeft(frame.right() + kFrame);
        } else if (frame.left() - kFrame - size.width() >= room.left()) {
            place.moveRight(frame.left() - kFrame);
        } else {
            place.setLeft(std::min(std::max(place.left(), frame.center().x() + kFrame),
                                   room.right() - kNarrowest));
        }
        place.moveTop(std::clamp(frame.top(), room.top(), room.bottom() - place.height() + 1));
    }
    window->resize(place.size());
    window->move(place.topLeft());
}

void showHelp(QTextBrowser* window) {
    QWidget* from = QApplication::activeModalWidget();
    if (!from) from = QApplication::activeWindow();
    if (from == window) from = nullptr;
    placeBeside(window, from);
    if (from) {
        window->winId();
        window->windowHandle()->setTransientParent(from->windowHandle());
    }
    if (!window->isVisible()) WindowOpening(*window);
    window->show();
    window->raise();
    window->activateWindow();
    WindowShown(*window);
}

void openAt(const QString& html, const QString& anchor) {
    QTextBrowser* window = helpWindow(true);
    if (!window) return;
    showHelp(window);
    QUrl url = QUrl::fromLocalFile(html);
    url.setFragment(anchor);
    window->setSource(url);
    window->scrollToAnchor(anchor);
}

void showMissing(const QString& file) {
    QTextBrowser* window = helpWindow(true);
    if (!window) return;
    window->setHtml(
        QStringLiteral("<p>The help file %1 cannot be found.</p>").arg(file.toHtmlEscaped()));
    showHelp(window);
}

// Opens the topic that `topicOf` picks from the help file; the contents when it picks none.
bool show(const QString& file, const std::function<QString(const HelpFile&)>& topicOf) {
    if (file.trimmed().isEmpty()) return false;
    const HelpFile help = LoadHelpFile(file);
    if (help.html.isEmpty()) {
        showMissing(ResolveHelpFile(file));
        return false;
    }
    const QString anchor = topicOf(help);
    const bool known = !anchor.isEmpty() && help.anchors.contains(anchor);
    openAt(help.html, known ? anchor : QString::fromLatin1(kContentsAnchor));
    return known;
}

}  // namespace

QString ResolveHelpFile(const QString& file) {
    QString path = file.trimmed();
    if (path.isEmpty()) return {};
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.endsWith(QLatin1String(".hlp"), Qt::CaseInsensitive)) {
        path.chop(4);
        path += QStringLiteral(".html");
    }
    return matchCaseInsensitively(path);
}

HelpFile LoadHelpFile(const QString& file) {
    HelpFile help;
    const QString html = ResolveHelpFile(file);
    QFile topics(html);
    if (html.isEmpty() || !topics.open(QIODevice::ReadOnly)) return help;
    help.html = html;
    static const QRegularExpression anchorRe(QStringLiteral("<a\\s+name=\"([^\"]+)\""),
                                             QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromUtf8(topics.readAll());
    for (auto it = anchorRe.globalMatch(text); it.hasNext();)
        help.anchors.insert(it.next().captured(1));

    QFile map(mapFileOf(html));
    if (!map.open(QIODevice::ReadOnly)) return help;
    const QStringList lines = QString::fromUtf8(map.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (parts.size() < 3) continue;
        if (parts[0] == QLatin1String("context")) {
            bool ok = false;
            const qint32 id = parts[1].toInt(&ok);
            if (ok) help.contexts.insert(id, parts[2]);
        } else if (parts[0] == QLatin1String("keyword")) {
            const QString keyword = parts.mid(2).join(QLatin1Char(' ')).toLower();
            help.keywords.insert(keyword, parts[1]);
        }
    }
    return help;
}

bool ShowHelpKeyword(const QString& file, const QString& keyword) {
    const QString wanted = keyword.simplified().toLower();
    return show(file, [&wanted](const HelpFile& help) { return help.keywords.value(wanted); });
}

bool ShowHelpContext(const QString& file, qint32 contextId) {
    return show(file, [contextId](const HelpFile& help) { return help.contexts.value(contextId); });
}

QTextBrowser* HelpWindow() {
    return helpWindow(false);
}

}  // namespace win
