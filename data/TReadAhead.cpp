/*
 * Reads and decodes download files while holding back their log lines. The held lines are replayed
 * on the caller's thread when each result is reported. TReadAhead starts up to MaxWorkers threads,
 * and each thread takes every Workers-th file and puts its result into FDone at the file's list
 * position. Next hands results out in list order, and workers pause once they are MaxAhead files
 * beyond FTaken. FLock guards FDone, FTaken and FStop, and FChanged wakes both sides after each
 * change.
 */
#include "data/TReadAhead.h"

#include "data/TDownloadFiles.h"

#include <algorithm>
#include <system_error>

bool TDecodedDownload::Report(const QString& Path) {
    // The held lines are replayed before the failure check, so a failed load still shows what it
    // logged.
    ReplayLines(Lines);
    Lines.clear();
    if (Failed)
        return false;
    return ReportLoad(Decoded, Path);
}

TDecodedDownload ReadAndDecode(const QString& Path, bool Raw) {
    TDecodedDownload Result;
    // The capture lasts until the function returns, so lines logged while reading and decoding go
    // into Result.Lines.
    const TLogCapture Capture(Result.Lines);
    try {
        Result.Stream = std::make_unique<TTolvikStream>();
        TDownloadText Text = ReadDownloadFile(Path, Raw);
        Result.Failed = Text.Failed;
        if (!Result.Failed)
            Result.Decoded = Result.Stream->DecodeRead(std::move(Text), Path);
        // The history keeps the data set for the run; its reply text is done with.
        Result.Stream->DropReplyText();
    } catch (...) {
        // Nothing may leave the worker thread; the load counts as failed.
        Result.Failed = true;
        Result.Decoded = false;
    }
    // If building the stream threw, Stream is still null; a fresh one is made so the result has a
    // stream.
    if (!Result.Stream)
        Result.Stream = std::make_unique<TTolvikStream>();
    return Result;
}

// FDone gets one empty slot per file, and each worker fills only its own positions.
TReadAhead::TReadAhead(std::vector<TFile> Files) : FFiles(std::move(Files)), FDone(FFiles.size()) {
    const unsigned Processors = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0, which also counts as fewer than two processors. In that
    // case no worker starts and Next reads each file itself.
    if (FFiles.size() < 2 || Processors < 2)
        return;
    // With 8 processors and 10 files, 4 workers start, and worker 1 takes files 1, 5 and 9.
    const size_t Workers = std::min<size_t>({Processors, MaxWorkers, FFiles.size()});
    // If any thread fails to start, StopWorkers joins those already running and empties FWorkers,
    // so Next reads inline.
    try {
        for (size_t W = 0; W < Workers; ++W)
            FWorkers.emplace_back([this, W, Workers] { Run(W, Workers); });
    } catch (const std::system_error&) {
        // No thread to be had: every file is read when asked for.
        StopWorkers();
    }
}

TReadAhead::~TReadAhead() {
    StopWorkers();
}

void TReadAhead::StopWorkers() {
    {
        const std::lock_guard Guard(FLock);
        // FStop is set under the lock so that a worker waiting in Run cannot miss it between
        // testing its condition and sleeping.
        FStop = true;
    }
    FChanged.notify_all();
    // Every thread is joined before the list is cleared, because destroying a joinable std::thread
    // ends the program.
    for (std::thread& Worker : FWorkers)
        Worker.join();
    FWorkers.clear();
}

TDecodedDownload TReadAhead::Next() {
    const size_t Index = FTaken;
    // at() throws when Next is called more times than there are files.
    const TFile& File = FFiles.at(Index);
    if (FWorkers.empty()) {
        ++FTaken;
        return ReadAndDecode(File.Path, File.Raw);
    }
    std::unique_lock Guard(FLock);
    // Next sleeps until the worker for this position has stored its result.
    FChanged.wait(Guard, [&] { return FDone[Index].has_value(); });
    TDecodedDownload Download = std::move(*FDone[Index]);
    // The slot is emptied after the move, so it holds no moved-from husk.
    FDone[Index].reset();
    ++FTaken;
    Guard.unlock();
    // Raising FTaken can let a worker past its MaxAhead wait, so all waiters are woken.
    FChanged.notify_all();
    return Download;
}

void TReadAhead::Run(size_t First, size_t Step) {
    for (size_t Index = First; Index < FFiles.size(); Index += Step) {
        {
            std::unique_lock Guard(FLock);
            // A worker waits while its file is MaxAhead or more beyond FTaken. With nothing taken
            // yet, files 0 to 31 may be read, and file 32 waits until the caller takes file 0.
            FChanged.wait(Guard, [&] { return FStop || Index < FTaken + MaxAhead; });
            if (FStop)
                return;
        }
        // Reading happens outside the lock so that workers decode at the same time.
        TDecodedDownload Download = ReadAndDecode(FFiles[Index].Path, FFiles[Index].Raw);
        {
            const std::lock_guard Guard(FLock);
            FDone[Index] = std::move(Download);
        }
        FChanged.notify_all();
    }
}
