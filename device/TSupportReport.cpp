#include "device/TSupportReport.h"

#include "app/ETolvikError.h"
#include "app/TDateTimeText.h"
#include "app/TFileDialog.h"
#include "app/TFilePlaces.h"
#include "app/TMessageBox.h"
#include "app/TProgramLogs.h"
#include "app/TSafeFile.h"
#include "device/TDeviceCaptions.h"
#include "device/TMonitorState.h"
#include "device/TTrafficTrace.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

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
    return QStringLiteral("skipped");
}

QString Lines(const QStringList& Lines) {
    return Lines.isEmpty() ? QStringLiteral("(empty)\n") : Lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
} // namespace

QString SystemDescription() {
    return QStringLiteral("%1 (%2 %3, %4), Qt %5")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture(), QString::fromLatin1(qVersion()));
}

TSupportReport CollectSupportReport(const QString& ProgramVersion, const TSerialCatalog& Catalog,
                                    const TTrafficTrace* Trace, const QList<TCheckStep>& CheckSteps) {
    TSupportReport Report;
    Report.Written = TClock::Now();
    Report.ProgramVersion = ProgramVersion;
    Report.System = SystemDescription();
    Report.ProgramFolder = ApplicationFolder();
    Report.DataFolder = DataFolder();
    Report.Ports = ListedPorts(Catalog);
    try {
        DeviceCaptions(Catalog);
    } catch (const ETolvikError& Error) {
        Report.PortsProblem = Error.Message();
    }
    Report.MonitorFound = MonitorFound();
    Report.MonitorPort = MonitorPort();
    Report.ConnectionLine = ConnectionLineText();
    Report.ConfigFile = ConfigFile().ReadPath();
    QFile Config(Report.ConfigFile);
    // Opening a FIFO in its place would never come back.
    if (QFileInfo(Report.ConfigFile).isFile() && Config.open(QIODevice::ReadOnly)) {
        Report.ConfigMissing = false;
        Report.ConfigText = Config.read(64 * 1024);
    }
    Report.StatusLines = StatusLog().Lines();
    Report.DebugLines = DebugLog().Lines();
    Report.CheckSteps = CheckSteps;
    if (Trace) {
        Report.TraceStarted = Trace->Started().toString(Qt::ISODateWithMs);
        Report.TraceLines = Trace->HexLines();
        Report.TraceDropped = Trace->DroppedBytes();
    }
    return Report;
}

QString SupportReportText(const TSupportReport& R) {
    QString Text = QStringLiteral("Tolvik Zelmo support report\n");
    Text += QStringLiteral("Written: ") + R.Written.toString(Qt::ISODate) + QLatin1Char('\n');
    Text += QStringLiteral("Program version: ") + R.ProgramVersion + QLatin1Char('\n');
    Text += QStringLiteral("System: ") + R.System + QLatin1Char('\n');
    Text += QStringLiteral("Program folder: ") + R.ProgramFolder + QLatin1Char('\n');
    Text += QStringLiteral("Data folder: ") + R.DataFolder + QLatin1Char('\n');

    Text += Heading(QStringLiteral("Serial ports"));
    for (const TListedPort& Port : R.Ports)
        Text += ListedPortText(Port) + QLatin1Char('\n');
    if (R.Ports.isEmpty())
        Text += QStringLiteral("(none)\n");
    if (!R.PortsProblem.isEmpty())
        Text += QStringLiteral("Device list: ") + R.PortsProblem + QLatin1Char('\n');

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
    else {
        // The file is Windows-1252 with CR LF; shown as lines.
        QString Config = QString::fromLatin1(R.ConfigText);
        Config.remove(QLatin1Char('\r'));
        Text += Config;
        if (!Config.endsWith(QLatin1Char('\n')))
            Text += QLatin1Char('\n');
    }

    if (!R.CheckSteps.isEmpty()) {
        Text += Heading(QStringLiteral("Connection check"));
        for (const TCheckStep& Step : R.CheckSteps)
            Text += QStringLiteral("[%1] %2: %3\n").arg(VerdictText(Step.Verdict), Step.Title, Step.Detail);
    }

    Text += Heading(QStringLiteral("Status log"));
    Text += Lines(R.StatusLines);
    Text += Heading(QStringLiteral("Debug log"));
    Text += Lines(R.DebugLines);

    Text += Heading(QStringLiteral("Traffic of the last download (> sent, < received)"));
    Text += QStringLiteral("Started: ") +
            (R.TraceStarted.isEmpty() ? QStringLiteral("(no trace)") : R.TraceStarted) + QLatin1Char('\n');
    if (R.TraceDropped > 0)
        Text += QStringLiteral("(%1 earlier bytes not kept)\n").arg(R.TraceDropped);
    Text += Lines(R.TraceLines);
    return Text;
}

bool SaveSupportReport(const QString& Text) {
    TSaveFileRequest Request;
    Request.Title = QStringLiteral("Save support report");
    Request.Filters = {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")};
    Request.DefaultExtension = QStringLiteral("txt");
    Request.FileName = QStringLiteral("Tolvik Zelmo support report ") +
                       TClock::Now().toString(QStringLiteral("yyyy-MM-dd HHmm")) + QStringLiteral(".txt");
    const std::optional<TSaveFileAnswer> Answer = AskSaveFileName(Request);
    if (!Answer)
        return false;
    QString Error;
    if (!WriteFileSafely(Answer->Path, Text.toUtf8(), &Error)) {
        ShowMessageBox(
            TMessageKind::Error,
            QStringLiteral("The support report could not be saved as\r%1\r\r%2").arg(Answer->Path, Error));
        return false;
    }
    return true;
}
