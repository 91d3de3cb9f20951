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
#include <cstdio>
#include <optional>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

struct TExportOptions {
    TCliOptions Cli; // only the folder is used
    TExportChoices Choices;
    QString Output; // standard output when empty
    bool HasDates = false;
    bool HasReadings = false;
};

// "A:B" as two texts, or nothing.
std::optional<std::pair<QString, QString>> SplitPair(const QString& Text) {
    const QStringList Parts = Text.split(u':');
    if (Parts.size() != 2)
        return std::nullopt;
    return std::make_pair(Parts[0], Parts[1]);
}

std::optional<TDateTime> IsoDate(const QString& Text) {
    const QDate Date = QDate::fromString(Text, QStringLiteral("yyyy-MM-dd"));
    if (!Date.isValid())
        return std::nullopt;
    return EncodeDateTime(Date.year(), Date.month(), Date.day());
}

bool ParseFields(const QString& List, TExportChoices& C, QString& Error) {
    C.ReadingNo = C.Date = C.OilVolume = C.Value = C.Temperature = false;
    for (const QString& Part : List.split(u',', Qt::SkipEmptyParts)) {
        const QString Name = Part.trimmed();
        if (Name == QStringLiteral("reading"))
            C.ReadingNo = true;
        else if (Name == QStringLiteral("date"))
            C.Date = true;
        else if (Name == QStringLiteral("volume"))
            C.OilVolume = true;
        else if (Name == QStringLiteral("value"))
            C.Value = true;
        else if (Name == QStringLiteral("temperature"))
            C.Temperature = true;
        else {
            Error = QStringLiteral("unknown field: ") + Name +
                    QStringLiteral(" (choose from reading,date,volume,value,temperature)");
            return false;
        }
    }
    if (!C.HasField()) {
        Error = QStringLiteral("choose at least one field");
        return false;
    }
    return true;
}

bool ParseExportOptions(const QStringList& Arguments, TExportOptions& O, QString& Error) {
    TExportChoices& C = O.Choices;
    for (qsizetype I = 0; I < Arguments.size(); ++I) {
        const QString& A = Arguments[I];
        const bool TakesValue = A == QStringLiteral("--folder") || A == QStringLiteral("--fields") ||
                                A == QStringLiteral("--temperature") || A == QStringLiteral("--delimiter") ||
                                A == QStringLiteral("--dates") || A == QStringLiteral("--readings") ||
                                A == QStringLiteral("--output");
        if (TakesValue && I + 1 >= Arguments.size()) {
            Error = A + QStringLiteral(" needs a value");
            return false;
        }
        const QString Value = TakesValue ? Arguments[++I] : QString();
        if (A == QStringLiteral("--folder")) {
            O.Cli.Folder = Value;
        } else if (A == QStringLiteral("--output")) {
            if (Value.isEmpty()) {
                Error = QStringLiteral("--output needs a file name");
                return false;
            }
            O.Output = Value;
        } else if (A == QStringLiteral("--fields")) {
            if (!ParseFields(Value, C, Error))
                return false;
        } else if (A == QStringLiteral("--temperature")) {
            if (Value != QStringLiteral("c") && Value != QStringLiteral("f")) {
                Error = QStringLiteral("--temperature takes c or f");
                return false;
            }
            C.Fahrenheit = Value == QStringLiteral("f");
        } else if (A == QStringLiteral("--delimiter")) {
            if (Value == QStringLiteral("comma"))
                C.Delimiter = TExportDelimiter::Comma;
            else if (Value == QStringLiteral("tab"))
                C.Delimiter = TExportDelimiter::Tab;
            else if (Value == QStringLiteral("pipe"))
                C.Delimiter = TExportDelimiter::Pipe;
            else {
                Error = QStringLiteral("--delimiter takes comma, tab or pipe");
                return false;
            }
        } else if (A == QStringLiteral("--no-header")) {
            C.HeaderRow = false;
        } else if (A == QStringLiteral("--dates")) {
            const auto Pair = SplitPair(Value);
            const auto From = Pair ? IsoDate(Pair->first) : std::nullopt;
            const auto To = Pair ? IsoDate(Pair->second) : std::nullopt;
            if (!From || !To) {
                Error = QStringLiteral("--dates takes FROM:TO as yyyy-MM-dd:yyyy-MM-dd");
                return false;
            }
            O.HasDates = true;
            C.Range = TExportRange::ByDate;
            C.FromDate = *From;
            C.ToDate = *To;
        } else if (A == QStringLiteral("--readings")) {
            const auto Pair = SplitPair(Value);
            const auto From = Pair ? StrToIntStrict(Pair->first) : std::nullopt;
            const auto To = Pair ? StrToIntStrict(Pair->second) : std::nullopt;
            if (!From || !To) {
                Error = QStringLiteral("--readings takes N:M, two reading numbers");
                return false;
            }
            O.HasReadings = true;
            C.Range = TExportRange::ByReadingNumber;
            C.FromReading = *From;
            C.ToReading = *To;
        } else {
            Error = (A.startsWith(QStringLiteral("--")) ? QStringLiteral("unknown option: ")
                                                        : QStringLiteral("export takes no operands: ")) +
                    A;
            return false;
        }
    }
    if (O.HasDates && O.HasReadings) {
        Error = QStringLiteral("choose --dates or --readings, not both");
        return false;
    }
    return true;
}

void WriteStdout(const QByteArray& Bytes) {
#ifdef Q_OS_WIN
    // CR LF as they are, not CR CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::fwrite(Bytes.constData(), 1, static_cast<size_t>(Bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int RunExport(const QStringList& Arguments) {
    TExportOptions Options;
    QString Error;
    if (!ParseExportOptions(Arguments, Options, Error))
        return UsageError(Error);
    if (!ApplyFolderOption(Options.Cli, Error))
        return UsageError(Error);

    TDownloadHistory History;
    const TShownValues Shown = LoadStoredHistory(History).Shown;
    const QList<TTolvikDayRecord> Readings = ExportReadings(History.Days());
    if (Readings.isEmpty()) {
        std::fprintf(stderr, "tolvik-zelmo-cli: No data could be found to export.\n");
        return 1;
    }

    // As the wizard's spinners: reading numbers stay within 1..N.
    TExportChoices& C = Options.Choices;
    const int Count = static_cast<int>(Readings.size());
    C.FromReading = std::clamp(C.FromReading, 1, Count);
    C.ToReading = std::clamp(C.ToReading, 1, Count);

    const QStringList Lines = ExportLines(Readings, C, Shown.ShownCurrencySymbol);
    if (Options.Output.isEmpty()) {
        WriteStdout(ExportFileBytes(Lines));
        return 0;
    }
    if (!WriteExportFile(Options.Output, Lines, &Error)) {
        std::fprintf(stderr, "tolvik-zelmo-cli: %s\n", Error.toUtf8().constData());
        return 1;
    }
    return 0;
}
