#include <QApplication>
#include <gtest/gtest.h>

// Report tests measure and paint text, which needs a GUI application (offscreen is enough).
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
