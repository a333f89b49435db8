// bench_orca_keys [rounds] [boxes]: how long figures typed at 5 ms a key with orca listening take
// to be in their boxes, in a window of the toolkit's own ("plain") and in a window of the
// program's forms layer ("forms": a forms::Form with everything the layer puts on a window, its
// filter of the windows' events, what it tells the screen reader and the queue of keys typed
// ahead the keys go through), on a desktop, session bus and accessibility bus of the run's own
// (tests/gui/harness), both under the same orca. Each time runs from the first key sent until the
// form says every box holds its figure (the typing itself, boxes x 7 keys at 5 ms, included); the
// ratio is the forms layer's against the plain window's, so it measures the whole layer, the key
// queue among the rest, not the queue alone. Not a test: the numbers depend on the machine and
// nothing fails on them.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/harness/Desktop.h"
#include "gui/harness/ScreenReader.h"
#include "pace/PaceFigures.h"

namespace {

// One form typed into: the milliseconds until it was filled, or -1.
qint64 typedInto(const gui::Desktop& desktop, const gui::AccessibilityBus& bus, gui::Orca& orca,
                 const char* mode, int count) {
    QProcessEnvironment env = bus.environment();
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess form;
    form.setProcessEnvironment(env);
    form.start(QStringLiteral(RW_PACE_FORM), {QString::fromLatin1(mode), QString::number(count)});
    if (!form.waitForStarted(10000)) return -1;
    qint64 took = -1;
    const auto window = desktop.waitForWindow(QRegularExpression(QStringLiteral("^Pace form$")));
    if (window && desktop.waitActive(window->id) && orca.sync(form.processId())) {
        QElapsedTimer clock;
        clock.start();
        desktop.type(QString::fromStdString(paceTyping(count)), 5);
        if (form.waitForReadyRead(60000) && form.readAllStandardOutput().contains("filled"))
            took = clock.elapsed();
    }
    form.kill();
    form.waitForFinished(5000);
    return took;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const int count = argc > 2 ? std::atoi(argv[2]) : 40;
    gui::Desktop desktop;
    if (!desktop.ok()) {
        std::fprintf(stderr, "no desktop: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    gui::AccessibilityBus bus(desktop.display());
    gui::Orca orca(bus);
    if (!bus.ok() || !orca.start()) {
        std::fprintf(stderr, "orca did not start:\n%s\n", qPrintable(orca.log()));
        return 1;
    }
    std::printf("%d figures at 5 ms a key (%d keys), orca listening\n", count, count * 7 - 1);
    for (int round = 1; round <= rounds; ++round) {
        const qint64 plain = typedInto(desktop, bus, orca, "plain", count);
        const qint64 forms = typedInto(desktop, bus, orca, "queue", count);
        std::printf(
            "round %d: plain window %lld ms, forms layer %lld ms, ratio (forms layer "
            "against plain) %.2f\n",
            round, static_cast<long long>(plain), static_cast<long long>(forms),
            plain > 0 ? double(forms) / double(plain) : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
