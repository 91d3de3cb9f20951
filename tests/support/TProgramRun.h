#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// One run of a program built beside the tests; ExitCode is -1 when it crashed or had
// to be killed after the time-out.
struct TProgramRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};

inline TProgramRun
RunProgram(const QString& Program, const QStringList& Arguments, int TimeoutMs = 30000,
           const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
    QProcess P;
    P.setProcessEnvironment(Environment);
    P.start(Program, Arguments);
    TProgramRun R;
    if (!P.waitForFinished(TimeoutMs)) {
        P.kill();
        P.waitForFinished();
        return R;
    }
    R.ExitCode = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    R.Out = P.readAllStandardOutput();
    R.Err = P.readAllStandardError();
    return R;
}
