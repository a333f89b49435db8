// The record-list test runs its QApplication on the xcb platform, on an X server of its own with
// the window manager (gui::Desktop), so that the window manager moves the activation as on a
// clerk's desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "forms/DesignFont.h"
#include "gui/recordlist/OwnDesktop.h"

namespace gui {

Desktop* ownDesktop = nullptr;
QString ownJournal;

}  // namespace gui

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    gui::Desktop desktop;
    if (!desktop.ok()) {
        std::fprintf(stderr, "no desktop: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    QTemporaryDir journal;
    gui::ownDesktop = &desktop;
    gui::ownJournal = journal.filePath(QStringLiteral("journal"));
    qputenv("DISPLAY", desktop.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("ROLLWERK_UI_JOURNAL", gui::ownJournal.toLocal8Bit());
    int result = 1;
    {
        QApplication app(argc, argv);
        forms::useDesignFont();  // as the program does
        result = RUN_ALL_TESTS();
    }
    return result;
}
