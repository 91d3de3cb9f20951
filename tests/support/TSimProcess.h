/*
 * Starts the simulator program given by TOLVIK_SIM_PATH, adding --quiet, and takes the first line
 * it prints as Path. Path stays empty if the program does not start or prints no line in time. The
 * destructor terminates the program and kills it after 2 seconds.
 */
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The simulated monitor as a child process; Path is its pseudo-terminal.
class TSimProcess {
public:
    explicit TSimProcess(const QStringList& Arguments) {
        FProcess.setProgram(QStringLiteral(TOLVIK_SIM_PATH));
        FProcess.setArguments(Arguments + QStringList{QStringLiteral("--quiet")});
        FProcess.setProcessChannelMode(QProcess::SeparateChannels);
        FProcess.start();
        if (!FProcess.waitForStarted(5000))
            return;
        // It waits in 5-second steps until a whole line is buffered, and gives up after the first
        // wait that brings nothing.
        while (!FProcess.canReadLine() && FProcess.waitForReadyRead(5000)) {
        }
        Path = QString::fromLocal8Bit(FProcess.readLine()).trimmed();
    }
    ~TSimProcess() {
        FProcess.terminate();
        if (!FProcess.waitForFinished(2000)) {
            FProcess.kill();
            FProcess.waitForFinished(2000);
        }
    }
    bool Running() const { return FProcess.state() == QProcess::Running; }
    QString Path;

private:
    QProcess FProcess;
};
