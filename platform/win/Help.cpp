#include "win/Help.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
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

void caretAt(QTextBrowser* text, const QString& anchor);

// The help window is an ordinary window of the desktop (a frame with its text, listed by the
// task bar, stacked as the clerk clicks), never transient for the window it was asked from. To
// the toolkit it belongs to that window (the modal window, else the active one), so that the
// focus goes back there as it closes, and to the modal window up now, whose modality leaves it
// its keys (Escape closes it). It opens beside that window where the screen has room, else over
// none of its buttons and menus (placeHelp). Its text is read as a document, line by line.
QTextBrowser* helpWindow(bool create) {
    static QPointer<QTextBrowser> text;
    if (!create || !qobject_cast<QApplication*>(QCoreApplication::instance())) return text;
    if (!text) {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setWindowTitle(QStringLiteral("Rollwerk Help"));
        // Help stays open beside the program without keeping it alive.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        text = new QTextBrowser(window);
        text->setObjectName(QStringLiteral("txtHelp"));
        text->setAccessibleName(QStringLiteral("Help topics"));
        // The caret goes where the keys take it, so that a reader reads the line it comes to.
        text->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
        ReadAsDocument(*text);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(text);
        // A link followed puts the caret at its topic, where the clerk reads on.
        QObject::connect(text, &QTextBrowser::sourceChanged, text,
                         [text = text.data()](const QUrl& url) {
                             if (url.hasFragment()) caretAt(text, url.fragment());
                         });
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
    }
    return text;
}

