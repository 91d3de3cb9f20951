#pragma once

#include <QApplication>

// The application object. Every event passes through notify, so an error that escapes
// any event handler ends here: it is shown by the program-wide handler of unhandled
// errors and the program goes on.
class TTolvikApplication : public QApplication {
    Q_OBJECT
public:
    TTolvikApplication(int& Argc, char** Argv);
    bool notify(QObject* Receiver, QEvent* Event) override;
};
