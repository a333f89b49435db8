#include "win/Help.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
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
// that window where the screen has room, else where it covers the least of it, never over the
// control with the focus (placeHelp).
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

// Keeps help with the window it was asked from while both are open: over it whenever that window
// is activated (a window manager keeps a modal window above the transients of its own windows,
// help among them), and closed once that window is closed.
class Keeper : public QObject {
  public:
    static Keeper& instance() {
        static auto* keeper = new Keeper(qApp);
        return *keeper;
    }
    void keep(QWidget* help, QWidget* from) {
        if (from_ == from) return;
        if (from_) from_->removeEventFilter(this);
        help_ = help;
        from_ = from;
        if (from) from->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != from_ || !help_ || !help_->isVisible()) return false;
        if (event->type() == QEvent::WindowActivate) {
            QTimer::singleShot(0, help_, [help = help_] {
                if (help && help->isVisible()) help->raise();
            });
        } else if ((event->type() == QEvent::Hide && !event->spontaneous()) ||
                   event->type() == QEvent::Close) {
            help_->close();
        }
        return false;
    }

  private:
    explicit Keeper(QObject* parent) : QObject(parent) {}
    QPointer<QWidget> help_;
    QPointer<QWidget> from_;
};

// Help placed for `from`, the window it is asked from (placeHelp), when it opens.
void placeBeside(QTextBrowser* window, const QWidget* from) {
    if (window->isVisible()) return;
    QScreen* screen = from ? from->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(640, 560);
        return;
    }
    // The window manager frames help as it frames the window it was asked from.
    QMargins frame;
    QRect owner;
    QRect focus;
    if (from) {
        owner = WindowFrame(*from);
        const QRect inner = from->geometry();
        frame = QMargins(inner.left() - owner.left(), inner.top() - owner.top(),
                         owner.right() - inner.right(), owner.bottom() - inner.bottom());
        if (const QWidget* f = from->focusWidget(); f && f != from && f->isVisible())
            focus = QRect(f->mapToGlobal(QPoint(0, 0)), f->size());
    }
    const QRect place =
        placeHelp(QSize(640, 560).grownBy(frame), screen->availableGeometry(), owner, focus);
    window->resize(place.size().shrunkBy(frame));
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
    Keeper::instance().keep(window, from);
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

QRect placeHelp(QSize size, const QRect& room, const QRect& owner, const QRect& focus) {
    constexpr int kGap = 8;
    constexpr QSize kLeast(400, 300);
    size = size.boundedTo(room.size());
    const auto fitted = [&room](QRect r) {
        r.moveLeft(std::clamp(r.left(), room.left(), room.right() - r.width() + 1));
        r.moveTop(std::clamp(r.top(), room.top(), room.bottom() - r.height() + 1));
        return r;
    };
    if (owner.isEmpty())
        return fitted(QRect(QPoint(room.right() - size.width() + 1, room.top()), size));
    // Beside it, to its right, else to its left, its top level with the window's.
    const QRect right(QPoint(owner.right() + 1 + kGap, owner.top()), size);
    const QRect left(QPoint(owner.left() - kGap - size.width(), owner.top()), size);
    for (const QRect& beside : {right, left}) {
        const QRect r = fitted(beside);
        if (!r.intersects(owner)) return r;
    }
    // Else where it covers the least of the window, never the control with the focus: against
    // an edge of the screen or of the window, as large as it can be there down to the least.
    const auto covered = [&owner](const QRect& r) {
        const QRect both = r.intersected(owner);
        return qint64(both.width()) * both.height();
    };
    std::optional<QRect> best;
    qint64 least = 0;
    for (int step = 0; step <= 4; ++step) {
        const QSize s(
            size.width() - (size.width() - std::min(size.width(), kLeast.width())) * step / 4,
            size.height() - (size.height() - std::min(size.height(), kLeast.height())) * step / 4);
        const int xs[] = {room.left(), room.right() - s.width() + 1,
                          owner.left() - kGap - s.width(), owner.right() + 1 + kGap};
        const int ys[] = {room.top(), room.bottom() - s.height() + 1, owner.top(),
                          owner.top() - kGap - s.height(), owner.bottom() + 1 + kGap};
        for (const int x : xs) {
            for (const int y : ys) {
                const QRect r = fitted(QRect(QPoint(x, y), s));
                if (!focus.isEmpty() && r.intersects(focus)) continue;
                // Of two that cover as much, the larger.
                const qint64 c = covered(r);
                if (!best || c < least || (c == least && s.width() > best->width())) {
                    best = r;
                    least = c;
                }
            }
        }
        if (best && least == 0) break;
    }
    return best ? *best : fitted(right);
}

}  // namespace win
