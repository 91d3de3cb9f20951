#pragma once

#include "app/TDateTimeText.h"
#include "data/TByteValues.h"
#include "data/TTankGeometry.h"
#include "data/TTolvikDayRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct TDownloadText;

// Where the settings lie in the settings block. A two-byte value starts at its
// position and goes on in the next byte; the eight fuel costs are two bytes each.
enum TSettingPosition : int {
    TankTypePosition = 5,
    TankHeightPosition = 6,
    TankWidthPosition = 8,
    TankLengthPosition = 10,
    TankVolumePosition = 12,
    CurrencyPosition = 14,
    UnitsPosition = 15,
    LiquidTypePosition = 16,
    BuzzerPosition = 17,
    SetupCompletePosition = 18,
    ReadingStartPosition = 19,
    FuelCostSlotPosition = 21,
    FuelCostsPosition = 22,
    SensorOffsetPosition = 39,
    OutletHeightPosition = 40,
};

// One download from the monitor: its memory by address, the settings block decoded
// from bytes 0 to 49, and the daily readings.
class TTolvikStream {
public:
    TTolvikStream() = default;
    TTolvikStream(const TTolvikStream&) = delete;
    TTolvikStream& operator=(const TTolvikStream&) = delete;

    // The reply lines of a download (an A-file); empty for a data set built from bytes.
    QStringList RawLines;
    // DecodeRaw's dump lines after joining addresses to their values.
    QStringList DumpLines;
    // Entry i is the decimal text of the byte at address i, or empty when unknown (a b-file).
    TByteValues ByteValues;
    // Taken from the file name; 0 when the data set was not loaded from a file.
    TDateTime DownloadTime = 0;

    // Both decoders rebuild the settings and the readings; true when every settings
    // byte was valid and the readings decoded without error.
    bool DecodeRaw();
    bool DecodeBytes();
    // True once a decoder found a whole settings block: an empty or unreadable file has none.
    bool HasSettings() const { return FHasSettings; }
    // Frees RawLines and DumpLines: once decoded, a data set kept for the run needs only
    // its bytes, settings and readings.
    void DropReplyText();
    // Stores one settings byte; -1 when the text is not an integer. True for 0 or more.
    bool SetSettingByte(const QString& Text, int Position);
    // The stored value of a settings byte (0 to 40, 46 to 49; 0 elsewhere).
    int SettingValue(int Position) const;

    QString CurrencySymbol() const;
    QString UnitsText() const;
    QString LiquidTypeText() const;
    double Co2PerLitre() const;
    bool BuzzerEnabled() const;
    bool SetupComplete() const;
    QString TankTypeText() const;
    QString TankTypeLetter() const;
    bool HasWidth() const;
    int TankType() const { return SettingValue(TankTypePosition); }
    int TankHeight() const;
    int TankWidth() const;
    int TankLength() const;
    int TankVolume() const;
    int ReadingStartSlot() const;
    int FuelCost(int Slot) const;
    int CurrentFuelCost() const;
    int SensorOffset() const;
    int OutletHeight() const;

    // Geometry over this data set's tank settings.
    TTankShape TankShape() const;
    double LitresFromLevel(double Level) const;
    double EffectiveLength(double H, double W, double V) const;
    double BoxVolume(double A, double B, double C) const;
    double SegmentVolume(double R, double L, double D) const;
    double OvalVolume(double H, double W, double L, double D) const;
    double LowProfileVolume(double H, double W, double L, double D) const;

    // The reading for day Day (1 = most recent): a record, an empty record (all 0) for a
    // day without reading, or nothing at the end of the data. Throws ETolvikError when a
    // byte entry is not an integer.
    std::optional<TTolvikDayRecord> ReadDayRecord(int Day) const;
    // Rebuilds DayRecords; false when an error stopped it (the records so far stay).
    // Readings handed out earlier keep their values.
    bool BuildDayRecords();
    const TDayRecords& DayRecords() const { return FDayRecords; }

    // Writes ByteValues as DataFolder() + "b" + the current time as yyyymmddhhnn + ".dat",
    // creating the folder. The written path, or nothing when the file could not be
    // written, with the reason in plain words in Problem.
    std::optional<QString> SaveByteFile(QString* Problem = nullptr) const;
    // The same, named by the time Taken the bytes were received (a save tried again).
    std::optional<QString> SaveByteFileTaken(const QDateTime& Taken, QString* Problem = nullptr) const;
    // Load an A-file or b-file, decode it and report in the status log or with a
    // message box; the decoder's result (false also when the file could not be read).
    bool LoadRawFile(const QString& FileName);
    bool LoadByteFile(const QString& FileName);
    // Decodes a file already read without reporting the load: the decoder's result,
    // false also when the file could not be read.
    bool DecodeRead(TDownloadText&& Text, const QString& FileName);

private:
    // LoadRawFile and LoadByteFile for a file already read (ReadDownloadFile).
    bool LoadRead(TDownloadText&& Text, const QString& FileName);
    // What every day's reading shares, read once per decode.
    struct TDayContext {
        std::int64_t StartSlot = 0;
        TTankShape Shape;
        TDateTime Today = 0;
        std::array<int, 16> Costs{};
    };
    TDayContext DayContext() const;
    std::optional<TTolvikDayRecord> ReadDayRecord(int Day, const TDayContext& Context) const;
    int EntryToInt(qsizetype Address) const;
    // The value of two settings bytes starting at Position.
    int TwoByteSetting(int Position) const;
    void ReadSettingsBlock(bool SkipEmpty, bool& Result);
    std::array<int, 50> FSettings{};
    bool FHasSettings = false;
    TDayRecords FDayRecords;
};

// The text of a settings byte's failure in the debug log.
QString SettingByteProblem(int Position, const QString& Text);
