/*
 * Decodes the download files named on the command line and prints each one's settings, summary,
 * readings and logs, either as one indented JSON array or as text. RunDecode checks every operand
 * before it loads any. An operand whose name starts with neither letter, or that is not a file, is
 * bad usage (2), and nothing is printed. Each file then gets a fresh stream and cleared status and
 * debug logs. A file that fails to decode still gets its report, but it makes the exit status 1.
 */
#include "app/TProgramLogs.h"
#include "data/TDownloadFiles.h"
#include "data/TSettingsSummary.h"
#include "tools/cli/TCliCommands.h"
#include "tools/cli/TCliOutput.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace {

// The name's first letter is lower-cased, so "A..." and "a..." pick the same loader. An empty name
// gives a null QChar, which matches no letter.
QChar FirstLetter(const QString& Path) {
    const QString Name = FileNameOnly(Path);
    return Name.isEmpty() ? QChar() : Name[0].toLower();
}

// Loads a file as the history does: by its first letter, the time from its name.
bool LoadDownload(TTolvikStream& Stream, const QString& Path) {
    const QChar First = FirstLetter(Path);
    // Only 'a' takes the raw loader; every other letter, 'b' included, takes the byte loader.
    return First == u'a' ? Stream.LoadRawFile(Path) : Stream.LoadByteFile(Path);
}

// One file's settings, readings and logs, as JSON and as text.
QJsonObject DecodedJson(const QString& Path, const TTolvikStream& Stream, bool Decoded) {
    QJsonArray Readings;
    for (const TDayRecordEntry& Entry : Stream.DayRecords())
        Readings.append(ReadingJson(*Entry.Record));
    return QJsonObject{
        {QStringLiteral("file"), Path},
        {QStringLiteral("downloadTime"), DownloadTimeJson(Stream.DownloadTime)},
        {QStringLiteral("decoded"), Decoded},
        {QStringLiteral("settings"), SettingsJson(Stream)},
        {QStringLiteral("summary"), LinesJson(SettingsSummaryLines(Stream))},
        {QStringLiteral("readings"), Readings},
        {QStringLiteral("status"), LinesJson(StatusMessages())},
        {QStringLiteral("debug"), LinesJson(DebugLog().Lines())},
    };
}

QString DecodedText(const QString& Path, const TTolvikStream& Stream, bool Decoded) {
    QString Text = QStringLiteral("File: ") + Path + u'\n';
    const QJsonValue Time = DownloadTimeJson(Stream.DownloadTime);
    // A null download time is written as "none".
    Text += QStringLiteral("Download time: ") + (Time.isNull() ? QStringLiteral("none") : Time.toString()) +
            u'\n';
    Text += QStringLiteral("Decoded: ") + (Decoded ? QStringLiteral("yes") : QStringLiteral("no")) + u'\n';
    Text += SettingsSummaryLines(Stream).join(u'\n') + u'\n';
    Text += QStringLiteral("Readings: %1\n").arg(Stream.DayRecords().size());
    Text += ReadingsHeaderText(false) + u'\n';
    for (const TDayRecordEntry& Entry : Stream.DayRecords())
        Text += ReadingText(*Entry.Record) + u'\n';
    for (const QString& Line : DebugLog().Lines())
        Text += QStringLiteral("Debug: ") + Line + u'\n';
    return Text + u'\n';
}

} // namespace

const TCliSyntax DecodeSyntax{.Options = {JsonOption}, .Operands = "FILE..."};

int RunDecode(const QStringList& Arguments) {
    const TCliStart Start(QStringLiteral("decode"), DecodeSyntax, Arguments);
    if (!Start.Ok())
        return Start.Status();
    const QStringList Files = Start.Arguments().Operands();
    const bool Json = Start.Arguments().Json();
    // With no files this is bad usage (2), and nothing is loaded.
    if (Files.isEmpty())
        return UsageError(QStringLiteral("decode needs at least one file"));
    for (const QString& Path : Files) {
        const QChar First = FirstLetter(Path);
        if (First != u'a' && First != u'b')
            return UsageError(QStringLiteral("not a download file (A... or b...): ") + Path);
        if (!QFileInfo(Path).isFile())
            return UsageError(QStringLiteral("no such file: ") + Path);
    }

    int Status = 0;
    QJsonArray Results;
    QString Text;
    for (const QString& Path : Files) {
        // The logs are cleared before each file, so each report holds only that file's status and
        // debug lines.
        StatusLog().Clear();
        DebugLog().Clear();
        TTolvikStream Stream;
        const bool Decoded = LoadDownload(Stream, Path);
        // A failed file sets the status to 1, but the files after it are still decoded and
        // reported.
        if (!Decoded)
            Status = 1;
        if (Json)
            Results.append(DecodedJson(Path, Stream, Decoded));
        else
            Text += DecodedText(Path, Stream, Decoded);
    }
    // The JSON array holds one object per file, in operand order.
    if (Json)
        PrintOut(QString::fromUtf8(QJsonDocument(Results).toJson(QJsonDocument::Indented)));
    else
        PrintOut(Text);
    return Status;
}
