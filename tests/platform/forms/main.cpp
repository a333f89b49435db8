// The widget tests run in one QApplication on the offscreen platform.
#include <gtest/gtest.h>


#include "forms/Application.h"
#include "forms/DesignFont.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    forms::Application app(argc, argv);  // with the event boundary
    forms::useDesignFont();  // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
