#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // Also when run by hand: no display, and no dialog that waits for a person.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ROLLWERK_TEST", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
