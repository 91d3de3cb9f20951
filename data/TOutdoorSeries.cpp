/*
 * Reads daily mean outdoor temperatures from delimited text, keeps them in the program's own file,
 * and turns a mean into heating degree days. ParseOutdoorCsv decodes Windows-1252 text, splits it
 * into lines and hands each one to ParseLine, collecting the good days and a message for each bad
 * line. ReadOutdoorCsv adds the regular-file and size check and turns running out of memory into a
 * read problem. ImportOutdoorTemperatures merges a user's file into the kept series, which it
 * reads through LoadOutdoorSeries, writes the result with WriteFileSafely, and builds the report
 * text for the user.
 */
#include "data/TOutdoorSeries.h"

#include "app/TAnsiText.h"
#include "app/TProgramLogs.h"
#include "app/TSafeFile.h"

#include <QRegularExpression>
#include <cmath>
#include <new>

namespace {

bool ParseLine(const QString& Line, QDate& Date, double& Mean) {
    // Built once. The first comma, semicolon or tab on the line splits the date from the mean.
    static const QRegularExpression Separator(QStringLiteral("[,;\\t]"));
    const qsizetype At = Line.indexOf(Separator);
    if (At < 0)
        return false;
    const QString DateText = Line.left(At).trimmed().remove(u'"');
    QString MeanText = Line.mid(At + 1).trimmed().remove(u'"');
    if (Line.at(At) != u',')
        MeanText.replace(u',', u'.');
    Date = QDate::fromString(DateText, Qt::ISODate);
    bool Ok = false;
    Mean = MeanText.toDouble(&Ok);
    // A mean must be a finite number strictly between -90 and 60 °C; -90 itself fails.
    return Date.isValid() && Ok && std::isfinite(Mean) && Mean > -90 && Mean < 60;
}

} // namespace

double HeatingDegreeDays(double MeanTempC) {
    // For example, a mean of 4.5 gives 15.5 - 4.5 = 11.0 degree days, and a mean of 15.5 or above
    // gives 0.
    return MeanTempC < DegreeDayBase ? DegreeDayBase - MeanTempC : 0.0;
}

TOutdoorImport ParseOutdoorCsv(const QByteArray& Bytes) {
    TOutdoorImport Result;
    // CR LF is tried first, so it counts as one break. Line numbers in the messages count every
    // break, blank lines included.
    const QStringList Lines = AnsiToString(Bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    bool FirstText = true;
    for (qsizetype I = 0; I < Lines.size(); ++I) {
        const QString Line = Lines[I].trimmed();
        if (Line.isEmpty())
            continue;
        // Only the first non-blank line may be taken as a header; a later unreadable line is
        // always reported.
        const bool First = FirstText;
        FirstText = false;
        QDate Date;
        double Mean = 0;
        if (ParseLine(Line, Date, Mean)) {
            Result.Series[Date] = Mean;
            continue;
        }
        // A first line without a date in front is the header.
        if (First && !QDate::fromString(Line.left(10), Qt::ISODate).isValid())
            continue;
        // I + 1 is the 1-based line number, and the line is cut to 60 characters in the message.
        Result.Problems
            << QStringLiteral("Line %1: not a date and a mean temperature: %2").arg(I + 1).arg(Line.left(60));
    }
    return Result;
}

QByteArray OutdoorCsv(const TOutdoorSeries& Series) {
    QString Text = QStringLiteral("date,mean temperature\r\n");
    // The map is ordered by date, so the file's lines are in date order. Fifteen significant
    // digits keep the stored mean close to the value read.
    for (const auto& [Date, Mean] : Series)
        Text += Date.toString(Qt::ISODate) + u',' + QString::number(Mean, 'g', 15) + QStringLiteral("\r\n");
    return StringToAnsi(Text);
}

TOutdoorFile ReadOutdoorCsv(const QString& FileName) {
    TOutdoorFile Result;
    TFileRead File = ReadRegularFile(FileName, MaxOutdoorCsvBytes);
    Result.Problem = File.Problem;
    if (File.Problem != TReadProblem::None)
        return Result;
    try {
        Result.Import = ParseOutdoorCsv(File.Bytes);
    } catch (const std::bad_alloc&) {
        Result.Import = TOutdoorImport();
        Result.Problem = TReadProblem::OutOfMemory;
    }
    return Result;
}

TOutdoorSeries LoadOutdoorSeries(const QString& FileName) {
    TOutdoorFile File = ReadOutdoorCsv(FileName);
    // A missing kept file only means nothing has been kept yet, so it writes no status line.
    if (File.Problem != TReadProblem::None && File.Problem != TReadProblem::Missing)
        AddStatusLine(ReadProblemText(File.Problem, FileName));
    return std::move(File.Import.Series);
}

TOutdoorImportReport ImportOutdoorTemperatures(const QString& SourceFile, const TKeptFile& KeptFile) {
    TOutdoorImportReport Report;
    const TOutdoorFile File = ReadOutdoorCsv(SourceFile);
    if (File.Problem != TReadProblem::None) {
        Report.Text = QStringLiteral("The file could not be read:\r") + SourceFile + u'\r' +
                      ReadProblemReason(File.Problem);
        return Report;
    }
    const TOutdoorImport& Import = File.Import;
    QString Skipped;
    // At most ten messages are listed: with 13 problems, ten lines appear and then "... and 3
    // more".
    constexpr qsizetype ShownProblems = 10;
    for (qsizetype I = 0; I < Import.Problems.size() && I < ShownProblems; ++I)
        Skipped += QStringLiteral("\r") + Import.Problems[I];
    if (Import.Problems.size() > ShownProblems)
        Skipped += QStringLiteral("\r... and %1 more").arg(Import.Problems.size() - ShownProblems);
    if (Import.Series.empty()) {
        Report.Text = QStringLiteral("No outdoor temperatures were found in\r%1\r\rEach line should read "
                                     "date,mean temperature (for example 2026-01-31,4.5).")
                          .arg(SourceFile) +
                      (Skipped.isEmpty() ? QString() : QStringLiteral("\r") + Skipped);
        return Report;
    }
    // The kept file is read again so that days missing from the import stay; a date in both takes
    // the imported value.
    TOutdoorSeries Kept = LoadOutdoorSeries(KeptFile.ReadPath());
    for (const auto& [Date, Mean] : Import.Series)
        Kept[Date] = Mean;
    QString Error;
    // When the write fails, Imported stays false and Kept stays empty.
    if (!WriteFileSafely(KeptFile.PrepareWrite(), OutdoorCsv(Kept), &Error)) {
        Report.Text = QStringLiteral("The outdoor temperatures could not be kept in\r%1\r%2")
                          .arg(KeptFile.WritePath(), Error);
        return Report;
    }
    Report.Imported = true;
    Report.Kept = std::move(Kept);
    // The count is the days in the imported file, not in the merged series. begin and rbegin of
    // the map are its earliest and latest dates.
    Report.Text = QStringLiteral("Read %1 days of outdoor temperatures, %2 to %3, from\r%4")
                      .arg(Import.Series.size())
                      .arg(Import.Series.begin()->first.toString(Qt::ISODate),
                           Import.Series.rbegin()->first.toString(Qt::ISODate), SourceFile);
    if (!Skipped.isEmpty())
        Report.Text += QStringLiteral("\r\r%1 lines were skipped:").arg(Import.Problems.size()) + Skipped;
    return Report;
}
