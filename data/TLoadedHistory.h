#pragma once

#include "data/TSettingsSummary.h"

#include <QList>
#include <QStringList>

class TDownloadHistory;

// What the window shows after the history was (re)built from a set of downloads.
struct TLoadedHistory {
    QStringList SettingsLines; // one block of settings lines per loaded download
    TShownValues Shown;        // of the last download loaded; the defaults when none
    int Loaded = 0;            // downloads loaded
    int Listed = 0;            // downloads offered
    bool AllDecoded = true;
    // The tank volume of the last download loaded, when there was one.
    bool HasTankVolume = false;
    int TankVolume = 0;
};

// Rebuilds the history from the ticked downloads of its list (an empty or short Ticked
// loads the rest) and gathers what the window shows of them.
TLoadedHistory LoadHistory(TDownloadHistory& History, const QList<bool>& Ticked = {});

// "Loaded 3 of 4 downloads"
QString LoadedHistoryText(const TLoadedHistory& History);
