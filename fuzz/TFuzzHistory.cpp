/*
 * Fuzz body for the download history. One to four downloads built from input bytes are merged into
 * a TDownloadHistory. The merge, chart statistics, fuel outlook and export over the merged days
 * are then checked. Each download is a time and a run of memory bytes decoded by TTolvikStream,
 * and the last one loaded supplies the shown currency, tank volume and fuel cost. The later checks
 * take further bytes from the same TFuzzInput, so their order fixes what each input byte means.
 */
#include "data/TChartReadings.h"
#include "data/TChartStatistics.h"
#include "data/TDownloadHistory.h"
#include "data/TExportLines.h"
#include "data/TExportReadings.h"
#include "data/TOutlook.h"
#include "data/TOutlookReadings.h"
#include "data/TSettingsSummary.h"
#include "data/TTolvikStream.h"
#include "fuzz/TFuzzBodies.h"
#include "fuzz/TFuzzCheck.h"
#include "fuzz/TFuzzInput.h"

#include <QHash>
#include <QLocale>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// 1 January 2009 as a day count: downloads are placed up to about eleven years after it.
constexpr double FirstDownloadDay = 39814;
// A word of 5000 gives 5000 % 4096 = 904 days past the first, day 40718.
constexpr int DownloadDaySpread = 4096;
// Addresses 0 to 2047: the monitor's memory a download reads.
constexpr int MemorySize = 2048;

void RequireFinite(double Value, const char* What) {
    Require(std::isfinite(Value), What);
}

// A download as the monitor's memory gave it: a time, then the bytes of its first
// addresses (the rest unknown, as in a b-file cut short).
std::unique_ptr<TTolvikStream> DownloadFromInput(TFuzzInput& Input) {
    auto Stream = std::make_unique<TTolvikStream>();
    // The hour is a byte mod 24 as a fraction of a day, so byte 30 adds 6 / 24 = 0.25.
    Stream->DownloadTime = FirstDownloadDay + Input.Word() % DownloadDaySpread + Input.Byte() % 24 / 24.0;
    // From 0 to 2048 bytes, each stored as its decimal text from 0 to 255.
    const QByteArray Memory = Input.Bytes(Input.Word() % (MemorySize + 1));
    for (const char Byte : Memory)
        Stream->ByteValues.append(QString::number(static_cast<std::uint8_t>(Byte)));
    // The result is ignored. Short memory may leave a download with no day records.
    Stream->DecodeBytes();
    return Stream;
}

// Made once: what a run leaves behind would look like a leak to the fuzzer, which then
// checks every run for leaks.
const QLocale& LocaleFromInput(int Choice) {
    static const QLocale Locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedKingdom),
                                      QLocale(QLocale::German, QLocale::Germany), // decimal commas
                                      QLocale(QLocale::French, QLocale::France)};
    // Choice % 4 picks one of the four, so any byte is a valid choice.
    return Locales[Choice % 4];
}

// The fields of an export line as a spreadsheet splits it: at the delimiter outside
// double quotes.
qsizetype FieldCount(const QString& Line, QChar Delimiter) {
    // The line a,"b,c",d gives 3 fields. A doubled quote toggles twice and leaves the state
    // unchanged.
    qsizetype Fields = 1;
    bool Quoted = false;
    for (const QChar C : Line) {
        if (C == QLatin1Char('"'))
            Quoted = !Quoted;
        else if (C == Delimiter && !Quoted)
            ++Fields;
    }
    Require(!Quoted, "every quoted export field is closed");
    return Fields;
}

void CheckMerge(const TDayCollection& Days, const std::vector<std::unique_ptr<TTolvikStream>>& Downloads) {
    // The first download holding a day gives its reading.
    QHash<QString, int> FirstHolder;
    for (int I = 0; I < static_cast<int>(Downloads.size()); ++I) {
        const TDayRecords& Records = Downloads[size_t(I)]->DayRecords();
        for (size_t R = 0; R < Records.size(); ++R) {
            const QString Key = DayCountText(Records.Record(R).ReadingDate);
            if (!FirstHolder.contains(Key))
                FirstHolder.insert(Key, I);
        }
    }
    // Each distinct day across all downloads appears exactly once.
    Require(Days.Count() == FirstHolder.size(), "the history holds each day of every download once");
    std::optional<qint64> Previous;
    for (const TDayEntry& Entry : Days.Entries()) {
        // Keys are day counts in text, and must rise strictly when read as integers.
        const qint64 Day = Entry.Key.toLongLong();
        Require(!Previous || Day > *Previous, "history days are distinct and ascending");
        Previous = Day;
        Require(Entry.Key == DayCountText(Entry.Record->ReadingDate), "a day holds its own reading");
        // Source is the download's index as text, given when it was added. The -1 default for a
        // missing day never matches.
        Require(Entry.Source == QString::number(FirstHolder.value(Entry.Key, -1)),
                "the first download holding a day gives its reading");
    }
}

