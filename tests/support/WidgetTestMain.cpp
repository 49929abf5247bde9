#include "ServerCheck.h"
#include "app/kit/LookAndFeel.h"

#include <gtest/gtest.h>
#include <QApplication>

// Widget tests run with a real application object (offscreen) and the program's look.
int main(int argc, char** argv) {
    if (!lanxi::test::postgresServerNamed()) return lanxi::test::skippedExitCode;
    QApplication app(argc, argv);
    lanxi::applyLookAndFeel(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
