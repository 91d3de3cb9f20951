#pragma once

#include "app/TProgramLogs.h"
#include "data/TTolvikStream.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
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

// Reads and decodes download files on worker threads, one a processor, a few files
// ahead of the caller who merges them in list order: a long history loads on every
// processor at once. The workers write no log and show no message: the caller reports
// each file when it takes it, so lines and message boxes come in list order on the
// caller's thread. With one file, or one processor, each file is read when asked for.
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

    // The next file of the list; waits for its worker when it is behind. Asked once
    // for each file, in order.
    TDecodedDownload Next();

private:
    // Worker First of Step: files First, First + Step, ...
    void Run(size_t First, size_t Step);
    void StopWorkers();

    // How far past the caller the workers may go: the caller keeps every data set it
    // is given, so this only bounds what waits between the threads.
    static constexpr size_t MaxAhead = 32;
    static constexpr unsigned MaxWorkers = 4;
    const std::vector<TFile> FFiles;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<std::optional<TDecodedDownload>> FDone; // by list position
    size_t FTaken = 0;                                  // files handed to the caller
    bool FStop = false;
    std::vector<std::thread> FWorkers;
};
