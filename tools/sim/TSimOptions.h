#pragma once

#include "tools/sim/TSimMonitor.h"

#include <QString>
#include <QStringList>

// What the simulator was asked for on its command line.
struct TSimOptions {
    QString ImageFile; // empty: the demo year
    QString LinkPath;  // empty: no link to the pseudo-terminal
    int Baud = 115200; // 0: no pacing
    TSimFaults Faults;
    TReplyLength Lengths = TReplyLength::WholeReply;
    bool Quiet = false;
    QString DemoFolder; // set: write the demo downloads there and stop
    bool Help = false;
};

// Reads the simulator's arguments (without the program's name) by its option table.
// False with the problem in Error on bad usage.
bool ParseSimOptions(const QStringList& Arguments, TSimOptions& Options, QString& Error);

// The usage, made from the same table.
QString SimUsageText();
