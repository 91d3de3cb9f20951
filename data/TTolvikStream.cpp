/*
 * Decodes one monitor download. DecodeRaw first turns the reply lines into dump lines and
 * per-address byte values; DecodeBytes starts from byte values already loaded. Both then fill the
 * settings array from addresses 0 to 49 and rebuild the day records. The setting accessors read
 * that array, combining two bytes into a big-endian word where needed, and supply the tank
 * geometry. Each day's reading is three bytes from address 650 onward, offset by the start slot.
 * BuildDayRecords reads days 1 to 365 with one shared context and keeps only the days whose
 * temperature is plausible.
 */
#include "data/TTolvikStream.h"

#include "app/ETolvikError.h"
#include "app/TNumberText.h"
#include "app/TProgramLogs.h"
#include "app/TThreadScratch.h"
#include "data/TDumpDecoder.h"

#include <cstdint>

namespace {

constexpr int SettingsBlockSize = 50;
constexpr int FirstReadingAddress = 650;
constexpr int MaxDays = 365;

bool IsStoredPosition(int Position) {
    // Positions 41 to 45 are never stored, so they always read as 0 and writes to them are
    // dropped.
    return (Position >= 0 && Position <= 40) || (Position >= 46 && Position < SettingsBlockSize);
}

// Two settings bytes as the monitor's big-endian word. Invalid bytes are stored as
// negative numbers and any integer is accepted, so the sum is formed wide and taken
// modulo 2^32 as the 32-bit value it stands for.
int Word(int High, int Low) {
    // For example, High 1 and Low 44 give 300, while High -1 (an invalid byte) and Low 5 give
    // -251.
    const std::int64_t Value = static_cast<std::int64_t>(High) * 256 + Low;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Value));
}

} // namespace

QString SettingByteProblem(int Position, const QString& Text) {
    return QStringLiteral("There was a problem reading byte ") + QString::number(Position) +
           QStringLiteral(" value:") + Text;
}

bool TTolvikStream::SetSettingByte(const QString& Text, int Position) {
    // Text that is not a strict integer is stored as -1. The result reports only whether the byte
    // was 0 or more.
    const int Value = StrToIntStrict(Text).value_or(-1);
    if (IsStoredPosition(Position))
        FSettings[static_cast<size_t>(Position)] = Value;
    return Value >= 0;
}

int TTolvikStream::SettingValue(int Position) const {
    return IsStoredPosition(Position) ? FSettings[static_cast<size_t>(Position)] : 0;
}

int TTolvikStream::TwoByteSetting(int Position) const {
    return Word(SettingValue(Position), SettingValue(Position + 1));
}

int TTolvikStream::EntryToInt(qsizetype Address) const {
    // A plain byte needs no parsing. An empty entry reads as -1, which ReadDayRecord takes as the
    // end of the data. Any other text must parse, or ETolvikError stops the whole build.
    if (const std::optional<int> Plain = ByteValues.PlainByte(Address))
        return *Plain;
    if (ByteValues.IsEmptyAt(Address))
        return -1;
    const QString Text = ByteValues.Text(Address);
    const std::optional<int> Value = StrToIntStrict(Text);
    if (!Value)
        throw ETolvikError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return *Value;
}

void TTolvikStream::ReadSettingsBlock(bool SkipEmpty, bool& Result) {
    // With fewer than 50 entries there is no settings block. The stored settings keep their
    // previous values and Result is left untouched.
    FHasSettings = ByteValues.size() >= SettingsBlockSize;
    if (!FHasSettings)
        return;
    for (int I = 0; I < SettingsBlockSize; ++I) {
        if (const std::optional<int> Plain = ByteValues.PlainByte(I)) {
            if (IsStoredPosition(I))
                FSettings[static_cast<size_t>(I)] = *Plain;
            continue;
        }
        // DecodeBytes skips empty entries, so unknown bytes of a b-file keep their earlier value
        // instead of being stored as -1 and reported as problems.
        if (SkipEmpty && ByteValues.IsEmptyAt(I))
            continue;
        const QString Entry = ByteValues.Text(I);
        if (!SetSettingByte(Entry, I)) {
            Result = false;
            AddDebug(SettingByteProblem(I, Entry));
        }
    }
}

bool TTolvikStream::DecodeRaw() {
    bool Result = true;
    // ByteValues must be rebuilt first, because both ReadSettingsBlock and BuildDayRecords read
    // only ByteValues.
    DumpLines = JoinDumpLines(FindDumpLines(RawLines));
    ByteValues = ExtractDumpBytes(DumpLines);
    ReadSettingsBlock(false, Result);
    if (!BuildDayRecords())
        Result = false;
    return Result;
}

