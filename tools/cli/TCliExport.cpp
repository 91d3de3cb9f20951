/*
 * Writes the stored readings as delimited text, as the export wizard does, to standard output or
 * to the --output file. The options are read into TExportChoices first, so bad options fail with 2
 * before any history is loaded. Then the data folders' history is loaded, its readings are clamped
 * to the wizard's reading-number range, and ExportLines formats them with the shown currency
 * symbol. No readings, or a failed write, goes to Failure. Otherwise the status is Done's: 0, or 1
 * when a download was passed over.
 */
#include "app/TFilePlaces.h"
#include "app/TNumberText.h"
#include "app/TProgramLogs.h"
#include "data/TDownloadHistory.h"
#include "data/TExportLines.h"
#include "data/TExportReadings.h"
#include "data/TLoadedHistory.h"
#include "data/TSettingsSummary.h"
#include "tools/cli/TCliCommands.h"

#include <QDate>
#include <algorithm>
#include <iterator>
#include <optional>

const TCliSyntax ExportSyntax{
    .Options = {FolderOption,
                {.Name = "fields",
                 .ValueName = "LIST",
                 .Help = "the columns, from reading,date,volume,value,temperature"},
                {.Name = "temperature", .ValueName = "c|f", .Help = "temperatures in Celsius or Fahrenheit"},
                {.Name = "delimiter", .ValueName = "comma|tab|pipe", .Help = "what separates the columns"},
                {.Name = "no-header", .Help = "leaves out the header row"},
                {.Name = "dates",
                 .ValueName = "FROM:TO",
                 .Help = "the readings of these days (yyyy-MM-dd)",
                 .Join = TCliJoin::Or},
                {.Name = "readings", .ValueName = "N:M", .Help = "the readings numbered N to M"},
                {.Name = "output", .ValueName = "FILE", .Help = "writes FILE instead of standard output"}},
    .NoOperands = "export takes no operands: "};

