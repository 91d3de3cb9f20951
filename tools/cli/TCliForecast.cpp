/*
 * Prints the oil outlook for the stored readings, as JSON or text: deliveries, daily use, empty
 * and reorder dates, loss alerts, energy, degree days and net use by month. RunForecast reads
 * --reserve and --window into TOutlookChoices, then reads the outdoor temperatures, then loads the
 * history. From these it builds one TOutlook out of the readings, the shown tank volume, the fuel
 * cost, the choices and the optional temperatures. The JSON and text writers only read that
 * outlook. Bad options give 2. An unusable outdoor file, or no readings, gives 1, as does an
 * outdoor file with skipped lines, even though the forecast is still printed.
 */
#include "app/TDateTimeText.h"
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "data/TOutlookTables.h"
#include "data/TSettingsSummary.h"
#include "tools/cli/TCliCommands.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <optional>

const TCliSyntax ForecastSyntax{
    .Options = {FolderOption,
                {.Name = "reserve",
                 .ValueName = "PERCENT",
                 .Help = "the part of the tank kept back when ordering (0 to 100)"},
                {.Name = "window", .ValueName = "DAYS", .Help = "the days the daily use is taken over"},
                {.Name = "outdoor",
                 .ValueName = "FILE",
                 .Help = "outdoor temperatures (date,mean) instead of the imported ones"},
                JsonOption},
    .NoOperands = "forecast takes no files: "};

