#include "data/TReadAhead.h"

#include "data/TDownloadFiles.h"

bool TDecodedDownload::Report(const QString& Path) {
    ReplayLines(Lines);
    Lines.clear();
    if (Failed)
        return false;
    return ReportLoad(Decoded, Path);
}

TDecodedDownload ReadAndDecode(const QString& Path, bool Raw) {
    TDecodedDownload Result;
    const TLogCapture Capture(Result.Lines);
    try {
        Result.Stream = std::make_unique<TTolvikStream>();
        TDownloadText Text = ReadDownloadFile(Path, Raw);
        Result.Failed = Text.Failed;
        if (!Result.Failed)
            Result.Decoded = Result.Stream->DecodeRead(std::move(Text), Path);
    } catch (...) {
        // Nothing may leave the worker thread; the load counts as failed.
        Result.Failed = true;
        Result.Decoded = false;
    }
    if (!Result.Stream)
        Result.Stream = std::make_unique<TTolvikStream>();
    return Result;
}

TReadAhead::TReadAhead(std::vector<TFile> Files) : FFiles(std::move(Files)) {
    if (FFiles.size() > 1 && std::thread::hardware_concurrency() > 1)
        FWorker = std::thread([this] { Run(); });
}

TReadAhead::~TReadAhead() {
    if (!FWorker.joinable())
        return;
    {
        const std::lock_guard Guard(FLock);
        FStop = true;
    }
    FChanged.notify_all();
    FWorker.join();
}

TDecodedDownload TReadAhead::Next() {
    const TFile& File = FFiles.at(FTaken++);
    if (!FWorker.joinable())
        return ReadAndDecode(File.Path, File.Raw);
    std::unique_lock Guard(FLock);
    FChanged.wait(Guard, [this] { return !FReady.empty(); });
    TDecodedDownload Download = std::move(FReady.front());
    FReady.pop_front();
    Guard.unlock();
    FChanged.notify_all();
    return Download;
}

void TReadAhead::Run() {
    for (const TFile& File : FFiles) {
        {
            std::unique_lock Guard(FLock);
            FChanged.wait(Guard, [this] { return FStop || FReady.size() < MaxAhead; });
            if (FStop)
                return;
        }
        TDecodedDownload Download = ReadAndDecode(File.Path, File.Raw);
        {
            const std::lock_guard Guard(FLock);
            FReady.push_back(std::move(Download));
        }
        FChanged.notify_all();
    }
}
