// The chart's statistics and picture without a window.
#include "app/TFilePlaces.h"
#include "app/TNumberText.h"
#include "app/TProgramLogs.h"
#include "data/TChartReadings.h"
#include "data/TChartStatistics.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "data/TSettingsSummary.h"
#include "tools/cli/TCliCommands.h"
#include "ui/chart/TChartPainter.h"
#include "ui/chart/TChartPicture.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// --from and --to form a pair; ReadRange rejects either one alone with its own message.
const TCliOption FromOption{
    .Name = "from", .ValueName = "YYYY-MM-DD", .Help = "the first day (with --to)", .Join = TCliJoin::And};
const TCliOption ToOption{.Name = "to", .ValueName = "YYYY-MM-DD", .Help = "the last day (with --from)"};
const TCliOption ViewOption{.Name = "view", .ValueName = "litres|value|co2", .Help = "what the bars show"};

} // namespace

// stats has no picture options, so ReadChartOptions is called for it without ForPicture.
const TCliSyntax StatsSyntax{.Options = {FolderOption, FromOption, ToOption, ViewOption, JsonOption},
                             .NoOperands = "unknown option: "};
// --output is required; ReadOutput also requires a png or bmp suffix.
const TCliSyntax ChartSyntax{
    .Options = {{.Name = "output",
                 .ValueName = "FILE.png|FILE.bmp",
                 .Help = "the picture to write",
                 .Required = true},
                FolderOption,
                FromOption,
                ToOption,
                ViewOption,
                {.Name = "size", .ValueName = "WxH", .Help = "the picture's size in pixels"}},
    .NoOperands = "unknown option: "};

