#pragma once

#include "app/TFilePlaces.h"
#include "data/TOutlook.h"

#include <QObject>
#include <QString>

// The outlook choices kept between runs in config.ini, section "Outlook"; the file's
// other sections stay as they are.
class TOutlookSettings : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultReservePercent = 25;
    static constexpr int DefaultWindowDays = 30;
    static constexpr int MinReservePercent = 0;
    static constexpr int MaxReservePercent = 90;
    static constexpr int MinWindowDays = 7;
    static constexpr int MaxWindowDays = 365;

    int ReservePercent() const { return FReservePercent; }
    int WindowDays() const { return FWindowDays; }
    TOutlookChoices Choices() const { return {static_cast<double>(FReservePercent), FWindowDays}; }

    // Out-of-range values are brought into range; Changed only when something changed.
    void SetReservePercent(int Percent);
    void SetWindowDays(int Days);

    // Missing or unreadable values keep their defaults.
    void Load(const QString& FileName);
    // The file's other sections are read from the copy it is read from.
    bool Save(const TKeptFile& File, QString* Problem = nullptr) const;

signals:
    void Changed();

private:
    int FReservePercent = DefaultReservePercent;
    int FWindowDays = DefaultWindowDays;
};
