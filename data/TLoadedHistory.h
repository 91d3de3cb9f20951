#pragma once

#include "data/TSettingsSummary.h"

#include <QList>
#include <QStringList>

class TDownloadHistory;

// What the window shows after the history was (re)built from a set of downloads.
struct TLoadedHistory {
    QStringList SettingsLines; // one block of settings lines per loaded download
    TShownValues Shown;        // of the last good download loaded; the defaults when none
    int Loaded = 0;            // downloads loaded
    int Listed = 0;            // downloads offered
    bool AllDecoded = true;
    // The tank volume of the last good download loaded, when there was one. A download
    // is good when it decoded and held a settings block: an empty or damaged file is
    // passed over with a status line.
    bool HasTankVolume = false;
    int TankVolume = 0;
    // The paths of the downloads passed over as empty or damaged.
    QStringList PassedOver;
};

// Rebuilds the history from every download of its list, or from those among Chosen,
// and gathers what the window shows of them.
TLoadedHistory LoadHistory(TDownloadHistory& History);
TLoadedHistory LoadHistory(TDownloadHistory& History, const QStringList& Chosen);

// "Loaded 3 of 4 downloads"
QString LoadedHistoryText(const TLoadedHistory& History);
