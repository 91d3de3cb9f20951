#include "tools/sim/TSimImage.h"

#include "data/TCompressedLines.h"
#include "data/TDownloadFiles.h"

#include <QDateTime>
#include <QDir>

#include <QStringList>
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
double Wobble(int T, unsigned Salt) {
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
} // namespace

QByteArray DemoYearImage() {
    QByteArray Image(SimImageSize, '\0');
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
    Put(Image, 21, 1); // the price since the refill is in force
    PutWord(Image, 22, 58);
    PutWord(Image, 24, 67);
    Put(Image, 39, SensorOffset);
    Put(Image, 40, 6);

    // From the oldest day (autumn) to the newest (spring).
    double Litres = 980.0;
    bool Refilled = false;
    for (int T = 0; T < SimDemoDays; ++T) {
        const double Winter = std::sin(M_PI * T / (SimDemoDays - 1)); // 0 in autumn and spring, 1 mid-winter
        const double Use = 2.0 + 9.5 * Winter + 1.2 * Wobble(T, 1);
        Litres -= std::max(0.5, Use);
        if (!Refilled && Litres < 170.0) {
            Litres = 1150.0;
            Refilled = true;
        }
        Litres = std::max(Litres, 20.0);
        const double RoomF = 68.0 - 3.5 * Winter + 1.5 * Wobble(T, 2);
        const int Slot = Refilled ? 1 : 0;
        const int Level = LevelForLitres(Litres);
        const int Day = SimDemoDays - T; // 1 is the most recent
        const int Address = SimReadingsAddress + 3 * (Day - 1);
        Put(Image, Address, static_cast<int>(std::lround(RoomF)) + 40);
        Put(Image, Address + 1, (Slot << 4) | ((Level >> 8) & 0x0F));
        Put(Image, Address + 2, Level & 0xFF);
    }
    return Image;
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
    const QByteArray Year = DemoYearImage();
    QStringList Written;
    for (int Weeks : {8, 4}) {
        const QByteArray Image = ImageDaysEarlier(Year, Weeks * 7);
        QStringList Lines;
        for (char Byte : Image)
            Lines.append(QString::number(static_cast<unsigned char>(Byte)));
        const QString Path = QDir(DataFolder).filePath(ByteFileName(Now.addDays(-qint64{7} * Weeks)));
        if (!SaveCompressedLines(Lines, Path))
            return std::nullopt;
        Written.append(Path);
    }
    return Written;
}
