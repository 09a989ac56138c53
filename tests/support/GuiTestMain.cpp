#include <QApplication>

#include <gtest/gtest.h>

// Main of the widget tests. Offscreen unless a platform is asked for: test
// discovery runs the binary without the test environment.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
