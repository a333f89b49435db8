/*
 * Sends message boxes, input boxes and beeps to the one presenter held in a process-wide pointer,
 * or to a built-in Qt presenter while that pointer is null. The presenter and the fallback title
 * are looked up at each call, so a change to either counts from the next call on.
 */
#include "forms/Presenter.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include "forms/QtPresenter.h"
#include "forms/UiJournal.h"

namespace forms {

namespace {

Presenter* g_presenter = nullptr;
QString g_appTitle = QStringLiteral("Rollwerk");
constexpr const char* kPresenterDialogProperty = "_rwPresenterDialog";

}  // namespace

QString exceptionText(const ErrorReport& r) {
    // The number is filled in first and the five strings in one call, so a "%3" inside a
    // description stays as text instead of taking the project's name.
    return QStringLiteral(
               "Error No: %1\nDescription: %2\nProject: %3\nSource: %4\nProcedure: "
               "%5\nVersion: %6")
        .arg(r.number)
        .arg(r.description, r.project, r.source, r.procedure, r.version);
}

Presenter& presenter() {
    if (g_presenter) return *g_presenter;
    // Built on the first call that finds nothing installed, then kept.
    static QtPresenter qt;
    return qt;
}

Presenter* setPresenter(Presenter* p) {
    // May be null, which stands for the Qt presenter; handing it back later restores that state.
    Presenter* previous = g_presenter;
    g_presenter = p;
    return previous;
}

QString appTitle() {
    return g_appTitle;
}
void setAppTitle(const QString& title) {
    g_appTitle = title;
}

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    return presenter().msgBox(prompt, buttons, title.isEmpty() ? appTitle() : title);
}

int MsgBox(const QString& prompt, int buttons, const QString& title, const QString& detail) {
    return presenter().msgBoxWithDetail(prompt, buttons, title.isEmpty() ? appTitle() : title,
                                        detail);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return presenter()
        .inputBox(prompt, title.isEmpty() ? appTitle() : title, defaultText)
        .value_or(QString());
}

void Presenter::beep() {
    journalShown("beep", QString(), QString());
    QApplication::beep();
}

void Beep() {
    presenter().beep();
}

void markPresenterDialog(QWidget* dialog) {
    dialog->setProperty(kPresenterDialogProperty, true);
}

bool isPresenterDialog(const QWidget* widget) {
    // A widget never marked has no such property, and the invalid QVariant reads as false.
    return widget && widget->property(kPresenterDialogProperty).toBool();
}

}  // namespace forms