void CheckStatistics(const TChartReadings& Readings, const TDayRange& Range, const TShownValues& Shown) {
    // Each of the three views is computed and checked separately.
    for (const TChartView View : {TChartView::Litres, TChartView::Value, TChartView::Co2}) {
        const TChartStatistics Statistics = ComputeChartStatistics(Readings, Range, View, Shown);
        std::optional<qint64> Previous;
        for (const TChartPoint& Point : Statistics.Points) {
            Require(Point.Day >= Range.First && Point.Day <= Range.Last, "chart points lie in the range");
            Require(!Previous || Point.Day > *Previous, "chart points are in date order");
            Require(Readings.Find(Point.Day) != nullptr, "a chart point stands for a reading");
            Previous = Point.Day;
            RequireFinite(Point.Value, "a bar's value is a number");
            RequireFinite(Point.TempC, "a point's temperature is a number");
            RequireFinite(Point.Litres, "a point's litres are a number");
        }
        RequireFinite(Statistics.Used, "litres used are a number");
        RequireFinite(Statistics.Spend, "the spend is a number");
        RequireFinite(Statistics.TempSum, "the temperature sum is a number");
        RequireFinite(Statistics.ValuePrice, "the value price is a number");
        RequireFinite(Statistics.AverageTemp(), "the average temperature is a number");
        RequireFinite(Statistics.Co2(), "the CO2 is a number");
        // Footer and tip text are built only for crashes.
        Statistics.FooterLines(Shown.ShownCurrencySymbol);
        if (!Statistics.Points.empty())
            PointTipText(Statistics.Points.front(), View, Shown.ShownCurrencySymbol, Statistics.ValuePrice);
    }
}

void CheckOutlook(const TDayCollection& Days, const TShownValues& Shown, TFuzzInput& Input) {
    const std::vector<TOutlookReading> Readings = OutlookReadings(Days);
    for (size_t I = 0; I < Readings.size(); ++I) {
        Require(Readings[I].Date.isValid(), "an outlook reading has a date");
        Require(I == 0 || Readings[I - 1].Date < Readings[I].Date, "outlook readings are in date order");
    }
    TOutlookChoices Choices;
    // The reserve runs from 0 to 100 percent and the window from 1 to 120 days.
    Choices.ReservePercent = Input.Byte() % 101;
    Choices.WindowDays = 1 + Input.Byte() % 120;
    const TOutlook Outlook(Readings, Shown.ShownTankVolume, Shown.ShownFuelCost, Choices);
    if (const auto Percent = Outlook.PercentFull())
        RequireFinite(*Percent, "the share of the tank is a number");
    RequireFinite(Outlook.DeliveryThreshold(), "the delivery threshold is a number");
    RequireFinite(Outlook.ReserveLitres(), "the reserve is a number");
    if (const auto Daily = Outlook.DailyUse())
        RequireFinite(*Daily, "the daily use is a number");
    if (const auto Empty = Outlook.EmptyDate())
        Require(Empty->isValid(), "the empty date is a date");
    if (const auto Reorder = Outlook.ReorderDate())
        Require(Reorder->isValid(), "the reorder date is a date");
    for (const TDelivery& Delivery : Outlook.Deliveries()) {
        // Summing tests all four at once, because a NaN or infinity in any term makes the sum
        // non-finite.
        RequireFinite(Delivery.Before + Delivery.After + Delivery.Litres + Delivery.Cost,
                      "a delivery's figures are numbers");
        Require(Delivery.Date.isValid(), "a delivery has a date");
    }
    for (const TMonthUse& Month : Outlook.Months()) {
        RequireFinite(Month.Used + Month.Spend + Month.DegreeDays.value_or(0),
                      "a month's figures are numbers");
        Require(Month.Month.isValid() && Month.Month.day() == 1, "a month starts on its first day");
    }
}

