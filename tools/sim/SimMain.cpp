// tolvik-zelmo-sim: a simulated monitor on a pseudo-terminal, for demonstrations,
// tests and the download benchmark.
#include "tools/sim/TSimImage.h"
#include "tools/sim/TSimMonitor.h"
#include "tools/sim/TSimOptions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t GStop = 0;
void StopOnSignal(int) {
    GStop = 1;
}

// Writes like a line at Baud: never faster than 10 bits a byte.
bool PacedWrite(int Fd, const QByteArray& Bytes, int Baud) {
    using Clock = std::chrono::steady_clock;
    const auto Start = Clock::now();
    const double ByteSeconds = Baud > 0 ? 10.0 / Baud : 0.0;
    constexpr qsizetype Chunk = 16;
    for (qsizetype Sent = 0; Sent < Bytes.size();) {
        const qsizetype Size = std::min(Chunk, Bytes.size() - Sent);
        pollfd P{Fd, POLLOUT, 0};
        if (::poll(&P, 1, 1000) <= 0)
            return false; // nobody reads the line
        const ssize_t Written = ::write(Fd, Bytes.constData() + Sent, static_cast<size_t>(Size));
        if (Written <= 0)
            return false;
        Sent += Written;
        if (ByteSeconds > 0)
            std::this_thread::sleep_until(
                Start + std::chrono::duration<double>(static_cast<double>(Sent) * ByteSeconds));
    }
    return true;
}

// The pseudo-terminal the monitor answers on, with the link to it when one was asked for.
struct TSimLine {
    int Master = -1;
    int Slave = -1; // kept open, so the line survives the program closing its port
    QString LinkPath;

    ~TSimLine() {
        if (Master >= 0)
            ::close(Master);
        if (Slave >= 0)
            ::close(Slave);
        if (!LinkPath.isEmpty())
            QFile::remove(LinkPath);
    }
};

// Opens the line and prints its path; false (told) when there is none.
bool OpenLine(TSimLine& Line, const QString& LinkPath) {
    char Name[256] = {};
    termios Raw{};
    cfmakeraw(&Raw);
    cfsetispeed(&Raw, B115200);
    cfsetospeed(&Raw, B115200);
    if (::openpty(&Line.Master, &Line.Slave, Name, &Raw, nullptr) != 0) {
        std::perror("tolvik-zelmo-sim: openpty");
        return false;
    }
    if (!LinkPath.isEmpty()) {
        Line.LinkPath = LinkPath;
        // Replace a link left by an earlier run, never a real file.
        if (QFileInfo(LinkPath).isSymLink())
            QFile::remove(LinkPath);
        if (::symlink(Name, QFile::encodeName(LinkPath).constData()) != 0)
            std::perror("tolvik-zelmo-sim: symlink");
    }
    std::printf("%s\n", Name);
    std::fflush(stdout);
    return true;
}

// Sends one answer as the line would; false when the monitor hangs up after it.
bool Answer(const TSimLine& Line, const TSimAnswer& A, int Request, const TSimOptions& Options) {
    // The request itself took its time on the line before the monitor could answer.
    if (Options.Baud > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(15 * 10.0 / Options.Baud));
    PacedWrite(Line.Master, A.Bytes, Options.Baud);
    if (!Options.Quiet)
        std::fprintf(stderr, "tolvik-zelmo-sim: request %d answered with %lld bytes\n", Request,
                     static_cast<long long>(A.Bytes.size()));
    if (!A.HangUpAfter)
        return true;
    if (!Options.Quiet)
        std::fprintf(stderr, "tolvik-zelmo-sim: hanging up\n");
    ::tcdrain(Line.Master);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return false;
}

// Answers requests until stopped or hung up.
void Serve(const TSimLine& Line, TSimMonitor& Monitor, const TSimOptions& Options) {
    char Buffer[4096];
    while (!GStop) {
        pollfd P{Line.Master, POLLIN, 0};
        const int Ready = ::poll(&P, 1, 200);
        if (Ready <= 0 || !(P.revents & POLLIN))
            continue;
        const ssize_t Got = ::read(Line.Master, Buffer, sizeof Buffer);
        if (Got <= 0)
            continue;
        for (const TSimAnswer& A : Monitor.Receive(QByteArray(Buffer, Got)))
            if (!Answer(Line, A, Monitor.Requests(), Options))
                return;
    }
}

int WriteDemo(const QString& DataFolder) {
    const auto Written = WriteDemoDownloads(DataFolder, QDateTime::currentDateTime());
    if (!Written) {
        std::fprintf(stderr, "tolvik-zelmo-sim: cannot write the demo downloads\n");
        return 1;
    }
    for (const QString& Path : *Written)
        std::printf("%s\n", qPrintable(Path));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    // Go away with whoever started us, so a failed test leaves no simulator behind.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGTERM, StopOnSignal);
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGPIPE, SIG_IGN);

    TSimOptions Options;
    QString Error;
    if (!ParseSimOptions(App.arguments().mid(1), Options, Error)) {
        std::fprintf(stderr, "tolvik-zelmo-sim: %s\n%s", qPrintable(Error), qPrintable(SimUsageText()));
        return 2;
    }
    if (Options.Help) {
        std::fputs(qPrintable(SimUsageText()), stdout);
        return 0;
    }
    if (!Options.DemoFolder.isEmpty())
        return WriteDemo(Options.DemoFolder);

    QByteArray Image = DemoYearImage();
    if (!Options.ImageFile.isEmpty()) {
        const auto FromFile = ImageFromByteFile(Options.ImageFile);
        if (!FromFile) {
            std::fprintf(stderr, "tolvik-zelmo-sim: cannot read the b-file %s\n",
                         qPrintable(Options.ImageFile));
            return 1;
        }
        Image = *FromFile;
    }
    TSimLine Line;
    if (!OpenLine(Line, Options.LinkPath))
        return 1;
    TSimMonitor Monitor(Image, Options.Faults, Options.Lengths);
    Serve(Line, Monitor, Options);
    return 0;
}
