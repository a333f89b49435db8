// The journal of shown boxes and the window snapshots; the format is in UiJournal.h.
#include "forms/UiJournal.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include "files/WorkFile.h"
#include "forms/Buttons.h"
#include "forms/Control.h"
#include "forms/LogView.h"
#include "forms/NumBox.h"

namespace forms {

namespace {

QString journalPath() {
    static const QString path = qEnvironmentVariable("ROLLWERK_UI_JOURNAL");
    return path;
}

QString escaped(QString text) {
    text.replace('\\', QStringLiteral("\\\\"));
    text.replace('\t', QStringLiteral("\\t"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace('\r', QStringLiteral("\\n"));
    text.replace('\n', QStringLiteral("\\n"));
    return text;
}

QString rect(const QWidget* w, const QRect& local) {
    const QPoint at = w->mapToGlobal(local.topLeft());
    return QStringLiteral("%1\t%2\t%3\t%4").arg(at.x()).arg(at.y()).arg(local.width()).arg(local.height());
}

QString textOf(const QWidget* w) {
    if (auto* t = qobject_cast<const QTabBar*>(w)) {
        // Its tabs: "*" before the current one, "-" before one that is closed.
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i) {
            tabs << (i == t->currentIndex() ? QStringLiteral("*") : QString()) +
                        (t->isTabEnabled(i) ? QString() : QStringLiteral("-")) + t->tabText(i);
        }
        return tabs.join(QStringLiteral(" | "));
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->toPlainText();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* v = qobject_cast<const LogView*>(w)) return v->Text();
    return QString();
}

// A control has the focus also where an unnamed widget of its own (a text box's edit) has it.
bool hasFocus(const QWidget* w, const QWidget* focus) {
    return focus && (w == focus || (focus->objectName().isEmpty() && focus->parentWidget() == w));
}

// The decimals a numeric box takes (its display format's), -1 for any other control.
int places(QWidget* w) {
    auto* box = qobject_cast<NumBox*>(w);
    return box ? box->DecimalPlaces() : -1;
}

// "1" for a checked button that can be checked (an option button, a check box), "0" for one
// that is not, "" for any other control.
QString checked(const QWidget* w) {
    auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || !b->isCheckable()) return QString();
    return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// A control's name in the snapshot: a control array's member with its index ("lblFields(3)").
QString snapshotName(QWidget* w, QString name) {
    if (Control* c = Control::of(w); c && c->Index() >= 0) {
        name += QStringLiteral("(%1)").arg(c->Index());
    }
    return name;
}

// The question an option button answers, by the name of the question's first button in tab
// order; empty for any other control.
QString questionOf(QWidget* w) {
    auto* o = qobject_cast<OptionButton*>(w);
    QButtonGroup* g = o ? o->group() : nullptr;
    if (!g) return QString();
    OptionButton* first = o;
    for (QAbstractButton* b : g->buttons()) {
        auto* other = qobject_cast<OptionButton*>(b);
        if (other && other->TabIndex() < first->TabIndex()) first = other;
    }
    return snapshotName(first, first->objectName());
}

void writeRows(QTextStream& out, const QString& id, const QString& name, const QTableView* view) {
    const QAbstractItemModel* model = view->model();
    const QHeaderView* header = view->verticalHeader();
    if (!model || !header->isVisible()) return;
    const int first = header->logicalIndexAt(0);
    if (first < 0) return;
    for (int r = first; r < model->rowCount(); ++r) {
        const int top = header->sectionViewportPosition(r);
        if (top >= header->viewport()->height()) break;
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!view->isColumnHidden(c)) cells << model->index(r, c).data().toString();
        }
        out << "row\t" << id << '\t' << name << '\t' << r << '\t'
            << rect(header->viewport(), QRect(0, top, header->width(), header->sectionSize(r)))
            << '\t' << escaped(cells.join(QStringLiteral(" | "))) << '\n';
    }
}

// The snapshot is written whole (files/WorkFile.h): its reader never sees half of one.
void writeSnapshot(const QString& file) {
    QString text;
    QTextStream out(&text);
    const QWidget* focus = QApplication::focusWidget();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->testAttribute(Qt::WA_DontShowOnScreen)) continue;
        const QString id = QString::number(top->winId());
        out << "window\t" << id << '\t' << escaped(top->windowTitle()) << '\t'
            << rect(top, top->rect()) << '\t' << (top->isActiveWindow() ? 1 : 0) << '\n';
        for (QWidget* w : top->findChildren<QWidget*>()) {
            QString name = w->objectName();
            // A tool bar's button goes by its action's name.
            if (auto* b = qobject_cast<QToolButton*>(w); b && b->defaultAction()) {
                name = b->defaultAction()->objectName();
            }
            if (name.isEmpty() && qobject_cast<QMenuBar*>(w)) name = QStringLiteral("MenuBar");
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !w->isVisible() ||
                w->window() != top) {
                continue;
            }
            name = snapshotName(w, name);
            out << "control\t" << id << '\t' << name << '\t' << w->metaObject()->className() << '\t'
                << rect(w, w->rect()) << '\t' << (w->isEnabled() ? 1 : 0) << '\t'
                << (hasFocus(w, focus) ? 1 : 0) << '\t' << escaped(textOf(w)) << '\t' << places(w)
                << '\t' << checked(w) << '\t' << escaped(questionOf(w)) << '\n';
            if (auto* view = qobject_cast<QTableView*>(w)) writeRows(out, id, name, view);
        }
    }
    out.flush();
    const QByteArray bytes = text.toUtf8();
    files::WriteWhole(QFile::encodeName(file).toStdString(), bytes.constData(),
                      size_t(bytes.size()), 0600);
}

}  // namespace

void startUiJournal() {
    const QString path = journalPath();
    if (path.isEmpty() || !qApp) return;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [path] {
        const QString ask = path + QStringLiteral(".ask");
        if (!QFile::exists(ask)) return;
        writeSnapshot(path + QStringLiteral(".snap"));
        QFile::remove(ask);
    });
    timer->start(50);
}

void journalShown(const char* kind, const QString& title, const QString& text) {
    const QString path = journalPath();
    if (path.isEmpty()) return;
    QString line;
    QTextStream(&line) << kind << '\t' << escaped(title) << '\t' << escaped(text) << '\n';
    const QByteArray bytes = line.toUtf8();
    files::AppendTo(QFile::encodeName(path).toStdString(), bytes.constData(), size_t(bytes.size()),
                    0600);
}

}  // namespace forms
