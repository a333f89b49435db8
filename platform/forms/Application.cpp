// The program's application object and the event boundary (Application.h).
#include "forms/Application.h"

#include "forms/Palette.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QPixmapCache>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <optional>

#include "ado/SaveMark.h"
#include "forms/Control.h"
#include "forms/ErrorDialog.h"
#include "forms/focus/TypeAhead.h"
#include "vb/ErrorHandler.h"
#include "vb/Procedure.h"

namespace forms {

namespace {

Q_LOGGING_CATEGORY(lcEvents, "rollwerk.events")

QString nameOf(QObject* object) {
    if (!object) return QStringLiteral("?");
    if (Control* c = Control::of(object)) {
        if (!c->Name().isEmpty()) return c->Name();
    }
    if (!object->objectName().isEmpty()) return object->objectName();
    return QString::fromLatin1(object->metaObject()->className());
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // No style pixmaps are kept between paints. The style names each one after its widget's
    // palette and its icon's pixmap, and every window the program opens has palettes and icons
    // of its own, so a closed window's pixmaps are never found again; and the toolkit keeps the
    // name of every pixmap it ever kept, even once the pixmap itself is gone: the memory grew
    // with every opening of a screen and never came back. Drawing them afresh costs nothing a
    // window's opening shows.
    QPixmapCache::setCacheLimit(0);
    // Text readable at the contrast the accessibility guidelines ask (Palette.h).
    setPalette(readablePalette(palette()));
}

void reportAtEventBoundary(QObject* receiver, const QEvent* event, const vb::Err& err) {
    QObject* window = receiver;
    if (auto* w = qobject_cast<QWidget*>(receiver)) window = w->window();
    const char* kind = QMetaEnum::fromType<QEvent::Type>().valueToKey(event ? event->type() : 0);
    const QString what = QString::fromLatin1(kind ? kind : "Event");
    const QString procedure = nameOf(receiver) + QLatin1Char('_') + what;
    // Logged before the dialog: once the clerk has answered, the error leaves a trace all the same.
    qCWarning(lcEvents).noquote() << "Error in window" << nameOf(window) << "control"
                                  << nameOf(receiver) << "event" << what << "- error" << err.Number
                                  << QString::fromStdString(err.Description);
    // No step can run an event again: Abort or Ignore.
    RetryNotOffered noRetry;
    vb::handleError(err, nameOf(window).toStdString(), procedure.toStdString());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // What one event sets off is one of the clerk's saves, however many commits it makes.
    ado::SaveScope save({}, {}, receiver);
    std::optional<vb::Err> error;
    try {
        return QApplication::notify(receiver, event);
    } catch (const vb::Err& err) {
        error = err;
    } catch (const vb::Abort&) {
        // The handler was asked already and answered Abort.
        exit(kAbortExitCode);
        return true;
    } catch (const std::exception& e) {
        error = vb::Err(51, e.what());
    } catch (...) {
        error = vb::Err(51, "Unknown error");
    }
    try {
        reportAtEventBoundary(receiver, event, *error);
    } catch (...) {
        // Nothing that showing the error raises goes past the boundary either.
    }
    return true;
}

void waitWithoutInput(int ms, const std::function<bool()>& done) {
    focus::InputHeldOff heldOff;
    const QEventLoop::ProcessEventsFlags quiet = QEventLoop::ExcludeUserInputEvents;
    if (ms == 0) {
        QCoreApplication::processEvents(quiet);
        return;
    }
    const QDeadlineTimer deadline(ms);  // a negative bound: none
    QTimer wake;                        // the bound's end wakes the wait
    if (ms > 0) wake.start(ms);
    while (!(done && done()) && !deadline.hasExpired())
        QCoreApplication::processEvents(quiet | QEventLoop::WaitForMoreEvents);
}

}  // namespace forms
