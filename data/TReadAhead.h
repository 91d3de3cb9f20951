#pragma once

#include "data/TDownloadFiles.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Reads download files in order on a worker thread, a few files ahead of the caller who
// decodes them: inflating and parsing a long history overlaps with decoding and merging
// it. Only reading happens on the worker; every log line, message box and merge stays
// on the caller's thread and in list order. With one file, or one processor, the files
// are read on the caller's thread when asked for.
class TReadAhead {
public:
    struct TFile {
        QString Path;
        bool Raw = false;
    };
    explicit TReadAhead(std::vector<TFile> Files);
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // The next file of the list, read; waits for the worker when it is behind. Asked
    // once for each file, in order.
    TDownloadText Next();

private:
    void Run();

    // Results held at most: the caller's data sets keep what they are given, so this
    // only bounds what waits between the two threads.
    static constexpr size_t MaxAhead = 32;
    const std::vector<TFile> FFiles;
    size_t FTaken = 0; // files handed to the caller
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TDownloadText> FReady;
    bool FStop = false;
    std::thread FWorker;
};
