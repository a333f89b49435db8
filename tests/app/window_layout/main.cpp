/*
 * Runs the linked tests under one QApplication, which must exist before any widget.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "forms/DesignFont.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    forms::useDesignFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
