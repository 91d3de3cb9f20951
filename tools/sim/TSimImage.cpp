#include "tools/sim/TSimImage.h"

#include "data/TCompressedLines.h"
#include "data/TDownloadFiles.h"

#include <QDateTime>
#include <QDir>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr int TankHeight = 130;
constexpr int TankWidth = 70;
constexpr int TankLength = 140;
constexpr int TankVolume = 1270;
constexpr int SensorOffset = 3;
constexpr int UnusableBottom = 8;

void Put(QByteArray& Image, int Address, int Value) {
    Image[Address] = static_cast<char>(Value & 0xFF);
}
void PutWord(QByteArray& Image, int Address, int Value) {
    Put(Image, Address, Value >> 8);
    Put(Image, Address + 1, Value);
}

// A repeatable wobble in [-1, 1] for day T.
double Wobble(qint64 T, unsigned Salt) {
    std::uint32_t X = static_cast<std::uint32_t>(T) * 2654435761u ^ (Salt * 40503u + 0x9E3779B9u);
    X ^= X >> 15;
    X *= 2246822519u;
    X ^= X >> 13;
    return (X % 20001u) / 10000.0 - 1.0;
}

// The level the sensor reports, in millimetres, for the usable litres of an upright tank.
int LevelForLitres(double Litres) {
    const double Depth = Litres * TankHeight / TankVolume + UnusableBottom;
    const double Distance = TankHeight - Depth;
    return static_cast<int>(std::lround((Distance + SensorOffset) * 10.0));
}

// The price of each slot in pence a litre: a new slot with every delivery.
constexpr int SlotPrices[] = {58, 67, 61, 64, 72, 69, 63, 66};
constexpr int PriceSlots = 8;

// The weather of a calendar day, the same whatever the history's span: a yearly cycle
// (coldest late in January), a few days' weather and now and then a cold snap.
double OutdoorC(const QDate& Date) {
    const qint64 J = Date.toJulianDay();
    const double Season = std::cos(2 * M_PI * (Date.dayOfYear() - 22) / 365.25);
    const double Weather = 1.4 * (Wobble(J, 3) + Wobble(J - 1, 3) + Wobble(J - 2, 3));
    const double Snap = Wobble(J / 9, 4) > 0.8 && Season > 0.3 ? -5.0 : 0.0;
    return 10.0 - 7.0 * Season + Weather + Snap;
}

constexpr double DegreeDayBaseC = 15.5;
constexpr double HotWaterLitres = 1.3;
constexpr double LitresPerDegreeDay = 0.6;
// At least a millimetre a day, so that every day's reading lies below the day before's.
constexpr double LeastUse = 1.1;
constexpr double MostUse = 13.0;
constexpr double OrderBelow = 250.0;
constexpr double FillTo = 1150.0;

// A room a household keeps: the thermostat's 19-20 °C while heating, warmer in summer.
double RoomF(const QDate& Date, double Outdoor) {
    const double C = std::max(19.5 + 0.5 * Wobble(Date.toJulianDay(), 5), 15.0 + 0.45 * Outdoor);
    return C * 9.0 / 5.0 + 32.0;
}

// The settings block: the tank, pounds, kerosene, the prices, and the slot in force.
void PutSettings(QByteArray& Image, int CurrentSlot) {
    Put(Image, 0, 1); // firmware generation, kept but not read by the program
    Put(Image, 1, 2);
    Put(Image, 5, 0); // upright tank
    PutWord(Image, 6, TankHeight);
    PutWord(Image, 8, TankWidth);
    PutWord(Image, 10, TankLength);
    PutWord(Image, 12, TankVolume);
    Put(Image, 14, 1); // pounds
    Put(Image, 15, 0); // metric
    Put(Image, 16, 0); // kerosene
    Put(Image, 17, 1); // buzzer on
    Put(Image, 18, 1); // set up
    PutWord(Image, 19, 0);
    Put(Image, 21, CurrentSlot);
    for (int Slot = 0; Slot < PriceSlots; ++Slot)
        PutWord(Image, 22 + 2 * Slot, SlotPrices[Slot]);
    Put(Image, 39, SensorOffset);
    Put(Image, 40, 6);
}
} // namespace

