#pragma once

#include "app/TProgramLogs.h"
#include "data/TTolvikStream.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A download file read and decoded away from the logs: its lines wait in Lines.
struct TDecodedDownload {
    std::unique_ptr<TTolvikStream> Stream;
    bool Decoded = false; // read and decoded
    bool Failed = false;  // stopped by an error (out of memory): not to be reported
    TCapturedLines Lines;

    // Writes the held lines and reports the load as loading the file at once would
    // have; whether the data set counts as decoded.
    bool Report(const QString& Path);
};

// Reads and decodes one download file, holding back its log lines.
TDecodedDownload ReadAndDecode(const QString& Path, bool Raw);

// Reads and decodes download files in order on a worker thread, a few files ahead of
// the caller who merges them: a long history loads on two processors at once. The
// worker writes no log and shows no message: the caller reports each file when it
// takes it, so lines and message boxes come in list order on the caller's thread. With
// one file, or one processor, each file is read when it is asked for.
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

    // The next file of the list; waits for the worker when it is behind. Asked once
    // for each file, in order.
    TDecodedDownload Next();

private:
    void Run();

    // Files held at most: the caller keeps every data set it is given, so this only
    // bounds what waits between the two threads.
    static constexpr size_t MaxAhead = 32;
    const std::vector<TFile> FFiles;
    size_t FTaken = 0; // files handed to the caller
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<TDecodedDownload> FReady;
    bool FStop = false;
    std::thread FWorker;
};