namespace {

// Only the outlook choices. Liquid is filled in after the history is loaded, because the settings
// are known only then.
struct TForecastOptions {
    TOutlookChoices Choices;
};

bool ReadReserve(const TCliArguments& A, TForecastOptions& Options, QString& Error) {
    if (!A.Has("reserve"))
        return true;
    const QString Value = A.Value("reserve");
    bool Ok = false;
    const double Percent = Value.toDouble(&Ok);
    // isfinite refuses infinite or NaN values the text conversion may accept. Both 0 and 100 are
    // allowed.
    if (!Ok || !std::isfinite(Percent) || Percent < 0 || Percent > 100) {
        Error = QStringLiteral("--reserve needs a percent from 0 to 100: ") + Value;
        return false;
    }
    Options.Choices.ReservePercent = Percent;
    return true;
}

bool ReadWindow(const TCliArguments& A, TForecastOptions& Options, QString& Error) {
    if (!A.Has("window"))
        return true;
    const QString Value = A.Value("window");
    bool Ok = false;
    const int Days = Value.toInt(&Ok);
    // A whole number from 1 to 3650. "0", "3651" or "7.5" are refused.
    if (!Ok || Days < 1 || Days > 3650) {
        Error = QStringLiteral("--window needs a number of days from 1 to 3650: ") + Value;
        return false;
    }
    Options.Choices.WindowDays = Days;
    return true;
}

// The outdoor temperatures from File, or the kept series when File is empty; nothing
// when there are none. Failed is set, and the problem told, when File could not be read,
// held no temperatures or had lines that were skipped.
std::optional<TOutdoorSeries> ReadOutdoor(const QString& FileName, bool& Failed) {
    Failed = false;
    if (FileName.isEmpty()) {
        // Without --outdoor, the kept file is used only when it exists. A missing one gives no
        // series and leaves Failed false, so the forecast goes on without temperatures.
        const QString Kept = OutdoorFile().ReadPath();
        return QFileInfo::exists(Kept) ? std::optional(LoadOutdoorSeries(Kept)) : std::nullopt;
    }
    const TOutdoorFile File = ReadOutdoorCsv(FileName);
    // An unreadable file sets Failed and gives nothing, so RunForecast returns 1 before it loads
    // any history.
    if (File.Problem != TReadProblem::None) {
        Failed = true;
        Failure(QStringLiteral("cannot read ") + FileName + QStringLiteral(": ") +
                ReadProblemReason(File.Problem));
        return std::nullopt;
    }
    const TOutdoorImport& Import = File.Import;
    for (const QString& Problem : Import.Problems)
        Failure(FileName + QStringLiteral(": ") + Problem);
    // A file named on the command line that gives nothing, or only part of itself, is a
    // mistake the user should see in the status too.
    Failed = !Import.Problems.isEmpty() || Import.Series.empty();
    // Each skipped line was already reported above. A file with a series but some skipped lines
    // returns the series with Failed set: the forecast is printed, but the status is 1.
    if (Import.Series.empty()) {
        Failure(FileName + QStringLiteral(": no outdoor temperatures in the file"));
        return std::nullopt;
    }
    return Import.Series;
}

QJsonValue DateJson(const std::optional<QDate>& Date) {
    // An invalid date is written as null, the same as no date.
    if (!Date || !Date->isValid())
        return QJsonValue(QJsonValue::Null);
    return Date->toString(Qt::ISODate);
}

template <typename T> QJsonValue OptionalJson(const std::optional<T>& Value) {
    // Any numeric type is written as a JSON double; an empty optional is written as null.
    return Value ? QJsonValue(static_cast<double>(*Value)) : QJsonValue(QJsonValue::Null);
}

QJsonArray ExpectedJson(const TForecast& F) {
    QJsonArray Days;
    for (const TForecastDay& D : F.Expected)
        Days.append(QJsonObject{{QStringLiteral("date"), D.Date.toString(Qt::ISODate)},
                                {QStringLiteral("litres"), D.Litres},
                                {QStringLiteral("low"), D.Low},
                                {QStringLiteral("high"), D.High}});
    return Days;
}

QJsonArray AlertsJson(const std::vector<TLossAlert>& Alerts) {
    QJsonArray List;
    for (const TLossAlert& A : Alerts) {
        QJsonObject Alert{{QStringLiteral("date"), A.Date.toString(Qt::ISODate)},
                          {QStringLiteral("kind"), LossKindName(A.Kind)},
                          {QStringLiteral("litres"), A.Litres}};
        // Only steady losses have a span, so only their objects carry "from" and "to".
        if (A.Kind == TLossKind::Steady) {
            Alert.insert(QStringLiteral("from"), A.From.toString(Qt::ISODate));
            Alert.insert(QStringLiteral("to"), A.To.toString(Qt::ISODate));
        }
        List.append(Alert);
    }
    return List;
}

// The forecast's range, basis and series, the alerts and the energy figures.
void AddForecastJson(QJsonObject& Result, const TOutlook& O) {
    const TForecast& F = O.Forecast();
    Result.insert(QStringLiteral("emptyEarliest"), DateJson(F.EmptyEarliest));
    Result.insert(QStringLiteral("emptyLatest"), DateJson(F.EmptyLatest));
    Result.insert(QStringLiteral("method"), ForecastMethodName(F.Method));
    Result.insert(QStringLiteral("basis"), F.Basis);
    Result.insert(QStringLiteral("expected"), ExpectedJson(F));
    Result.insert(QStringLiteral("alerts"), AlertsJson(O.Alerts()));
    const TUseTotal Total = O.Total();
    Result.insert(QStringLiteral("kWh"), Total.KWh);
    Result.insert(QStringLiteral("costPerKWh"), OptionalJson(Total.CostPerKWh()));
}

QJsonObject ForecastJson(const TOutlook& O) {
    QJsonArray Deliveries;
    for (const TDelivery& D : O.Deliveries())
        Deliveries.append(QJsonObject{{QStringLiteral("date"), D.Date.toString(Qt::ISODate)},
                                      {QStringLiteral("before"), D.Before},
                                      {QStringLiteral("after"), D.After},
                                      {QStringLiteral("litres"), D.Litres},
                                      {QStringLiteral("cost"), D.Cost}});
    QJsonArray Months;
    for (const TMonthUse& M : O.Months()) {
        QJsonObject Month{{QStringLiteral("month"), M.Month.toString(QStringLiteral("yyyy-MM"))},
                          {QStringLiteral("used"), M.Used},
                          {QStringLiteral("spend"), M.Spend}};
        // "degreeDays" appears only for months that have them. "kWh" is always present, and
        // "costPerKWh" is null when there is no cost per kWh.
        if (M.DegreeDays)
            Month.insert(QStringLiteral("degreeDays"), *M.DegreeDays);
        Month.insert(QStringLiteral("kWh"), M.KWh);
        Month.insert(QStringLiteral("costPerKWh"), OptionalJson(M.CostPerKWh()));
        Months.append(Month);
    }
    QJsonObject Result{
        {QStringLiteral("lastReading"),
         QJsonObject{{QStringLiteral("date"), O.LastReading().Date.toString(Qt::ISODate)},
                     {QStringLiteral("litres"), O.LastReading().Litres}}},
        {QStringLiteral("tankVolume"), O.TankVolume()},
        {QStringLiteral("window"), QJsonObject{{QStringLiteral("first"), DateJson(O.WindowFirst())},
                                               {QStringLiteral("last"), DateJson(O.WindowLast())}}},
        {QStringLiteral("dailyUse"), OptionalJson(O.DailyUse())},
        {QStringLiteral("daysUntilEmpty"), OptionalJson(O.DaysUntilEmpty())},
        {QStringLiteral("emptyDate"), DateJson(O.EmptyDate())},
        {QStringLiteral("reserveLitres"), O.ReserveLitres()},
        {QStringLiteral("reorderDate"), DateJson(O.ReorderDate())},
        {QStringLiteral("deliveries"), Deliveries},
        {QStringLiteral("months"), Months},
    };
    // The degree-day summary is added only when the outlook has one.
    if (const std::optional<TDegreeDaySummary> DegreeDays = O.DegreeDays())
        Result.insert(QStringLiteral("degreeDays"),
                      QJsonObject{{QStringLiteral("base"), DegreeDays->Base},
                                  {QStringLiteral("total"), DegreeDays->Total},
                                  {QStringLiteral("litresPerDegreeDay"),
                                   OptionalJson(DegreeDays->LitresPerDegreeDay)}});
    AddForecastJson(Result, O);
    return Result;
}

QString TableText(const QString& Title, const TOutlookTable& Table) {
    QString Text = Title + u'\n';
    if (Table.Rows.isEmpty())
        return Text + QStringLiteral("  none\n");
    // Each newline becomes a newline plus two spaces, which indents every row. trimmed() then
    // drops the indent left after the last newline and the first row's leading space, so the first
    // row's indent is added back here. With rows "h\nr\n" this gives "  h\n  r\n".
    return Text + QStringLiteral("  ") +
           TableClipboardText(Table).replace(u'\n', QStringLiteral("\n  ")).trimmed() + u'\n';
}

QString AlertsText(const TOutlook& O) {
    if (O.Alerts().empty())
        return QStringLiteral("Loss alerts: none\n");
    QString Text = QStringLiteral("Loss alerts:\n");
    for (const TLossAlert& A : O.Alerts())
        Text += QStringLiteral("  ") + AlertText(A) + u'\n';
    return Text;
}

QString EnergyText(const TOutlook& O, const QString& Currency) {
    const TUseTotal Total = O.Total();
    // kWh is rounded to whole units, and the cost per kWh is shown to three decimals: 0.1234 gives
    // "0.123".
    QString Text = QStringLiteral("Energy over the history: %1 kWh").arg(Total.KWh, 0, 'f', 0);
    if (const std::optional<double> PerKWh = Total.CostPerKWh())
        Text += QStringLiteral(" at %1 %2 per kWh").arg(*PerKWh, 0, 'f', 3).arg(Currency);
    return Text + u'\n';
}

QString ForecastText(const TOutlook& O, const QString& Currency) {
    // Today's date goes into the text lines, so the text can change with the day it is run; the
    // JSON writer does not read the clock.
    const TOutlookLines Lines = OutlookLines(O, TClock::Now().date());
    QString Text;
    // Empty lines are left out, so missing parts leave no blank line. The "Oil now" line is always
    // printed.
    for (const QString& Line : {QStringLiteral("Oil now: ") + Lines.OilNow, Lines.ReadingDate, Lines.DailyUse,
                                Lines.Empty, Lines.Basis, Lines.Order, Lines.LastDelivery, Lines.Stale})
        if (!Line.isEmpty())
            Text += Line + u'\n';
    Text += AlertsText(O) + EnergyText(O, Currency);
    if (const std::optional<TDegreeDaySummary> DegreeDays = O.DegreeDays()) {
        // The base is shown as it is, the total to one decimal, and the litres per degree day to
        // two.
        Text += QStringLiteral("Degree days over the window (base %1 \u00B0C): %2")
                    .arg(DegreeDays->Base)
                    .arg(DegreeDays->Total, 0, 'f', 1);
        if (DegreeDays->LitresPerDegreeDay)
            Text +=
                QStringLiteral(", %1 litres per degree day").arg(*DegreeDays->LitresPerDegreeDay, 0, 'f', 2);
        Text += u'\n';
    }
    Text += u'\n' + TableText(QStringLiteral("Deliveries:"), DeliveriesTable(O, Currency));
    Text += u'\n' + TableText(QStringLiteral("Net use by month (deliveries and sensor noise excluded):"),
                              MonthsTable(O, Currency));
    return Text;
}

} // namespace

