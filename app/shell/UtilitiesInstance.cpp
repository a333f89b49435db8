// The single-instance procedures of Utilities.

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "app/shell/Main.h"
#include "app/shell/Utilities.h"
#include "vb/Like.h"
#include "vb/Strings.h"
#include "win/Process.h"
#include "win/SingleInstance.h"

namespace app {
namespace {

// What the window search keeps between calls: FindWindowWild writes the pattern and EnumWinProc
// reads it and stores the match. The QPointer turns null when its widget is destroyed, so a
// remembered window can never be a dangling pointer.
struct InstanceState {
    QString pattern;        // of the last window search
    QPointer<QWidget> found;
};

InstanceState& state() {
    static InstanceState s;
    return s;
}

// The native window's title where one has been created, else the widget's own.
QString shownTitle(const QWidget* w) {
    return w->windowHandle() ? w->windowHandle()->title() : w->windowTitle();
}

}  // namespace

std::string InstanceMutexName() {
    return win::MutexName(QString::fromLatin1(kAppTitle), kVersionMajor, kVersionMinor,
                          kVersionRevision)
        .toStdString();
}

bool IsAppInstance() {
    return !WeAreAlone(InstanceMutexName());
}

bool WeAreAlone(const std::string& mutexName) {
    if (InDevelopment()) return true;
    return win::SingleInstance::acquire(QString::fromStdString(mutexName));
}

bool InDevelopment() {
    return false;
}

void EndApp() {
    win::SingleInstance::release();
}

bool SetFocusToApplication() {
    // The first copy looks for its window by the title itself (see FindWindowWild there).
    using Answer = win::SingleInstance::Answer;
    const Answer answer = win::SingleInstance::notifyFirst(QString::fromLatin1(kAppTitle));
    return answer == Answer::CameForward || answer == Answer::Busy;
}

QWidget* FindWindowWild(const QString& pattern, bool caseSensitive) {
    InstanceState& st = state();
    // EnumWinProc upper-cases only the title, so the pattern must be upper-cased here under the
    // same flag, or a search without regard to case would miss.
    st.pattern = caseSensitive ? pattern : pattern.toUpper();
    // Widgets exist only under a QApplication; without one the search is skipped and the
    // remembered window is the answer.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (!EnumWinProc(w, caseSensitive)) break;
        }
    }
    return st.found;
}

bool EnumWinProc(QWidget* window, bool caseSensitive) {
    // True here means "go on": hidden windows, child widgets and, below, untitled windows are
    // passed over and leave the remembered match alone.
    if (!window || !window->isVisible() || window->parentWidget()) return true;
    QString title = shownTitle(window);
    if (title.isEmpty()) return true;
    if (!caseSensitive) title = title.toUpper();
    InstanceState& st = state();
    if (!vb::Like(title.toStdString(), st.pattern.toStdString())) return true;
    st.found = window;
    return false;
}

int32_t GetProcessID() {
    return win::GetProcessID();
}

}  // namespace app
