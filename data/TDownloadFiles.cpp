/*
 * Finds download files in folders, reads a download's time from its file name, and loads or saves
 * a stream's download file. Listing walks each folder depth-first with one visited set shared by
 * all folders, then sorts by file name. Loading has two stages. ReadDownloadFile does the file
 * work and turns any exception into Failed. LoadRead then decodes into the stream and reports to
 * the user. It returns true only when the file was both read and decoded. Saving names the file
 * from the time taken and writes it compressed into the data folder.
 */
#include "data/TDownloadFiles.h"

#include "app/TFilePlaces.h"
#include "app/TFileProblem.h"
#include "app/TMessageBox.h"
#include "app/TNativePath.h"
#include "app/TNumberText.h"
#include "app/TProgramLogs.h"
#include "app/TThreadScratch.h"
#include "data/TCompressedLines.h"
#include "data/TTolvikStream.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>

namespace {

// Caps the recursion depth, whatever the canonical paths are.
constexpr int MaxFolderDepth = 32;

void ListFolder(QStringList& Found, const QString& Folder, const QStringList& Masks, QSet<QString>& Visited,
                int Depth) {
    const QFileInfo FolderInfo(Folder);
    // Empty for a path that does not exist, which is then skipped.
    const QString Canonical = FolderInfo.canonicalFilePath();
    // A link back up the tree would otherwise be entered for ever.
    if (Canonical.isEmpty() || Visited.contains(Canonical) || Depth > MaxFolderDepth)
        return;
    Visited.insert(Canonical);
    const QDir Dir(Folder);
    const QFileInfoList Entries = Dir.entryInfoList(
        Masks, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Paths are built from Folder as given, not from the canonical path, so found paths keep the
    // caller's form.
    const QString Prefix = WithTrailingSeparator(Folder);
    for (const QFileInfo& Entry : Entries) {
        const QString Path = Prefix + Entry.fileName();
        if (Entry.isDir())
            ListFolder(Found, Path, Masks, Visited, Depth + 1);
        else
            Found.append(Path);
    }
}

} // namespace

QString FileNameOnly(const QString& Path) {
    // Either slash counts. With no slash, -1 + 1 = 0 keeps the whole path.
    const qsizetype Slash = std::max(Path.lastIndexOf(u'/'), Path.lastIndexOf(u'\\'));
    return Path.mid(Slash + 1);
}

TDateTime DateFromFileName(const QString& FileName) {
    // The first character is skipped. For "b202403011530.dat" this gives 2024, 03, 01, 15, 30.
    // Hour and minute default to -1, so a part that does not parse gives 0 rather than midnight.
    const QString Name = FileNameOnly(FileName).mid(1);
    auto Part = [&](int Start, int Length, int Default) {
        return StrToIntStrict(Name.mid(Start, Length)).value_or(Default);
    };
    const int Year = Part(0, 4, 0);
    const int Month = Part(4, 2, 0);
    const int Day = Part(6, 2, 0);
    const int Hour = Part(8, 2, -1);
    const int Minute = Part(10, 2, -1);
    if (Year <= 0 || Month <= 0 || Day <= 0 || Hour < 0 || Minute < 0)
        return 0;
    return EncodeDateTime(Year, Month, Day, Hour, Minute, 0).value_or(0);
}

QString ByteFileName(const QDateTime& Time) {
    // DateFromFileName skips this leading letter and reads the digits after it.
    return QStringLiteral("b") + FormatDateTime(QStringLiteral("yyyymmddhhnn"), Time) +
           QStringLiteral(".dat");
}

void ListFiles(QStringList& List, const QStringList& Folders, const QString& Mask) {
    QStringList Found;
    // Shared by the folders: one given twice, or one inside another, is listed once.
    QSet<QString> Visited;
    // Empty entries and paths that are not folders are skipped without a word.
    for (const QString& Folder : Folders)
        if (!Folder.isEmpty() && QFileInfo(Folder).isDir())
            ListFolder(Found, Folder, QStringList{Mask}, Visited, 0);
    // Case-insensitive order by name alone puts files from different folders together by name. The
    // full path breaks ties between files of the same name.
    std::stable_sort(Found.begin(), Found.end(), [](const QString& A, const QString& B) {
        const int ByName = FileNameOnly(A).compare(FileNameOnly(B), Qt::CaseInsensitive);
        if (ByName != 0)
            return ByName < 0;
        return A < B;
    });
    // Appends, so entries already in List stay first.
    List.append(Found);
}

void ListFiles(QStringList& List, const QString& Folder, const QString& Mask) {
    ListFiles(List, QStringList{Folder}, Mask);
}

std::optional<QString> TTolvikStream::SaveByteFile(QString* Problem) const {
    return SaveByteFileTaken(TClock::Now(), Problem);
}

std::optional<QString> TTolvikStream::SaveByteFileTaken(const QDateTime& Taken, QString* Problem) const {
    const QString Folder = DataFolder();
    // Cleared so that a code left by an earlier call is not reported as the reason.
    errno = 0;
    if (!QDir().mkpath(Folder)) {
        if (Problem)
            *Problem = FileProblemOr(errno, QStringLiteral("the data folder could not be made"));
        return std::nullopt;
    }
    const QString Path = Folder + ByteFileName(Taken);
    // On failure, SaveCompressedText has already filled Problem.
    if (!SaveCompressedText(ByteValues.ToText(), Path, Problem))
        return std::nullopt;
    return Path;
}

bool ReportLoad(bool Decoded, const QString& FileName) {
    if (Decoded) {
        // Success goes to the status lines only; a failure also shows a message box.
        AddStatusLine(QStringLiteral("Loaded data file:") + FileNameOnly(FileName));
    } else {
        ShowMessageBox(TMessageKind::Error,
                       QStringLiteral("There was a problem loading the following data file:\r\r") +
                           NativePathText(FileName));
        AddStatusLine(QStringLiteral("Error loading file:") + FileNameOnly(FileName));
    }
    return Decoded;
}

TDownloadText ReadDownloadFile(const QString& FileName, bool Raw) {
    TDownloadText Result;
    Result.Raw = Raw;
    try {
        // Kept between files: loading a long history allocates no buffers per file.
        TOLVIK_THREAD_SCRATCH QByteArray Text;
        TOLVIK_THREAD_SCRATCH QByteArray Compressed;
        // A file that cannot be read is a failed load, not an empty download.
        const TReadProblem Problem = LoadCompressedTextInto(FileName, Text, Compressed);
        // A missing file gives Read false but no Problem text.
        Result.Read = Problem == TReadProblem::None;
        if (Problem != TReadProblem::None && Problem != TReadProblem::Missing)
            Result.Problem = ReadProblemText(Problem, FileName);
        // After a failed read Text is empty, so decoding starts from no data.
        if (Raw)
            Result.RawLines = TextToLines(Text);
        else
            Result.ByteValues = TByteValues::FromText(Text);
        // An odd huge file does not keep its room.
        constexpr qsizetype KeptRoom = qsizetype{1024} * 1024;
        // Room beyond this is freed instead of kept for the next file.
        if (Text.capacity() > KeptRoom || Compressed.capacity() > KeptRoom) {
            Text = QByteArray();
            Compressed = QByteArray();
        }
    } catch (const std::exception&) {
        // Any exception leaves an empty result marked Failed.
        Result = TDownloadText();
        Result.Raw = Raw;
        Result.Failed = true;
    }
    return Result;
}

// Both kinds of download file load the same way; only the list they fill and the
// decoder differ. A b-file's values are read straight from the inflated text.
bool TTolvikStream::DecodeRead(TDownloadText&& Text, const QString& FileName) {
    // The download time is set from the name before decoding, even when decoding then fails.
    DownloadTime = DateFromFileName(FileName);
    if (!Text.Problem.isEmpty())
        AddDebug(Text.Problem);
    if (Text.Raw)
        RawLines = std::move(Text.RawLines);
    else
        ByteValues = std::move(Text.ByteValues);
    // Decoding runs even for an unread file, but Read false still makes the load fail.
    const bool Decoded = Text.Raw ? DecodeRaw() : DecodeBytes();
    return Decoded && Text.Read;
}

bool TTolvikStream::LoadRead(TDownloadText&& Text, const QString& FileName) {
    // A failed read shows no message and adds no status line.
    if (Text.Failed)
        return false;
    try {
        return ReportLoad(DecodeRead(std::move(Text), FileName), FileName);
    } catch (const std::exception&) {
        return false;
    }
}

bool TTolvikStream::LoadRawFile(const QString& FileName) {
    return LoadRead(ReadDownloadFile(FileName, true), FileName);
}

bool TTolvikStream::LoadByteFile(const QString& FileName) {
    return LoadRead(ReadDownloadFile(FileName, false), FileName);
}
