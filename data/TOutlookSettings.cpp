/*
 * Keeps the outlook's reserve percent and window days in the "Outlook" section of config.ini. The
 * setters clamp the value and emit Changed only on a real change. Load resets both values to their
 * defaults, applies the file's values through the setters while signals are blocked, and then
 * emits at most one Changed. Save reads the current file and rewrites only these two keys.
 */
#include "data/TOutlookSettings.h"

#include "data/TMemIni.h"

#include <algorithm>

namespace {
const QString Section = QStringLiteral("Outlook");
const QString ReserveKey = QStringLiteral("ReservePercent");
const QString WindowKey = QStringLiteral("WindowDays");
} // namespace

void TOutlookSettings::SetReservePercent(int Percent) {
    Percent = std::clamp(Percent, MinReservePercent, MaxReservePercent);
    if (Percent == FReservePercent)
        return;
    FReservePercent = Percent;
    emit Changed();
}

void TOutlookSettings::SetWindowDays(int Days) {
    Days = std::clamp(Days, MinWindowDays, MaxWindowDays);
    if (Days == FWindowDays)
        return;
    FWindowDays = Days;
    emit Changed();
}

void TOutlookSettings::Load(const QString& FileName) {
    const TMemIni Ini = ReadIniFile(FileName);
    // The blocker lasts for the whole function, so it is released before the single emit below.
    QSignalBlocker Quiet(this);
    const int OldReserve = FReservePercent;
    const int OldWindow = FWindowDays;
    FReservePercent = DefaultReservePercent;
    FWindowDays = DefaultWindowDays;
    // A missing key or a value that is not a number gives the default of 25, and 95 in the file is
    // clamped to 90.
    SetReservePercent(Ini.ReadInteger(Section, ReserveKey, DefaultReservePercent));
    // A window of 3 days in the file becomes 7, and a missing key gives 30.
    SetWindowDays(Ini.ReadInteger(Section, WindowKey, DefaultWindowDays));
    if (OldReserve != FReservePercent || OldWindow != FWindowDays) {
        Quiet.unblock();
        emit Changed();
    }
}

bool TOutlookSettings::Save(const TKeptFile& File, QString* Problem) const {
    // Reading the current file first keeps the other sections in the file that PrepareWrite's path
    // receives.
    TMemIni Ini = ReadIniFile(File.ReadPath());
    Ini.WriteInteger(Section, ReserveKey, FReservePercent);
    Ini.WriteInteger(Section, WindowKey, FWindowDays);
    return WriteIniFile(Ini, File.PrepareWrite(), Problem);
}
