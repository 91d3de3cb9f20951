/*
 * Writes the tool's output to stdout and its messages to stderr. The first failed stdout write is
 * remembered in GOutputError, so FinishOutput can turn a successful status into 1. errno is
 * cleared before each write, so Remember records that write's error, or EIO when none was set.
 */
#include "tools/cli/TCliPrint.h"

#include "app/TFileProblem.h"

#include <cerrno>
#include <cstdio>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The error number of the first write to stdout that failed; 0 while none has.
int GOutputError = 0;

void Remember(bool Written) {
    if (!Written && GOutputError == 0)
        GOutputError = errno != 0 ? errno : EIO;
}

void Say(const QString& Message) {
    std::fprintf(stderr, "tolvik-zelmo-cli: %s\n", Message.toUtf8().constData());
}

} // namespace

void PrintBytes(const QByteArray& Bytes) {
#ifdef Q_OS_WIN
    // CR LF as they are, not CR CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    errno = 0;
    const size_t Size = static_cast<size_t>(Bytes.size());
    // A short write or a failed flush counts as a failure. Flushing after each write reports the
    // error here, not only at exit.
    Remember(std::fwrite(Bytes.constData(), 1, Size, stdout) == Size && std::fflush(stdout) == 0);
}

void PrintOut(const QString& Text) {
    const QByteArray Bytes = Text.toUtf8();
    errno = 0;
    const size_t Size = static_cast<size_t>(Bytes.size());
    Remember(std::fwrite(Bytes.constData(), 1, Size, stdout) == Size && std::fflush(stdout) == 0);
}

int UsageError(const QString& Message) {
    Say(Message);
    return 2;
}

int Failure(const QString& Message) {
    Say(Message);
    return 1;
}

// Meant to be called last: a final flush and the stream's error flag catch failures that the
// earlier writes did not report.
int FinishOutput(int Status) {
    errno = 0;
    Remember(std::fflush(stdout) == 0 && !std::ferror(stdout));
    if (GOutputError == 0)
        return Status;
    return Failure(QStringLiteral("cannot write to standard output: ") +
                   FileProblemOr(GOutputError, qt_error_string(GOutputError)));
}
