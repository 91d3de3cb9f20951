/*
 * Gathers diagnostic facts into a TSupportReport and renders them as one plain text file.
 * CollectSupportReport reads the serial catalog, the monitor state, the config file, both logs and
 * the optional traffic trace once, so the report is a snapshot. SupportReportText then only
 * formats that struct, section by section, using small helpers for headings, empty lists and
 * annotated config lines. SupportReportSaveRequest proposes the file name for saving the text.
 * Fields the collector leaves alone, such as LossAlertLines, are for the caller to set before
 * rendering.
 */
#include "device/TSupportReport.h"

#include "app/ETolvikError.h"
#include "app/TDateTimeText.h"
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "app/TSafeFile.h"
#include "device/TDeviceCaptions.h"
#include "device/TMonitorState.h"
#include "device/TPortSettingsFile.h"
#include "device/TTrafficTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>

namespace {
QString Heading(const QString& Title) {
    return QStringLiteral("\n== ") + Title + QStringLiteral(" ==\n");
}

QString VerdictText(TVerdict Verdict) {
    switch (Verdict) {
    case TVerdict::Passed:
        return QStringLiteral("OK");
    case TVerdict::Warning:
        return QStringLiteral("WARNING");
    case TVerdict::Failed:
        return QStringLiteral("FAILED");
    case TVerdict::Skipped:
        break;
    }
    // Skipped, and any value outside the four cases, reads as "skipped".
    return QStringLiteral("skipped");
}

QString Lines(const QStringList& Lines) {
    return Lines.isEmpty() ? QStringLiteral("(empty)\n") : Lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// config.ini as lines, each stored position followed by its meaning.
QString ConfigLines(const QByteArray& Bytes) {
    // The file is Windows-1252 with CR LF.
    QString Config = QString::fromLatin1(Bytes);
    Config.remove(QLatin1Char('\r'));
    QStringList Lines = Config.split(QLatin1Char('\n'));
    // A file ending in a newline splits into a final empty string, and dropping it avoids a blank
    // line. An empty file ends as no lines and a single newline.
    if (Lines.last().isEmpty())
        Lines.removeLast();
    for (QString& Line : Lines) {
        const qsizetype Equals = Line.indexOf(QLatin1Char('='));
        // Lines without '=' are kept unchanged. The key is the text before the first '=' and the
        // value is everything after it, so "A=b=c" passes key A and value b=c.
        if (Equals < 0)
            continue;
        const QString Meaning = PortSettingMeaning(Line.left(Equals), Line.mid(Equals + 1));
        if (!Meaning.isEmpty())
            Line += QStringLiteral(" (") + Meaning + QLatin1Char(')');
    }
    return Lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QStringList PortlessDevices(const QStringList& Captions, const QList<TListedPort>& Ports) {
    QStringList Devices;
    for (const QString& Caption : Captions) {
        // A device counts as carrying a port when its caption ends in that port's name in
        // parentheses, ignoring case. "USB Serial (com3)" matches port COM3.
        const bool CarriesPort = std::any_of(Ports.begin(), Ports.end(), [&Caption](const TListedPort& Port) {
            return Caption.endsWith(QStringLiteral("(") + Port.Name + QStringLiteral(")"),
                                    Qt::CaseInsensitive);
        });
        if (!CarriesPort)
            Devices << Caption;
    }
    return Devices;
}

QString PortsSection(const TSupportReport& R) {
    QString Text = Heading(QStringLiteral("Serial ports"));
    for (const TListedPort& Port : R.Ports)
        Text += ListedPortText(Port) + QLatin1Char('\n');
    if (R.Ports.isEmpty())
        Text += QStringLiteral("(none)\n");
    if (!R.PortsProblem.isEmpty())
        Text += QStringLiteral("Device list: ") + R.PortsProblem + QLatin1Char('\n');
    if (!R.PortlessDevices.isEmpty()) {
        Text += QStringLiteral("Devices without a serial port:\n");
        for (const QString& Device : R.PortlessDevices)
            Text += QStringLiteral("  ") + Device + QLatin1Char('\n');
    }
    return Text;
}

QString TrafficSection(const TSupportReport& R) {
    QString Text = Heading(QStringLiteral("Traffic of the last download (> sent, < received)"));
    if (R.TraceStarted.isEmpty())
        return Text + QStringLiteral("Started: (no trace)\n(empty)\n");
    if (!R.DownloadMade)
        return Text + QStringLiteral("No download was made in this session.\n");
    Text += QStringLiteral("Started: ") + R.TraceStarted + QLatin1Char('\n');
    if (R.TraceDropped > 0)
        Text += QStringLiteral("(%1 earlier bytes not kept)\n").arg(R.TraceDropped);
    return Text + Lines(R.TraceLines);
}
} // namespace

QString SystemDescription() {
    // qVersion gives the Qt library loaded at run time, which can differ from the one the program
    // was built against.
    return QStringLiteral("%1 (%2 %3, %4), Qt %5")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture(), QString::fromLatin1(qVersion()));
}

TSupportReport CollectSupportReport(const QString& ProgramVersion, const TSerialCatalog& Catalog,
                                    const TMonitorState& State, const TTrafficTrace* Trace,
                                    const QList<TCheckStep>& CheckSteps) {
    TSupportReport Report;
    Report.Written = TClock::Now();
    Report.ProgramVersion = ProgramVersion;
    Report.System = SystemDescription();
    Report.ProgramFolder = ApplicationFolder();
    Report.DataFolder = DataFolder();
    Report.Ports = ListedPorts(Catalog);
    // DeviceCaptions can fail on its own. Its error text goes into the report instead of aborting
    // it, and the port list already collected stays.
    try {
        Report.PortlessDevices = PortlessDevices(DeviceCaptions(Catalog), Report.Ports);
    } catch (const ETolvikError& Error) {
        Report.PortsProblem = Error.Message();
    }
    Report.MonitorFound = State.Found();
    Report.MonitorPort = State.Port();
    Report.ConnectionLine = State.LineText();
    Report.ConfigFile = ConfigFile().ReadPath();
    QFile Config(Report.ConfigFile);
    // Opening a FIFO in its place would never come back.
    if (QFileInfo(Report.ConfigFile).isFile() && Config.open(QIODevice::ReadOnly)) {
        Report.ConfigMissing = false;
        // At most the first 64 KiB is kept. ConfigMissing stays true unless a regular file opened.
        Report.ConfigText = Config.read(qint64{64} * 1024);
    }
    Report.StatusLines = StatusLog().Lines();
    Report.DebugLines = DebugLog().Lines();
    Report.CheckSteps = CheckSteps;
    // Without a trace the four trace fields keep their defaults, which TrafficSection shows as no
    // trace.
    if (Trace) {
        Report.DownloadMade = Trace->DownloadBegun();
        Report.TraceStarted = Trace->Started().toString(Qt::ISODateWithMs);
        Report.TraceLines = Trace->HexLines();
        Report.TraceDropped = Trace->DroppedBytes();
    }
    return Report;
}

QString SupportReportText(const TSupportReport& R) {
    QString Text = QStringLiteral("Tolvik Zelmo support report\n");
    // Written is shown in whole seconds, while the trace start keeps milliseconds.
    Text += QStringLiteral("Written: ") + R.Written.toString(Qt::ISODate) + QLatin1Char('\n');
    Text += QStringLiteral("Program version: ") + R.ProgramVersion + QLatin1Char('\n');
    Text += QStringLiteral("System: ") + R.System + QLatin1Char('\n');
    Text += QStringLiteral("Program folder: ") + R.ProgramFolder + QLatin1Char('\n');
    Text += QStringLiteral("Data folder: ") + R.DataFolder + QLatin1Char('\n');

    Text += PortsSection(R);

    Text += Heading(QStringLiteral("Discovery"));
    Text += QStringLiteral("Monitor found: ") +
            (R.MonitorFound ? QStringLiteral("yes") : QStringLiteral("no")) + QLatin1Char('\n');
    Text += QStringLiteral("Monitor port: ") +
            (R.MonitorPort.isEmpty() ? QStringLiteral("(none)") : R.MonitorPort) + QLatin1Char('\n');
    Text += QStringLiteral("Connection line: ") + R.ConnectionLine + QLatin1Char('\n');

    Text += Heading(QStringLiteral("config.ini"));
    Text += R.ConfigFile + QLatin1Char('\n');
    if (R.ConfigMissing)
        Text += QStringLiteral("(no such file)\n");
    else
        Text += ConfigLines(R.ConfigText);

    if (!R.CheckSteps.isEmpty()) {
        Text += Heading(QStringLiteral("Connection check"));
        for (const TCheckStep& Step : R.CheckSteps)
            Text += QStringLiteral("[%1] %2: %3\n").arg(VerdictText(Step.Verdict), Step.Title, Step.Detail);
    }

    Text += Heading(QStringLiteral("Loss alerts"));
    // CollectSupportReport does not fill LossAlertLines, so this shows "(none)" unless the caller
    // set it.
    Text += R.LossAlertLines.isEmpty() ? QStringLiteral("(none)\n") : Lines(R.LossAlertLines);

    Text += Heading(QStringLiteral("Status log"));
    Text += Lines(R.StatusLines);
    Text += Heading(QStringLiteral("Debug log"));
    Text += Lines(R.DebugLines);

    Text += TrafficSection(R);
    return Text;
}

TSaveFileRequest SupportReportSaveRequest(const QString& Folder, const QDateTime& Now) {
    TSaveFileRequest Request;
    Request.Title = QStringLiteral("Save support report");
    Request.Filters = {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")};
    Request.DefaultExtension = QStringLiteral("txt");
    const QString Name = QStringLiteral("Tolvik Zelmo support report ") +
                         Now.toString(QStringLiteral("yyyy-MM-dd HHmm")) + QStringLiteral(".txt");
    // With an empty Folder the bare file name is proposed.
    Request.FileName = Folder.isEmpty() ? Name : QDir(Folder).filePath(Name);
    return Request;
}
