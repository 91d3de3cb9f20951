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
            std::this_thread::sleep_until(Start + std::chrono::duration<double>(Sent * ByteSeconds));
    }
    return true;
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
    if (!Options.DemoFolder.isEmpty()) {
        const auto Written = WriteDemoDownloads(Options.DemoFolder, QDateTime::currentDateTime());
        if (!Written) {
            std::fprintf(stderr, "tolvik-zelmo-sim: cannot write the demo downloads\n");
            return 1;
        }
        for (const QString& Path : *Written)
            std::printf("%s\n", qPrintable(Path));
        return 0;
    }
    const QString& ImageFile = Options.ImageFile;
    const QString& LinkPath = Options.LinkPath;
    const int Baud = Options.Baud;
    const bool Quiet = Options.Quiet;

    QByteArray Image = DemoYearImage();
    if (!ImageFile.isEmpty()) {
        const auto FromFile = ImageFromByteFile(ImageFile);
        if (!FromFile) {
            std::fprintf(stderr, "tolvik-zelmo-sim: cannot read the b-file %s\n", qPrintable(ImageFile));
            return 1;
        }
        Image = *FromFile;
    }

    int Master = -1, Slave = -1;
    char Name[256] = {};
    termios Raw{};
    cfmakeraw(&Raw);
    cfsetispeed(&Raw, B115200);
    cfsetospeed(&Raw, B115200);
    if (::openpty(&Master, &Slave, Name, &Raw, nullptr) != 0) {
        std::perror("tolvik-zelmo-sim: openpty");
        return 1;
    }
    // Our own slave descriptor stays open, so the line survives the program closing its port.
    if (!LinkPath.isEmpty()) {
        // Replace a link left by an earlier run, never a real file.
        if (QFileInfo(LinkPath).isSymLink())
            QFile::remove(LinkPath);
        if (::symlink(Name, QFile::encodeName(LinkPath).constData()) != 0)
            std::perror("tolvik-zelmo-sim: symlink");
    }
    std::printf("%s\n", Name);
    std::fflush(stdout);

    TSimMonitor Monitor(Image, Options.Faults, Options.Lengths);
    char Buffer[4096];
    while (!GStop) {
        pollfd P{Master, POLLIN, 0};
        const int Ready = ::poll(&P, 1, 200);
        if (Ready <= 0 || !(P.revents & POLLIN))
            continue;
        const ssize_t Got = ::read(Master, Buffer, sizeof Buffer);
        if (Got <= 0)
            continue;
        for (const TSimAnswer& A : Monitor.Receive(QByteArray(Buffer, Got))) {
            // The request itself took its time on the line before the monitor could answer.
            if (Baud > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(15 * 10.0 / Baud));
            PacedWrite(Master, A.Bytes, Baud);
            if (!Quiet)
                std::fprintf(stderr, "tolvik-zelmo-sim: request %d answered with %lld bytes\n",
                             Monitor.Requests(), static_cast<long long>(A.Bytes.size()));
            if (A.HangUpAfter) {
                if (!Quiet)
                    std::fprintf(stderr, "tolvik-zelmo-sim: hanging up\n");
                ::tcdrain(Master);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ::close(Master);
                ::close(Slave);
                if (!LinkPath.isEmpty())
                    QFile::remove(LinkPath);
                return 0;
            }
        }
    }
    ::close(Master);
    ::close(Slave);
    if (!LinkPath.isEmpty())
        QFile::remove(LinkPath);
    return 0;
}
