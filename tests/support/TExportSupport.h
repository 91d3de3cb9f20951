#pragma once

#include "app/TDateTimeText.h"
#include "data/TTolvikDayRecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>
#include <sys/resource.h>

// A reading of the given day with the values the export writes.
inline TTolvikDayRecord Reading(int Year, int Month, int Day, double Litres, int FuelPrice = 0,
                                double TempC = 0, double TempF = 0) {
    TTolvikDayRecord R;
    R.ReadingDate = EncodeDateTime(Year, Month, Day).value_or(0);
    R.Litres = Litres;
    R.FuelPrice = FuelPrice;
    R.TempC = TempC;
    R.TempF = TempF;
    return R;
}

inline QByteArray FileBytes(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

// While it lives, no file of this process may grow past Bytes: writes beyond fail as on
// a full disk. Works for root too, where read-only folders do not stop a write.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes) {
        getrlimit(RLIMIT_FSIZE, &FPrevious);
        FPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = FPrevious;
        Limit.rlim_cur = Bytes;
        setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FPrevious);
        std::signal(SIGXFSZ, FPreviousHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit FPrevious{};
    void (*FPreviousHandler)(int) = SIG_DFL;
};
