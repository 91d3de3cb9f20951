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

struct TForecastOptions {
    TOutlookChoices Choices;
};

bool ReadReserve(const TCliArguments& A, TForecastOptions& Options, QString& Error) {
    if (!A.Has("reserve"))
        return true;
    const QString Value = A.Value("reserve");
    bool Ok = false;
    const double Percent = Value.toDouble(&Ok);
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
        const QString Kept = OutdoorFile().ReadPath();
        return QFileInfo::exists(Kept) ? std::optional(LoadOutdoorSeries(Kept)) : std::nullopt;
    }
    const TOutdoorFile File = ReadOutdoorCsv(FileName);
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
    if (Import.Series.empty()) {
        Failure(FileName + QStringLiteral(": no outdoor temperatures in the file"));
        return std::nullopt;
    }
    return Import.Series;
}

QJsonValue DateJson(const std::optional<QDate>& Date) {
    if (!Date || !Date->isValid())
        return QJsonValue(QJsonValue::Null);
    return Date->toString(Qt::ISODate);
}

template <typename T> QJsonValue OptionalJson(const std::optional<T>& Value) {
    return Value ? QJsonValue(static_cast<double>(*Value)) : QJsonValue(QJsonValue::Null);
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
        if (M.DegreeDays)
            Month.insert(QStringLiteral("degreeDays"), *M.DegreeDays);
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
    if (const std::optional<TDegreeDaySummary> DegreeDays = O.DegreeDays())
        Result.insert(QStringLiteral("degreeDays"),
                      QJsonObject{{QStringLiteral("base"), DegreeDays->Base},
                                  {QStringLiteral("total"), DegreeDays->Total},
                                  {QStringLiteral("litresPerDegreeDay"),
                                   OptionalJson(DegreeDays->LitresPerDegreeDay)}});
    return Result;
}

QString TableText(const QString& Title, const TOutlookTable& Table) {
    QString Text = Title + u'\n';
    if (Table.Rows.isEmpty())
        return Text + QStringLiteral("  none\n");
    return Text + QStringLiteral("  ") +
           TableClipboardText(Table).replace(u'\n', QStringLiteral("\n  ")).trimmed() + u'\n';
}

QString ForecastText(const TOutlook& O, const QString& Currency) {
    const TOutlookLines Lines = OutlookLines(O, TClock::Now().date());
    QString Text;
    for (const QString& Line : {QStringLiteral("Oil now: ") + Lines.OilNow, Lines.ReadingDate, Lines.DailyUse,
                                Lines.Empty, Lines.Order, Lines.LastDelivery, Lines.Stale})
        if (!Line.isEmpty())
            Text += Line + u'\n';
    if (const std::optional<TDegreeDaySummary> DegreeDays = O.DegreeDays()) {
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
    if (Failed && !Outdoor)
        return 1;

    TDownloadHistory History;
    const TShownValues Shown = Start.LoadHistory(History).Shown;
    const TOutlook Outlook(OutlookReadings(History.Days()), Shown.ShownTankVolume, Shown.ShownFuelCost,
                           Forecast.Choices, Outdoor ? &*Outdoor : nullptr);
    if (!Outlook.HasReadings())
        return Failure(QStringLiteral("no readings in ") + DataFolders().join(QStringLiteral(" or ")));
    if (Start.Arguments().Json())
        PrintOut(QString::fromUtf8(QJsonDocument(ForecastJson(Outlook)).toJson(QJsonDocument::Indented)));
    else
        PrintOut(ForecastText(Outlook, Shown.ShownCurrencySymbol));
    return Failed ? 1 : Start.Done();
}