namespace {

// Empty From and To mean the range is taken from the stored readings; the view and size keep these
// defaults when their options are absent.
struct TChartOptions {
    QString From;
    QString To;
    TChartView View = TChartView::Litres;
    QString Output;
    QSize Size{DefaultChartWidth, DefaultChartHeight};
};

// Day numbers count from this date: IsoDate(0) is DayZero itself and IsoDate(2) two days later,
// and RunChartPass turns --from and --to into the same counts.
const QDate DayZero(1899, 12, 30);

QString IsoDate(qint64 Day) {
    return DayZero.addDays(Day).toString(Qt::ISODate);
}

// Accepts both dates or neither. Only --from given: From is non-empty and To empty, so the first
// test fails with the pairing message.
bool ReadRange(const TCliArguments& A, TChartOptions& O, QString& Error) {
    O.From = A.Value("from");
    O.To = A.Value("to");
    if (O.From.isEmpty() != O.To.isEmpty()) {
        Error = QStringLiteral("--from and --to go together");
        return false;
    }
    // Each given date must parse as an ISO date, so a month 13 or a day 32 is refused with the
    // text quoted back.
    for (const QString& D : {O.From, O.To})
        if (!D.isEmpty() && !QDate::fromString(D, Qt::ISODate).isValid()) {
            Error = QStringLiteral("not a date (YYYY-MM-DD): ") + D;
            return false;
        }
    return true;
}

bool ReadView(const TCliArguments& A, TChartOptions& O, QString& Error) {
    // Without --view the default Litres stays.
    if (!A.Has("view"))
        return true;
    const QString Text = A.Value("view");
    const auto View = ChartViewFromName(Text);
    // A name ChartViewFromName does not know gives no view.
    if (!View) {
        Error = QStringLiteral("--view takes litres, value or co2, not ") + Text;
        return false;
    }
    O.View = *View;
    return true;
}

bool ReadSize(const TCliArguments& A, TChartOptions& O, QString& Error) {
    if (!A.Has("size"))
        return true;
    const QString Text = A.Value("size");
    // Splits on a lower-case x only, so "800X600" is one part and fails, while "800x600" gives W
    // 800 and H 600. Three parts or a non-number leave an ok flag false.
    const QStringList Parts = Text.split(u'x');
    bool OkW = false, OkH = false;
    const int W = Parts.size() == 2 ? Parts[0].toInt(&OkW) : 0;
    const int H = Parts.size() == 2 ? Parts[1].toInt(&OkH) : 0;
    // The 10000 limit is checked before the minimum, so each bad size gets only one of the two
    // messages.
    if (!OkW || !OkH || W > 10000 || H > 10000) {
        Error = QStringLiteral("--size takes WIDTHxHEIGHT, each at most 10000: ") + Text;
        return false;
    }
    // The chart is laid out for no less than the window ever shows.
    if (W < MinimumChartWidth || H < MinimumChartHeight) {
        Error = QStringLiteral("--size %1 is smaller than the chart's smallest size, %2x%3")
                    .arg(Text)
                    .arg(MinimumChartWidth)
                    .arg(MinimumChartHeight);
        return false;
    }
    O.Size = QSize(W, H);
    return true;
}

bool ReadOutput(const TCliArguments& A, TChartOptions& O, QString& Error) {
    O.Output = A.Value("output");
    // The suffix is compared in lower case, so "Chart.PNG" is accepted and "chart.jpg" refused; a
    // missing --output arrives as an empty name and gets the same message.
    const QString Suffix = QFileInfo(O.Output).suffix().toLower();
    if (O.Output.isEmpty() || (Suffix != QStringLiteral("png") && Suffix != QStringLiteral("bmp"))) {
        Error = QStringLiteral("--output FILE.png or FILE.bmp is needed");
        return false;
    }
    return true;
}

// The chart's choices from its options; the picture's only for the chart command.
bool ReadChartOptions(const TCliArguments& A, bool ForPicture, TChartOptions& O, QString& Error) {
    // Readers run in this order and stop at the first failure, so Error holds only that failure's
    // message; without ForPicture, size and output are not read.
    return ReadRange(A, O, Error) && ReadView(A, O, Error) &&
           (!ForPicture || (ReadSize(A, O, Error) && ReadOutput(A, O, Error)));
}

// The history loaded as the program loads it, and the chart's pass over it as the
// chart page makes it.
struct TChartRun {
    // The shown settings from the load, which supply the currency symbol for the footer and the
    // left axis setup.
    TShownValues Shown;
    // Empty when the readings have no span.
    std::optional<TDayRange> Span;
    TChartStatistics Statistics;
};

// 0, or the exit status of a failure already reported.
int RunChartPass(const TCliStart& Start, const TChartOptions& O, TChartRun& Run) {
    TDownloadHistory History;
    Run.Shown = Start.LoadHistory(History).Shown;
    const TDayCollectionReadings Readings(History);
    Run.Span = SpanOfReadings(Readings);
    if (!Readings.HasReadings() || (!Run.Span && O.From.isEmpty())) {
        return Failure(QStringLiteral("no stored readings in ") + DataFolders().join(QStringLiteral(" or ")));
    }
    // An empty Span means --from was given, since the check above returned otherwise, so the empty
    // TDayRange is always replaced below.
    TDayRange Range = Run.Span ? *Run.Span : TDayRange{};
    // The dates become day counts from DayZero, passed as doubles.
    if (!O.From.isEmpty())
        Range = DayRangeFromPickers(double(DayZero.daysTo(QDate::fromString(O.From, Qt::ISODate))),
                                    double(DayZero.daysTo(QDate::fromString(O.To, Qt::ISODate))));
    Run.Statistics = ComputeChartStatistics(Readings, Range, O.View, Run.Shown);
    return 0;
}

// Gives JSON null for a value that does not apply, such as the limits of an automatic axis.
QJsonValue OrNull(bool Present, double Value) {
    return Present ? QJsonValue(Value) : QJsonValue(QJsonValue::Null);
}

} // namespace

