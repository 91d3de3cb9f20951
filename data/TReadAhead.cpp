#include "data/TReadAhead.h"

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

TDownloadText TReadAhead::Next() {
    const TFile& File = FFiles.at(FTaken++);
    if (!FWorker.joinable())
        return ReadDownloadFile(File.Path, File.Raw);
    std::unique_lock Guard(FLock);
    FChanged.wait(Guard, [this] { return !FReady.empty(); });
    TDownloadText Text = std::move(FReady.front());
    FReady.pop_front();
    Guard.unlock();
    FChanged.notify_all();
    return Text;
}

void TReadAhead::Run() {
    for (const TFile& File : FFiles) {
        {
            std::unique_lock Guard(FLock);
            FChanged.wait(Guard, [this] { return FStop || FReady.size() < MaxAhead; });
            if (FStop)
                return;
        }
        TDownloadText Text = ReadDownloadFile(File.Path, File.Raw);
        {
            const std::lock_guard Guard(FLock);
            FReady.push_back(std::move(Text));
        }
        FChanged.notify_all();
    }
}