// Closes help once the window it was asked from is closed; while a modal window is up, help
// belongs to it for the toolkit, which would otherwise keep help's keys away.
class Keeper : public QObject {
  public:
    static Keeper& instance() {
        static auto* keeper = new Keeper(qApp);
        return *keeper;
    }
    void keep(QWidget* help, QWidget* from) {
        if (help_ != help) {
            help_ = help;
            help->windowHandle()->installEventFilter(this);
        }
        if (from_ == from) return;
        if (from_) from_->removeEventFilter(this);
        from_ = from;
        if (from) from->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!help_) return false;
        if (watched == help_->windowHandle()) {
            if (event->type() == QEvent::WindowBlocked) {
                if (QWindow* modal = QGuiApplication::modalWindow(); modal && modal != watched)
                    help_->windowHandle()->setTransientParent(modal);
            }
            return false;
        }
        if (watched != from_ || !help_->isVisible()) return false;
        if ((event->type() == QEvent::Hide && !event->spontaneous()) ||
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

// What help keeps clear of on the window it is asked from: its buttons, its menus and the
// control with the focus, on the screen.
std::vector<QRect> keptClear(const QWidget& from) {
    std::vector<QRect> kept;
    auto add = [&](const QWidget* w) {
        if (w && w->isVisible() && w->window() == &from)
            kept.push_back(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    };
    for (const QPushButton* b : from.findChildren<QPushButton*>()) add(b);
    for (const QMenuBar* m : from.findChildren<QMenuBar*>()) add(m);
    if (const QWidget* f = from.focusWidget(); f && f != &from) add(f);
    return kept;
}

// Help placed for `from`, the window it is asked from (placeHelp), when it opens.
void placeBeside(QWidget* window, const QWidget* from) {
    if (window->isVisible()) return;
    QScreen* screen = from ? from->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(640, 560);
        return;
    }
    // The window manager frames help as it frames the window it was asked from.
    QMargins frame;
    QRect owner;
    std::vector<QRect> kept;
    if (from) {
        owner = WindowFrame(*from);
        const QRect inner = from->geometry();
        frame = QMargins(inner.left() - owner.left(), inner.top() - owner.top(),
                         owner.right() - inner.right(), owner.bottom() - inner.bottom());
        kept = keptClear(*from);
    }
    const QRect place =
        placeHelp(QSize(640, 560).grownBy(frame), screen->availableGeometry(), owner, kept);
    window->resize(place.size().shrunkBy(frame));
    window->move(place.topLeft());
}

void showHelp(QWidget* window) {
    QWidget* from = QApplication::activeModalWidget();
    if (!from) from = QApplication::activeWindow();
    if (from == window) from = nullptr;
    placeBeside(window, from);
    window->winId();
    if (from) window->windowHandle()->setTransientParent(from->windowHandle());
    Keeper::instance().keep(window, from);
    if (!window->isVisible()) WindowOpening(*window);
    window->show();
    window->raise();
    window->activateWindow();
}

// The caret at the topic's anchor (a heading's, or a piece of text's), where a reader begins.
void caretAt(QTextBrowser* text, const QString& anchor) {
    const auto put = [text](int position) {
        QTextCursor at(text->document());
        at.setPosition(position);
        text->setTextCursor(at);
    };
    for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next()) {
        if (b.charFormat().anchorNames().contains(anchor)) return put(b.position());
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return put(it.fragment().position());
    }
}

void openAt(const QString& html, const QString& anchor) {
    QTextBrowser* text = helpWindow(true);
    if (!text) return;
    showHelp(text->window());
    QUrl url = QUrl::fromLocalFile(html);
    url.setFragment(anchor);
    text->setSource(url);
    caretAt(text, anchor);
    text->scrollToAnchor(anchor);
}

void showMissing(const QString& file) {
    QTextBrowser* text = helpWindow(true);
    if (!text) return;
    text->setHtml(
        QStringLiteral("<p>The help file %1 cannot be found.</p>").arg(file.toHtmlEscaped()));
    showHelp(text->window());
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

QRect placeHelp(QSize size, const QRect& room, const QRect& owner, const std::vector<QRect>& kept) {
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
    // Beside it, to its right, else to its left, its top level with the window's: narrower, down
    // to the least, where the room beside it is narrower.
    const int roomRight = room.right() - owner.right() - kGap;
    const int roomLeft = owner.left() - kGap - room.left();
    const QRect right(QPoint(owner.right() + 1 + kGap, owner.top()), size);
    const QRect left(QPoint(owner.left() - kGap - size.width(), owner.top()), size);
    for (const auto& [beside, width] : {std::pair{right, roomRight}, std::pair{left, roomLeft}}) {
        if (width < kLeast.width()) continue;
        QRect r = beside;
        if (width < r.width()) {
            r.setWidth(width);
            if (beside.left() < owner.left()) r.moveRight(owner.left() - kGap - 1);
        }
        r = fitted(r);
        if (!r.intersects(owner)) return r;
    }
    // Else over none of what it keeps clear of where it can, covering the least of the window
    // there: against an edge of the screen or of the window, as large as it can be down to the
    // least.
    const auto area = [](const QRect& a, const QRect& b) {
        const QRect both = a.intersected(b);
        return qint64(both.width()) * both.height();
    };
    std::optional<QRect> best;
    // What decides between two places, the least first: the kept controls it covers, then the
    // window; then the larger; then the nearer the window.
    std::tuple<qint64, qint64, int, int> bestKey;
    for (int step = 0; step <= 4; ++step) {
        const QSize s(
            size.width() - (size.width() - std::min(size.width(), kLeast.width())) * step / 4,
            size.height() - (size.height() - std::min(size.height(), kLeast.height())) * step / 4);
        std::vector<int> xs = {room.left(), room.right() - s.width() + 1,
                               owner.left() - kGap - s.width(), owner.right() + 1 + kGap};
        std::vector<int> ys = {room.top(), room.bottom() - s.height() + 1, owner.top(),
                               owner.top() - kGap - s.height(), owner.bottom() + 1 + kGap};
        // Or just clear of one of them (below the menus, above the buttons).
        for (const QRect& k : kept) {
            xs.insert(xs.end(), {k.left() - s.width(), k.right() + 1});
            ys.insert(ys.end(), {k.top() - s.height(), k.bottom() + 1});
        }
        for (const int x : xs) {
            for (const int y : ys) {
                const QRect r = fitted(QRect(QPoint(x, y), s));
                qint64 overKept = 0;
                for (const QRect& k : kept) overKept += area(r, k);
                const qint64 covered = area(r, owner);
                const QPoint off = r.center() - owner.center();
                const std::tuple key(overKept, covered, -r.width(),
                                     std::abs(off.x()) + std::abs(off.y()));
                if (!best || key < bestKey) {
                    best = r;
                    bestKey = key;
                }
            }
        }
        if (best && std::get<0>(bestKey) == 0 && std::get<1>(bestKey) == 0) break;
    }
    return best ? *best : fitted(right);
}

}  // namespace win
