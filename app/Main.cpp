#include "app/TApplicationFolder.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    SetApplicationFolder(QCoreApplication::applicationDirPath());
    App.setApplicationName(QStringLiteral("Tolvik Zelmo"));
    QLabel Window(QStringLiteral("Tolvik Zelmo"));
    Window.setWindowTitle(QStringLiteral("Tolvik Zelmo"));
    Window.resize(640, 400);
    Window.show();
    return App.exec();
}
