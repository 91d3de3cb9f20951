#include "app/TDateTimeText.h"
#include "app/TFilePlaces.h"
#include "app/TProgramLogs.h"
#include "data/TDownloadHistory.h"
#include "data/TLoadedHistory.h"
#include "data/TOutlookTables.h"
#include "data/TSettingsSummary.h"
#include "tools/cli/TCliCommands.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>

namespace {

struct TForecastOptions {
    TOutlookChoices Choices;
    QString OutdoorFile; // empty: the kept series, when there is one
};

// Takes --reserve, --window and --outdoor out of Arguments; the rest is left for the
// common options.
bool TakeForecastOptions(QStringList& Arguments, TForecastOptions& Options, QString& Error) {
    for (qsizetype I = 0; I < Arguments.size();) {
        const QString A = Arguments[I];
        if (A == QStringLiteral("--"))
            break;
        if (A != QStringLiteral("--reserve") && A != QStringLiteral("--window") &&
            A != QStringLiteral("--outdoor")) {
            ++I;
            continue;
        }
        if (I + 1 >= Arguments.size()) {
            Error = A + QStringLiteral(" needs a value");
            return false;
        }
        const QString Value = Arguments[I + 1];
        Arguments.remove(I, 2);
        bool Ok = false;
        if (A == QStringLiteral("--reserve")) {
            const double Percent = Value.toDouble(&Ok);
            if (!Ok || !std::isfinite(Percent) || Percent < 0 || Percent > 100) {
                Error = QStringLiteral("--reserve needs a percent from 0 to 100: ") + Value;
                return false;
            }
            Options.Choices.ReservePercent = Percent;
        } else if (A == QStringLiteral("--window")) {
            const int Days = Value.toInt(&Ok);
            if (!Ok || Days < 1 || Days > 3650) {
                Error = QStringLiteral("--window needs a number of days from 1 to 3650: ") + Value;
                return false;
            }
            Options.Choices.WindowDays = Days;
        } else {
            Options.OutdoorFile = Value;
        }
    }
    return true;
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
    QStringList Rest = Arguments;
    TForecastOptions Forecast;
    TCliOptions Options;
    QString Error;
    if (!TakeForecastOptions(Rest, Forecast, Error) || !ParseCliOptions(Rest, true, Options, Error))
        return UsageError(Error);
    if (!Options.Operands.isEmpty())
        return UsageError(QStringLiteral("forecast takes no files: ") + Options.Operands.first());
    if (!ApplyFolderOption(Options, Error))
        return UsageError(Error);

    TOutdoorSeries Outdoor;
    bool HasOutdoor = false;
    if (!Forecast.OutdoorFile.isEmpty()) {
        QFile File(Forecast.OutdoorFile);
        if (!File.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tolvik-zelmo-cli: cannot read %s\n",
                         Forecast.OutdoorFile.toUtf8().constData());
            return 1;
        }
        const TOutdoorImport Import = ParseOutdoorCsv(File.readAll());
        for (const QString& Problem : Import.Problems)
            std::fprintf(stderr, "tolvik-zelmo-cli: %s: %s\n", Forecast.OutdoorFile.toUtf8().constData(),
                         Problem.toUtf8().constData());
        Outdoor = Import.Series;
        HasOutdoor = true;
    } else if (const QString Kept = OutdoorFile().ReadPath(); QFileInfo::exists(Kept)) {
        Outdoor = LoadOutdoorSeries(Kept);
        HasOutdoor = true;
    }

    TDownloadHistory History;
    const TShownValues Shown = LoadStoredHistory(History).Shown;
    const TOutlook Outlook(OutlookReadings(History.Days()), Shown.ShownTankVolume, Shown.ShownFuelCost,
                           Forecast.Choices, HasOutdoor ? &Outdoor : nullptr);
    if (!Outlook.HasReadings()) {
        std::fprintf(stderr, "tolvik-zelmo-cli: no readings in %s\n",
                     DataFolders().join(QStringLiteral(" or ")).toUtf8().constData());
        return 1;
    }
    if (Options.Json)
        PrintOut(QString::fromUtf8(QJsonDocument(ForecastJson(Outlook)).toJson(QJsonDocument::Indented)));
    else
        PrintOut(ForecastText(Outlook, Shown.ShownCurrencySymbol));
    return 0;
}