int RunStats(const QStringList& Arguments) {
    // When Start is not Ok its status is the command's exit status.
    const TCliStart Start(QStringLiteral("stats"), StatsSyntax, Arguments);
    if (!Start.Ok())
        return Start.Status();
    TChartOptions O;
    QString Error;
    if (!ReadChartOptions(Start.Arguments(), false, O, Error))
        return UsageError(Error);
    TChartRun Run;
    // A non-zero status is a failure RunChartPass already reported.
    if (const int Status = RunChartPass(Start, O, Run))
        return Status;
    const TChartStatistics& S = Run.Statistics;
    const TLeftAxisSetup Axis = LeftAxisSetup(O.View, Run.Shown);
    const QStringList Footer = S.FooterLines(Run.Shown.ShownCurrencySymbol);
    // Without a span the span text is empty.
    const QString Span = Run.Span ? SpanText(*Run.Span) : QString();

    // With --json the same figures go out as one indented object; otherwise as text.
    if (Start.Arguments().Json()) {
        QJsonArray Points;
        for (const TChartPoint& P : S.Points)
            Points.append(QJsonObject{{QStringLiteral("date"), IsoDate(P.Day)},
                                      {QStringLiteral("value"), P.Value},
                                      {QStringLiteral("tempC"), P.TempC}});
        const QJsonObject Result{
            {QStringLiteral("first"), IsoDate(S.Range.First)},
            {QStringLiteral("last"), IsoDate(S.Range.Last)},
            {QStringLiteral("view"), ChartViewName(O.View)},
            {QStringLiteral("span"), Span},
            {QStringLiteral("footer"), QJsonArray::fromStringList(Footer)},
            {QStringLiteral("used"), S.Used},
            {QStringLiteral("spend"), S.Spend},
            {QStringLiteral("co2"), S.Co2()},
            {QStringLiteral("averageTemp"), S.AverageTemp()},
            {QStringLiteral("count"), S.Count},
            {QStringLiteral("axis"),
             QJsonObject{{QStringLiteral("title"), Axis.Title},
                         {QStringLiteral("format"), Axis.Format},
                         {QStringLiteral("minimum"), OrNull(!Axis.Automatic, Axis.Minimum)},
                         {QStringLiteral("maximum"), OrNull(!Axis.Automatic, Axis.Maximum)}}},
            {QStringLiteral("points"), Points},
        };
        PrintOut(QString::fromUtf8(QJsonDocument(Result).toJson(QJsonDocument::Indented)));
        return Start.Done();
    }
    // Text begins with the span line, which is blank when there is no span.
    QString Text = Span + u'\n';
    Text += QStringLiteral("Range: %1 to %2, %3 view\n")
                .arg(IsoDate(S.Range.First), IsoDate(S.Range.Last), ChartViewName(O.View));
    Text += Footer.join(u'\n') + u'\n';
    // An automatic axis prints "automatic"; a fixed one prints its limits, such as "0 to 50".
    Text +=
        QStringLiteral("Left axis: %1, %2, %3\n")
            .arg(Axis.Title, Axis.Format,
                 Axis.Automatic ? QStringLiteral("automatic")
                                : QStringLiteral("%1 to %2")
                                      .arg(GeneralFloatText(Axis.Minimum), GeneralFloatText(Axis.Maximum)));
    Text += QStringLiteral("Bars: %1\n").arg(S.Count);
    // One tab-separated line per bar: date, value and temperature.
    for (const TChartPoint& P : S.Points)
        Text += QStringLiteral("%1\t%2\t%3\n")
                    .arg(IsoDate(P.Day), GeneralFloatText(P.Value), GeneralFloatText(P.TempC));
    PrintOut(Text);
    return Start.Done();
}

int RunChart(const QStringList& Arguments) {
    const TCliStart Start(QStringLiteral("chart"), ChartSyntax, Arguments);
    if (!Start.Ok())
        return Start.Status();
    TChartOptions O;
    QString Error;
    if (!ReadChartOptions(Start.Arguments(), true, O, Error))
        return UsageError(Error);
    TChartRun Run;
    if (const int Status = RunChartPass(Start, O, Run))
        return Status;
    TChartModel Model;
    // The model is filled from the statistics and drawn at the asked size.
    ApplyStatistics(Model, Run.Statistics, Run.Shown);
    const QImage Image = RenderChart(Model, O.Size);
    // WriteChartPicture fills Error when writing fails, and the message names the output file.
    if (!WriteChartPicture(Image, O.Output, &Error))
        return Failure(QStringLiteral("the chart could not be written to %1: %2").arg(O.Output, Error));
    // On success only the written file's name is printed.
    PrintOut(O.Output + u'\n');
    return Start.Done();
}