int RunForecast(const QStringList& Arguments) {
    const TCliStart Start(QStringLiteral("forecast"), ForecastSyntax, Arguments);
    if (!Start.Ok())
        return Start.Status();
    TForecastOptions Forecast;
    QString Error;
    if (!ReadReserve(Start.Arguments(), Forecast, Error) || !ReadWindow(Start.Arguments(), Forecast, Error))
        return UsageError(Error);
    bool Failed = false;
    const std::optional<TOutdoorSeries> Outdoor = ReadOutdoor(Start.Arguments().Value("outdoor"), Failed);
    // Failed with no series means the named file was unreadable or empty; ReadOutdoor has already
    // written the reason.
    if (Failed && !Outdoor)
        return 1;

    TDownloadHistory History;
    const TShownValues Shown = Start.LoadHistory(History).Shown;
    Forecast.Choices.Liquid = Shown.ShownLiquidType;
    // The outdoor pointer is null when there are no temperatures. Outdoor is declared before
    // Outlook, so it lives as long as Outlook does.
    const TOutlook Outlook(OutlookReadings(History.Days()), Shown.ShownTankVolume, Shown.ShownFuelCost,
                           Forecast.Choices, Outdoor ? &*Outdoor : nullptr);
    if (!Outlook.HasReadings())
        return Failure(QStringLiteral("no readings in ") + DataFolders().join(QStringLiteral(" or ")));
    if (Start.Arguments().Json())
        PrintOut(QString::fromUtf8(QJsonDocument(ForecastJson(Outlook)).toJson(QJsonDocument::Indented)));
    else
        PrintOut(ForecastText(Outlook, Shown.ShownCurrencySymbol));
    // A partly read outdoor file makes the status 1 even when the forecast was printed.
    return Failed ? 1 : Start.Done();
}
