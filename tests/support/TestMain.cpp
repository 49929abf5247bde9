#include "ServerCheck.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

// Database drivers are plugins, which need an application object.
int main(int argc, char** argv) {
    if (!lanxi::test::postgresServerNamed()) return lanxi::test::skippedExitCode;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
