#include "win/Help.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTableView>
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
// none of its buttons, menus and focused control (place). Its text is read as a document, line by
// line.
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
    // The window help was last asked from.
    const QWidget* from() const { return from_; }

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

// The part of `w` shown on the screen: its rectangle clipped by each container it lies in (a
// box scrolled out of its page is not shown).
QRect shownOnScreen(const QWidget& w) {
    QRect shown(w.mapToGlobal(QPoint(0, 0)), w.size());
    for (const QWidget* p = w.parentWidget(); p && !shown.isEmpty(); p = p->parentWidget()) {
        shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow()) break;
    }
    return shown;
}

// A control that takes the clerk's input or shows what they work on: a box, a list, a grid, a
// choice, a tab strip. One that never takes the focus is none (a page's sentinels out of sight).
bool takesInput(const QWidget& w) {
    if (qobject_cast<const QPushButton*>(&w) || w.focusPolicy() == Qt::NoFocus) return false;
    return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractItemView*>(&w) ||
           qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w) ||
           qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QTabBar*>(&w);
}

// What help keeps clear of on the window it is asked from, on the screen: its buttons, its menus,
// the control with the focus and a grid's row selectors (kept); and the other controls of the page
// it shows (covered as little as can be where the room is short).
struct Clearance {
    std::vector<QRect> kept;
    std::vector<QRect> page;
};

Clearance clearanceOf(const QWidget& from) {
    Clearance c;
    const QWidget* focus = from.focusWidget();
    if (focus == &from) focus = nullptr;
    const auto shown = [&from](const QWidget* w) {
        return w && w->isVisible() && w->window() == &from;
    };
    const auto add = [](std::vector<QRect>& to, const QWidget& w) {
        if (const QRect r = shownOnScreen(w); !r.isEmpty()) to.push_back(r);
    };
    if (shown(focus)) add(c.kept, *focus);
    for (const QWidget* w : from.findChildren<QWidget*>()) {
        if (!shown(w) || w == focus) continue;
        if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QMenuBar*>(w)) {
            add(c.kept, *w);
        } else if (const auto* table = qobject_cast<const QTableView*>(w);
                   table && shown(table->verticalHeader())) {
            add(c.kept, *table->verticalHeader());
        }
        // A control inside another (a list's header, a choice's box) is counted with it.
        if (!takesInput(*w)) continue;
        bool inner = false;
        for (const QWidget* p = w->parentWidget(); p && p != &from && !inner; p = p->parentWidget())
            inner = takesInput(*p);
        if (!inner) add(c.page, *w);
    }
    return c;
}

bool coversAny(const QRect& place, const std::vector<QRect>& rects) {
    return std::any_of(rects.begin(), rects.end(),
                       [&place](const QRect& r) { return place.intersects(r); });
}

// Help placed for `from`, the window it is asked from (placeHelp): as it opens, and again when it
// is asked from another window than the one it was placed for, or where it now covers what it
// keeps clear of there. Help the clerk moved aside stays where it is otherwise.
void place(QWidget* window, const QWidget* from, const QWidget* placedFor) {
    const Clearance clear = from ? clearanceOf(*from) : Clearance{};
    if (window->isVisible() &&
        (!from || (from == placedFor && !coversAny(WindowFrame(*window), clear.kept))))
        return;
    QScreen* screen = from ? from->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(640, 560);
        return;
    }
    // The window manager frames help as it frames the window it was asked from (help's own frame
    // once it has one).
    const QWidget* framed = window->isVisible() ? window : from;
    QMargins frame;
    QRect owner;
    if (framed) {
        const QRect outer = WindowFrame(*framed);
        const QRect inner = framed->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    if (from) owner = WindowFrame(*from);
    QRect room = screen->availableGeometry();
    // Scaled by a fraction, the screen's and the frame's edges fall inside a pixel of the
    // toolkit's: a pixel less of room and a pixel more of frame at the far edges keep the frame
    // whole on the screen.
    if (const qreal ratio = screen->devicePixelRatio(); ratio != std::floor(ratio)) {
        room.adjust(0, 0, -1, -1);
        frame += QMargins(0, 0, 1, 1);
    }
    const QRect at = placeHelp(QSize(640, 560).grownBy(frame), room, owner, clear.kept, clear.page);
    window->resize(at.size().shrunkBy(frame));
    window->move(at.topLeft());
}

