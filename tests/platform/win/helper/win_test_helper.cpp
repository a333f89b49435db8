// Modes:
//   start <name>           start as the program does: a second copy asks the first to come forward
//                          and says "second" and the first's answer ("forward", "nowindow",
//                          "busy", "unreachable"); the first says "first" and ends; one that
//                          cannot take the lock at all says "refused: " and why.
//   hold <name>            take the lock, say "held", and keep it until killed.
//   orientation            print this process's print orientation.
//   end <name> <file> <code>  take the lock, add an exit step that writes <file>, end with <code>.
//   save <folder> <key> <value>  store the setting in the settings folder <folder>; say "saved",
//                          or "refused: " and the error's description.
#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include "vb/Err.h"
#include "win/Printers.h"
#include "win/Process.h"
#include "win/Settings.h"
#include "win/SingleInstance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("start")) {
        if (!win::SingleInstance::acquire(args.value(1)) &&
            !win::SingleInstance::refusal().isEmpty()) {
            std::printf("refused: %s\n", qPrintable(win::SingleInstance::refusal()));
            return 0;
        }
        if (!win::SingleInstance::isHeld()) {
            using Answer = win::SingleInstance::Answer;
            const Answer answer = win::SingleInstance::notifyFirst(QStringLiteral("Rollwerk"));
            std::printf("second %s\n", answer == Answer::CameForward ? "forward"
                                        : answer == Answer::NoWindow  ? "nowindow"
                                        : answer == Answer::Busy      ? "busy"
                                                                      : "unreachable");
            return 0;
        }
        std::puts("first");
        return 0;
    }
    if (mode == QLatin1String("hold")) {
        if (!win::SingleInstance::acquire(args.value(1))) return 2;
        std::puts("held");
        std::fflush(stdout);
        for (;;) QThread::sleep(1);
    }
    if (mode == QLatin1String("orientation")) {
        std::printf("%d\n", win::PrinterOrientation());
        return 0;
    }
    if (mode == QLatin1String("end")) {
        if (!win::SingleInstance::acquire(args.value(1))) return 2;
        const QString marker = args.value(2);
        win::AddExitHook([marker] {
            QFile f(marker);
            if (f.open(QIODevice::WriteOnly)) f.write("hook ran");
        });
        win::EndProcess(args.value(3).toInt());
    }
    if (mode == QLatin1String("save")) {
        win::SetSettingsDir(args.value(1));
        try {
            win::SaveSetting(QStringLiteral("OSB-QVN"), QStringLiteral("Setting"), args.value(2),
                             args.value(3));
            std::puts("saved");
        } catch (const vb::Err& e) {
            std::printf("refused: %s\n", e.Description.c_str());
        }
        return 0;
    }
    return 1;
}
