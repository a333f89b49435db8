// The shell's tests run in one QApplication on the offscreen platform. Started with "--child", the
// program is a child process of the crash tests instead (CrashChild.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "CrashChild.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ROLLWERK_TEST", "1");
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return crashtest::runChild(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