void showHelp(QWidget* window) {
    QWidget* from = QApplication::activeModalWidget();
    if (!from) from = QApplication::activeWindow();
    if (from == window) from = nullptr;
    place(window, from, Keeper::instance().from());
    window->winId();
    if (from) window->windowHandle()->setTransientParent(from->windowHandle());
    Keeper::instance().keep(window, from);
    const bool shown = window->isVisible();
    if (!shown) WindowOpening(*window);
    window->show();
    window->raise();
    // A window mapped now is the window manager's to focus: asked before the map, the toolkit
    // asks as it reads the map, late under load, and brings back one hidden meanwhile.
    if (shown) window->activateWindow();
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

QRect placeHelp(QSize size, const QRect& room, const QRect& owner, const std::vector<QRect>& kept,
                const std::vector<QRect>& page) {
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
    // Else over none of what it keeps clear of where it can (the least of it otherwise), covering
    // the least of the page's controls and then of the window there: against an edge of the
    // screen, of the window or of one of those controls, as large as it can be down to the least.
    const auto area = [](const QRect& a, const QRect& b) {
        const QRect both = a.intersected(b);
        return qint64(both.width()) * both.height();
    };
    // What of `rects` a place covers, counted until it passes `bound` (the place loses then).
    const auto over = [&area](const QRect& r, const std::vector<QRect>& rects, qint64 bound) {
        qint64 sum = 0;
        for (auto k = rects.begin(); k != rects.end() && sum <= bound; ++k) sum += area(r, *k);
        return sum;
    };
    constexpr qint64 kNoBound = std::numeric_limits<qint64>::max();
    std::optional<QRect> best;
    // What decides between two places, the least first: the kept controls it covers, the page's
    // other controls, then the window; then the larger; then the nearer the window.
    std::tuple<qint64, qint64, qint64, int, int> bestKey;
    for (int step = 0; step <= 4; ++step) {
        const QSize s(
            size.width() - (size.width() - std::min(size.width(), kLeast.width())) * step / 4,
            size.height() - (size.height() - std::min(size.height(), kLeast.height())) * step / 4);
        std::vector<int> xs = {room.left(), room.right() - s.width() + 1,
                               owner.left() - kGap - s.width(), owner.right() + 1 + kGap};
        std::vector<int> ys = {room.top(), room.bottom() - s.height() + 1, owner.top(),
                               owner.top() - kGap - s.height(), owner.bottom() + 1 + kGap};
        // Or just clear of one of them (below the menus, above the buttons, beside a box).
        for (const std::vector<QRect>* rects : {&kept, &page}) {
            for (const QRect& k : *rects) {
                xs.insert(xs.end(), {k.left() - s.width(), k.right() + 1});
                ys.insert(ys.end(), {k.top() - s.height(), k.bottom() + 1});
            }
        }
        for (std::vector<int>* v : {&xs, &ys}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        for (const int x : xs) {
            for (const int y : ys) {
                const QRect r = fitted(QRect(QPoint(x, y), s));
                const qint64 overKept = over(r, kept, best ? std::get<0>(bestKey) : kNoBound);
                if (best && overKept > std::get<0>(bestKey)) continue;
                const bool tied = best && overKept == std::get<0>(bestKey);
                const qint64 overPage = over(r, page, tied ? std::get<1>(bestKey) : kNoBound);
                if (tied && overPage > std::get<1>(bestKey)) continue;
                const QPoint off = r.center() - owner.center();
                const std::tuple key(overKept, overPage, area(r, owner), -r.width(),
                                     std::abs(off.x()) + std::abs(off.y()));
                if (!best || key < bestKey) {
                    best = r;
                    bestKey = key;
                }
            }
        }
        if (best && std::get<0>(bestKey) == 0 && std::get<2>(bestKey) == 0) break;
    }
    return best ? *best : fitted(right);
}

}  // namespace win
