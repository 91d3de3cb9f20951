#ifdef TOLVIK_TEST_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <gtest/gtest.h>
#ifdef __unix__
#include <unistd.h>
#endif

// One main for every suite. Discovery runs this binary with --gtest_list_tests, so
// the Qt application is created only after InitGoogleTest, and widget suites fall
// back to the offscreen platform when no display is set.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString Runtime = QDir::tempPath() + QStringLiteral("/tolvik-test-runtime");
        QDir().mkpath(Runtime);
        QFile::setPermissions(Runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", Runtime.toLocal8Bit());
    }
    // Day and month names in the tests are English ones.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
#ifdef TOLVIK_TEST_GUI
    // The web engine needs shared GL contexts before the application exists, and
    // refuses its sandbox to root (test machines only; never set by the program).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef __unix__
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    QApplication App(argc, argv);
#else
    QCoreApplication App(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