std::vector<TSimDay> DemoHistory(const QDate& First, const QDate& Last) {
    std::vector<TSimDay> Days;
    double Litres = 700.0;
    int Slot = 0;
    for (QDate Date = First; Date <= Last; Date = Date.addDays(1)) {
        const double Outdoor = OutdoorC(Date);
        const double Heating = LitresPerDegreeDay * std::max(0.0, DegreeDayBaseC - Outdoor);
        const double Use = HotWaterLitres + Heating + 0.2 * Wobble(Date.toJulianDay(), 1);
        Litres -= std::clamp(Use, LeastUse, MostUse);
        if (Litres < OrderBelow && Slot + 1 < PriceSlots) {
            Litres = FillTo - Wobble(Date.toJulianDay(), 6) * 40.0;
            ++Slot;
        }
        Days.push_back({Date, Litres, RoomF(Date, Outdoor), Slot});
    }
    return Days;
}

QByteArray ImageOfHistory(const std::vector<TSimDay>& History, const QDate& Today) {
    QByteArray Image(SimImageSize, '\0');
    int CurrentSlot = 0;
    for (const TSimDay& D : History) {
        const qint64 Day = D.Date.daysTo(Today); // 1 is yesterday
        if (Day < 1 || Day > SimDemoDays)
            continue;
        const int Address = SimReadingsAddress + 3 * static_cast<int>(Day - 1);
        const int Level = LevelForLitres(D.Litres);
        Put(Image, Address, static_cast<int>(std::lround(D.RoomF)) + 40);
        Put(Image, Address + 1, (D.Slot << 4) | ((Level >> 8) & 0x0F));
        Put(Image, Address + 2, Level & 0xFF);
        if (Day == 1 || CurrentSlot < D.Slot)
            CurrentSlot = D.Slot;
    }
    PutSettings(Image, CurrentSlot);
    return Image;
}

QByteArray DemoImage(const QDate& Today) {
    return ImageOfHistory(DemoHistory(Today.addDays(-SimHistoryDays), Today.addDays(-1)), Today);
}

QByteArray DemoYearImage() {
    return DemoImage(QDate::currentDate());
}

std::optional<QByteArray> ImageFromByteFile(const QString& FileName) {
    const std::optional<QStringList> Lines = TryLoadCompressedLines(FileName);
    if (!Lines)
        return std::nullopt;
    QByteArray Image(SimImageSize, '\0');
    for (int I = 0; I < SimImageSize && I < Lines->size(); ++I) {
        bool Ok = false;
        const int Value = Lines->at(I).trimmed().toInt(&Ok);
        if (Ok && Value >= 0 && Value <= 255)
            Put(Image, I, Value);
    }
    return Image;
}

QByteArray ImageDaysEarlier(const QByteArray& Image, int Days) {
    QByteArray Earlier = Image;
    const int Readings = (SimImageSize - SimReadingsAddress) / 3;
    for (int Day = 1; Day <= Readings; ++Day) {
        const int To = SimReadingsAddress + 3 * (Day - 1);
        const int From = To + 3 * Days;
        for (int I = 0; I < 3; ++I)
            Earlier[To + I] = From + 2 < SimImageSize ? Image[From + I] : '\0';
    }
    Put(Earlier, 21, (static_cast<unsigned char>(Earlier[SimReadingsAddress + 1]) >> 4) & 0x07);
    return Earlier;
}

std::optional<QStringList> WriteDemoDownloads(const QString& DataFolder, const QDateTime& Now) {
    if (!QDir().mkpath(DataFolder))
        return std::nullopt;
    const QDate First = Now.date().addDays(-SimHistoryDays);
    const std::vector<TSimDay> History = DemoHistory(First, Now.date().addDays(-1));
    // Oldest first: every six weeks, the newest four weeks before Now.
    std::vector<QDateTime> Times;
    for (QDateTime Time = Now.addDays(-SimNewestDownloadDays);
         Time.date() >= First.addDays(SimDownloadEveryDays); Time = Time.addDays(-SimDownloadEveryDays))
        Times.insert(Times.begin(), Time);
    QStringList Written;
    for (const QDateTime& Time : Times) {
        const QByteArray Image = ImageOfHistory(History, Time.date());
        QStringList Lines;
        for (char Byte : Image)
            Lines.append(QString::number(static_cast<unsigned char>(Byte)));
        const QString Path = QDir(DataFolder).filePath(ByteFileName(Time));
        if (!SaveCompressedLines(Lines, Path))
            return std::nullopt;
        Written.append(Path);
    }
    return Written;
}