void TTolvikStream::DropReplyText() {
    // Assigning fresh lists releases the text storage. ByteValues stays, so DecodeBytes can still
    // decode the data set again.
    RawLines = QStringList();
    DumpLines = QStringList();
}

bool TTolvikStream::DecodeBytes() {
    bool Result = true;
    ReadSettingsBlock(true, Result);
    if (!BuildDayRecords())
        Result = false;
    return Result;
}

QString TTolvikStream::CurrencySymbol() const {
    switch (SettingValue(CurrencyPosition)) {
    case 0:
        return QStringLiteral("$");
    case 1:
        return QStringLiteral("\u00A3");
    case 2:
        return QStringLiteral("\u20AC");
    default:
        return QString();
    }
}

QString TTolvikStream::UnitsText() const {
    switch (SettingValue(UnitsPosition)) {
    case 0:
        return QStringLiteral("Metric");
    case 1:
        return QStringLiteral("US");
    default:
        return QString();
    }
}

QString TTolvikStream::LiquidTypeText() const {
    switch (SettingValue(LiquidTypePosition)) {
    case 0:
        return QStringLiteral("Kero");
    case 1:
        return QStringLiteral("Gas Oil");
    default:
        return QString();
    }
}

double TTolvikStream::Co2PerLitre() const {
    switch (SettingValue(LiquidTypePosition)) {
    case 0:
        return 2.45;
    case 1:
        return 3.02;
    default:
        return 0;
    }
}

bool TTolvikStream::BuzzerEnabled() const {
    return SettingValue(BuzzerPosition) == 1;
}

bool TTolvikStream::SetupComplete() const {
    return SettingValue(SetupCompletePosition) == 1;
}

QString TTolvikStream::TankTypeText() const {
    switch (SettingValue(TankTypePosition)) {
    case 0:
        return QStringLiteral("Type A : Rectangular / Cylindrical vertical");
    case 1:
        return QStringLiteral("Type B : (H >= W) Oval / Cylindrical horizontal");
    case 2:
        return QStringLiteral("Type C : (W > H) Lo profile");
    default:
        // Unknown types fall back to a letter: 3 gives 68, which is 'D'.
        return TankTypeLetter();
    }
}

QString TTolvikStream::TankTypeLetter() const {
    // The character code wraps to 16 bits as the platform's character type does.
    const std::int64_t Code = static_cast<std::int64_t>(SettingValue(TankTypePosition)) + 65;
    // Negative codes wrap as well: -66 gives 65535 rather than a negative character.
    return QString(QChar(static_cast<char16_t>(static_cast<std::uint16_t>(Code))));
}

bool TTolvikStream::HasWidth() const {
    return SettingValue(TankTypePosition) != 0;
}
int TTolvikStream::TankHeight() const {
    return TwoByteSetting(TankHeightPosition);
}
int TTolvikStream::TankWidth() const {
    return TwoByteSetting(TankWidthPosition);
}
int TTolvikStream::TankLength() const {
    return TwoByteSetting(TankLengthPosition);
}
int TTolvikStream::TankVolume() const {
    return TwoByteSetting(TankVolumePosition);
}
int TTolvikStream::ReadingStartSlot() const {
    return TwoByteSetting(ReadingStartPosition);
}

int TTolvikStream::FuelCost(int Slot) const {
    // Slots outside 0 to 7 give 0. Slot 7 reads bytes 36 and 37.
    if (Slot < 0 || Slot > 7)
        return 0;
    return TwoByteSetting(FuelCostsPosition + 2 * Slot);
}

int TTolvikStream::CurrentFuelCost() const {
    return FuelCost(SettingValue(FuelCostSlotPosition));
}
int TTolvikStream::SensorOffset() const {
    return SettingValue(SensorOffsetPosition);
}
int TTolvikStream::OutletHeight() const {
    return SettingValue(OutletHeightPosition);
}

// Length is not part of the shape; the shape carries only type, height, width, volume and sensor
// offset.
TTankShape TTolvikStream::TankShape() const {
    TTankShape Shape;
    Shape.TankType = SettingValue(TankTypePosition);
    Shape.Height = TankHeight();
    Shape.Width = TankWidth();
    Shape.Volume = TankVolume();
    Shape.SensorOffset = SensorOffset();
    return Shape;
}

double TTolvikStream::LitresFromLevel(double Level) const {
    return ::LitresFromLevel(TankShape(), Level);
}
double TTolvikStream::EffectiveLength(double H, double W, double V) const {
    return ::EffectiveLength(H, W, V);
}
double TTolvikStream::BoxVolume(double A, double B, double C) const {
    return ::BoxVolume(A, B, C);
}
double TTolvikStream::SegmentVolume(double R, double L, double D) const {
    return ::SegmentVolume(R, L, D);
}
double TTolvikStream::OvalVolume(double H, double W, double L, double D) const {
    return ::OvalVolume(H, W, L, D);
}
double TTolvikStream::LowProfileVolume(double H, double W, double L, double D) const {
    return ::LowProfileVolume(H, W, L, D);
}