namespace {

// The parsed export choices, and the output file name.
struct TExportOptions {
    TExportChoices Choices;
    QString Output; // standard output when empty
};

// "A:B" as two texts, or nothing.
std::optional<std::pair<QString, QString>> SplitPair(const QString& Text) {
    // The text is split at every colon: "3:7" gives "3" and "7", but a text with no colon or with
    // two colons gives nothing.
    const QStringList Parts = Text.split(u':');
    if (Parts.size() != 2)
        return std::nullopt;
    return std::make_pair(Parts[0], Parts[1]);
}

std::optional<TDateTime> IsoDate(const QString& Text) {
    // A text that does not fit yyyy-MM-dd, or that names no real day, gives nothing.
    const QDate Date = QDate::fromString(Text, QStringLiteral("yyyy-MM-dd"));
    if (!Date.isValid())
        return std::nullopt;
    return EncodeDateTime(Date.year(), Date.month(), Date.day());
}

bool ParseFields(const QString& List, TExportChoices& C, QString& Error) {
    // A table of field names and the member flags they set. Every flag is cleared first, so the
    // list replaces the columns instead of adding to them: "date,volume" gives just those two.
    const std::pair<const char*, bool TExportChoices::*> Fields[] = {
        {"reading", &TExportChoices::ReadingNo},
        {"date", &TExportChoices::Date},
        {"volume", &TExportChoices::OilVolume},
        {"value", &TExportChoices::Value},
        {"temperature", &TExportChoices::Temperature}};
    for (const auto& Field : Fields)
        C.*Field.second = false;
    // Empty parts are skipped and names are trimmed, so "date, volume," reads as date and volume.
    // The first unknown name stops the parse, and a repeated name just sets its flag again.
    for (const QString& Part : List.split(u',', Qt::SkipEmptyParts)) {
        const QString Name = Part.trimmed();
        const auto Known = std::find_if(std::begin(Fields), std::end(Fields), [&](const auto& Field) {
            return Name == QLatin1String(Field.first);
        });
        if (Known == std::end(Fields)) {
            Error = QStringLiteral("unknown field: ") + Name +
                    QStringLiteral(" (choose from reading,date,volume,value,temperature)");
            return false;
        }
        C.*Known->second = true;
    }
    // A list such as "," sets no flag, so it is refused.
    if (!C.HasField()) {
        Error = QStringLiteral("choose at least one field");
        return false;
    }
    return true;
}

bool ParseDelimiter(const QString& Name, TExportChoices& C, QString& Error) {
    const std::pair<const char*, TExportDelimiter> Delimiters[] = {
        {"comma", TExportDelimiter::Comma}, {"tab", TExportDelimiter::Tab}, {"pipe", TExportDelimiter::Pipe}};
    for (const auto& [Text, Delimiter] : Delimiters)
        if (Name == QLatin1String(Text)) {
            C.Delimiter = Delimiter;
            return true;
        }
    Error = QStringLiteral("--delimiter takes comma, tab or pipe");
    return false;
}

bool ParseTemperature(const QString& Unit, TExportChoices& C, QString& Error) {
    // The match is case-sensitive: "C" is refused.
    if (Unit != QStringLiteral("c") && Unit != QStringLiteral("f")) {
        Error = QStringLiteral("--temperature takes c or f");
        return false;
    }
    C.Fahrenheit = Unit == QStringLiteral("f");
    return true;
}

bool ParseDates(const QString& Range, TExportChoices& C, QString& Error) {
    const auto Pair = SplitPair(Range);
    const auto From = Pair ? IsoDate(Pair->first) : std::nullopt;
    const auto To = Pair ? IsoDate(Pair->second) : std::nullopt;
    if (!From || !To) {
        Error = QStringLiteral("--dates takes FROM:TO as yyyy-MM-dd:yyyy-MM-dd");
        return false;
    }
    // A start date after the end date is not checked here.
    C.Range = TExportRange::ByDate;
    C.FromDate = *From;
    C.ToDate = *To;
    return true;
}

bool ParseReadings(const QString& Range, TExportChoices& C, QString& Error) {
    const auto Pair = SplitPair(Range);
    // The numbers are not range-checked here; RunExport clamps them to 1..N once it knows how many
    // readings there are.
    const auto From = Pair ? StrToIntStrict(Pair->first) : std::nullopt;
    const auto To = Pair ? StrToIntStrict(Pair->second) : std::nullopt;
    if (!From || !To) {
        Error = QStringLiteral("--readings takes N:M, two reading numbers");
        return false;
    }
    C.Range = TExportRange::ByReadingNumber;
    C.FromReading = *From;
    C.ToReading = *To;
    return true;
}

// The export's choices from its options; each option with a value has its reader.
bool ReadExportOptions(const TCliArguments& A, TExportOptions& O, QString& Error) {
    using TReader = bool (*)(const QString&, TExportChoices&, QString&);
    // The readers run in this order, each writing its own part of Choices. The first one that
    // fails stops the rest and leaves its Error.
    const std::pair<const char*, TReader> Readers[] = {{"fields", ParseFields},
                                                       {"temperature", ParseTemperature},
                                                       {"delimiter", ParseDelimiter},
                                                       {"dates", ParseDates},
                                                       {"readings", ParseReadings}};
    // Both options set Range, so the one read later would silently override the other; together
    // they are refused.
    if (A.Has("dates") && A.Has("readings")) {
        Error = QStringLiteral("choose --dates or --readings, not both");
        return false;
    }
    for (const auto& [Name, Read] : Readers)
        if (A.Has(Name) && !Read(A.Value(Name), O.Choices, Error))
            return false;
    O.Choices.HeaderRow = !A.Has("no-header");
    O.Output = A.Value("output");
    // An --output given an empty value would mean standard output, so it is an error instead.
    if (A.Has("output") && O.Output.isEmpty()) {
        Error = QStringLiteral("--output needs a file name");
        return false;
    }
    return true;
}

} // namespace

int RunExport(const QStringList& Arguments) {
    const TCliStart Start(QStringLiteral("export"), ExportSyntax, Arguments);
    if (!Start.Ok())
        return Start.Status();
    TExportOptions Options;
    QString Error;
    if (!ReadExportOptions(Start.Arguments(), Options, Error))
        return UsageError(Error);

    TDownloadHistory History;
    const TShownValues Shown = Start.LoadHistory(History).Shown;
    const QList<TTolvikDayRecord> Readings = ExportReadings(History.Days());
    if (Readings.isEmpty())
        return Failure(QStringLiteral("No data could be found to export."));

    // As the wizard's spinners: reading numbers stay within 1..N.
    TExportChoices& C = Options.Choices;
    const int Count = static_cast<int>(Readings.size());
    // The clamp runs whether or not --readings was given. With 120 readings, --readings 0:500
    // becomes 1:120.
    C.FromReading = std::clamp(C.FromReading, 1, Count);
    C.ToReading = std::clamp(C.ToReading, 1, Count);

    // The currency symbol is the one the loaded settings show.
    const QStringList Lines = ExportLines(Readings, C, Shown.ShownCurrencySymbol);
    if (Options.Output.isEmpty()) {
        // Standard output gets ExportFileBytes' bytes through PrintBytes, not PrintOut.
        PrintBytes(ExportFileBytes(Lines));
        return Start.Done();
    }
    if (!WriteExportFile(Options.Output, Lines, &Error))
        return Failure(Error);
    return Start.Done();
}
