#pragma once

#include "app/TFileDialog.h"
#include "device/TConnectionCheck.h"
#include "device/TPortListing.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TMonitorState;
class TTrafficTrace;

// Everything a support person asks for first, gathered in one text file.
struct TSupportReport {
    QDateTime Written;
    QString ProgramVersion;
    QString System;
    QString ProgramFolder;
    QString DataFolder; // where downloads are saved
    QList<TListedPort> Ports;
    QStringList PortlessDevices; // devices that carry none of the listed ports
    QString PortsProblem;        // why the device list could not be read; empty when it could
    bool MonitorFound = false;
    QString MonitorPort;
    QString ConnectionLine;
    QString ConfigFile;    // the file's name, the copy that is read
    QByteArray ConfigText; // empty with ConfigMissing
    bool ConfigMissing = true;
    QStringList LossAlertLines; // the outlook's loss alerts, one plain line each
    QStringList StatusLines;
    QStringList DebugLines;
    QList<TCheckStep> CheckSteps; // the last connection check, if one was run
    bool DownloadMade = false;    // the trace holds a download, not only start-up traffic
    QString TraceStarted;
    QStringList TraceLines;
    qsizetype TraceDropped = 0;
};

// The program-wide parts: the version and system given, the ports and devices from
// Catalog, the discovery outcome, config.ini, both logs, and the trace when there is one.
TSupportReport CollectSupportReport(const QString& ProgramVersion, const TSerialCatalog& Catalog,
                                    const TMonitorState& State, const TTrafficTrace* Trace,
                                    const QList<TCheckStep>& CheckSteps);

QString SupportReportText(const TSupportReport& Report);
QString SystemDescription();

// The save dialog's question for a report written at Now, proposed in Folder.
TSaveFileRequest SupportReportSaveRequest(const QString& Folder, const QDateTime& Now);