namespace {

// The temperature of every byte code, worked out once.
const std::array<double, 256> CelsiusOfCode = [] {
    // Codes 0 to 255 cover every value a plain byte can hold, so ReadDayRecord finds most
    // temperatures by lookup instead of converting each one.
    std::array<double, 256> Table{};
    for (size_t Code = 0; Code < Table.size(); ++Code)
        Table[Code] = CelsiusFromFahrenheit(static_cast<double>(Code) - 40);
    return Table;
}();

} // namespace

TTolvikStream::TDayContext TTolvikStream::DayContext() const {
    TDayContext Context;
    Context.StartSlot = ReadingStartSlot();
    Context.Shape = TankShape();
    // Rounding DownloadTime half-even to a whole day makes every reading date a whole day count.
    Context.Today = RoundHalfEven(DownloadTime);
    // Costs has 16 entries because a reading's price index is four bits wide. Slots 8 to 15 come
    // out 0 from FuelCost.
    for (int Slot = 0; Slot < static_cast<int>(Context.Costs.size()); ++Slot)
        Context.Costs[static_cast<size_t>(Slot)] = FuelCost(Slot);
    return Context;
}

std::optional<TTolvikDayRecord> TTolvikStream::ReadDayRecord(int Day) const {
    return ReadDayRecord(Day, DayContext());
}

std::optional<TTolvikDayRecord> TTolvikStream::ReadDayRecord(int Day, const TDayContext& Context) const {
    // With start slot 0, day 1 reads addresses 650 to 652 and day 2 reads 653 to 655. The 64-bit
    // sum keeps a damaged slot value from overflowing.
    const std::int64_t P = FirstReadingAddress + 3 * (Context.StartSlot + static_cast<std::int64_t>(Day) - 1);
    // A start slot from a damaged settings block can point before the readings.
    if (P < 0 || ByteValues.size() <= P + 3)
        return std::nullopt;
    const int First = EntryToInt(static_cast<qsizetype>(P));
    const int Second = EntryToInt(static_cast<qsizetype>(P) + 1);
    const int Third = EntryToInt(static_cast<qsizetype>(P) + 2);
    // A first byte of 0 marks a day without a reading. It still counts toward the total, and
    // because its TempF is 0, it is never kept.
    if (First == 0)
        return TTolvikDayRecord{};
    // An empty entry in any of the three bytes ends the data.
    if (First < 0 || Second < 0 || Third < 0)
        return std::nullopt;
    TTolvikDayRecord R;
    R.DayIndex = Day;
    R.TempF = static_cast<double>(First) - 40;
    R.TempC = First < static_cast<int>(CelsiusOfCode.size()) ? CelsiusOfCode[static_cast<size_t>(First)]
                                                             : CelsiusFromFahrenheit(R.TempF);
    // The second byte packs the price slot into its high four bits and the top of the level into
    // its low four bits. For example, Second 0x23 and Third 0x10 give slot 2 and 3*256+16 = 784,
    // so Level is 78.4. Masking with 0xFF keeps the slot within 0 to 15.
    const int Low8 = Second & 0xFF;
    R.FuelPrice = Context.Costs[static_cast<size_t>(Low8 >> 4)];
    R.ReadingDate = Context.Today - Day;
    const long long Millimetres = static_cast<long long>(Low8 & 0x0F) * 256 + Third;
    R.Level = static_cast<double>(Millimetres) / 10;
    TOLVIK_THREAD_SCRATCH TLitresTable Table;
    R.Litres = Table.Litres(Context.Shape, Millimetres);
    return R;
}

bool TTolvikStream::BuildDayRecords() {
    // Clearing starts a new block, so entries handed out by the previous build keep their values.
    FDayRecords.clear();
    int Count = 0;
    try {
        const TDayContext Context = DayContext();
        for (int D = 1; D <= MaxDays; ++D) {
            const std::optional<TTolvikDayRecord> R = ReadDayRecord(D, Context);
            if (!R)
                break;
            // Count includes days dropped by the temperature check, so the status line can report
            // more records than DayRecords holds.
            ++Count;
            if (IsPlausibleTemperature(R->TempF))
                FDayRecords.Append(*R);
        }
    } catch (const ETolvikError& E) {
        // On a bad entry, the days read so far stay and are trimmed, and no status line is
        // written.
        FDayRecords.Shrink();
        AddDebug(QStringLiteral("An error occurred loading the day records:") + E.Message());
        return false;
    }
    FDayRecords.Shrink();
    AddStatusLine(QString::number(Count) + QStringLiteral(" records added"));
    return true;
}