void CheckExport(const TDayCollection& Days, const QString& CurrencySymbol, const TDayRange& Span,
                 TFuzzInput& Input) {
    const QList<TTolvikDayRecord> Readings = ExportReadings(Days);
    Require(Readings.size() == Days.Count(), "every reading is offered for export");
    const int Fields = Input.Byte();
    const int Layout = Input.Byte();
    TExportChoices Choices;
    Choices.ReadingNo = (Fields & 1) != 0;
    Choices.Date = (Fields & 2) != 0;
    Choices.OilVolume = (Fields & 4) != 0;
    Choices.Value = (Fields & 8) != 0;
    Choices.Temperature = (Fields & 16) != 0;
    Choices.Fahrenheit = (Fields & 32) != 0;
    Choices.HeaderRow = (Fields & 64) != 0;
    Choices.Delimiter = static_cast<TExportDelimiter>(Layout % 3);
    // Layout 200 gives delimiter 200 % 3 = 2, range 66 % 3 = 0, and locale 22 % 4 = 2, which is
    // German.
    Choices.Range = static_cast<TExportRange>(Layout / 3 % 3);
    // From and To move inward by up to 765 days each, so they may cross.
    Choices.FromDate = double(Span.First + Input.Byte() * 3);
    Choices.ToDate = double(Span.Last - Input.Byte() * 3);
    // From -16 to 239, so negative reading numbers are tried too.
    Choices.FromReading = Input.Byte() - 16;
    Choices.ToReading = Input.Word();
    // With no column chosen there is nothing to check.
    if (!Choices.HasField())
        return;
    const QLocale& Locale = LocaleFromInput(Layout / 9);
    const QStringList Lines = ExportLines(Readings, Choices, CurrencySymbol, Locale);
    const QChar Delimiter = DelimiterChar(Choices.Delimiter);
    const qsizetype Expected = FieldCount(ExportHeader(Choices), Delimiter);
    // Fahrenheit and HeaderRow change the output but add no column.
    Require(Expected == int(Choices.ReadingNo) + int(Choices.Date) + int(Choices.OilVolume) +
                            int(Choices.Value) + int(Choices.Temperature),
            "the header names each chosen field");
    qsizetype InRange = 0;
    for (qsizetype I = 0; I < Readings.size(); ++I)
        InRange += InExportRange(int(I + 1), Readings[I], Choices) ? 1 : 0;
    // InExportRange, numbering readings from 1, must agree with what ExportLines wrote.
    Require(Lines.size() == InRange + (Choices.HeaderRow ? 1 : 0), "one line per reading in range");
    Require(!Choices.HeaderRow || Lines.front() == ExportHeader(Choices), "the header comes first");
    for (const QString& Line : Lines)
        Require(FieldCount(Line, Delimiter) == Expected, "an export line splits into the header's fields");
    // The file bytes must end in CRLF whenever there is a line.
    Require(Lines.isEmpty() || ExportFileBytes(Lines).endsWith("\r\n"), "the last export line is ended");
}

} // namespace

int FuzzHistoryMerge(const QByteArray& Data) {
    return Guarded([&] {
        TFuzzInput Input(Data);
        // From 1 to 4 downloads.
        const int Count = 1 + Input.Byte() % 4;
        std::vector<std::unique_ptr<TTolvikStream>> Downloads;
        TDownloadHistory History;
        TShownValues Shown;
        for (int I = 0; I < Count; ++I) {
            Downloads.push_back(DownloadFromInput(Input));
            // The download's index as text becomes its source label, which CheckMerge compares.
            History.AddStreamToDayCollections(*Downloads.back(), QString::number(I));
            KeepShownValues(Shown, *Downloads.back()); // the last one loaded is shown
        }
        CheckMerge(History.Days(), Downloads);

        const TDayCollectionReadings Readings(History.Days());
        const std::optional<TDayRange> Span = SpanOfReadings(Readings);
        // There is a span only when there are readings; otherwise the statistics are skipped.
        if (Span) {
            Require(Span->First <= Span->Last, "the span runs forward");
            CheckStatistics(Readings, *Span, Shown);
            const int Skip = Input.Byte();
            // Moves both ends inward by Skip and passes them in the reverse order. For example, a
            // span of 100 to 110 with Skip 3 gives pickers 107 and 103.
            CheckStatistics(
                Readings, DayRangeFromPickers(double(Span->Last - Skip), double(Span->First + Skip)), Shown);
        }
        CheckOutlook(History.Days(), Shown, Input);
        // With no span a default TDayRange anchors the export's dates.
        CheckExport(History.Days(), Shown.ShownCurrencySymbol, Span.value_or(TDayRange{}), Input);
        // The score is the number of merged days.
        return static_cast<int>(History.Days().Count());
    });
}
