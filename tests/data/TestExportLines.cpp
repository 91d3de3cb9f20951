/*
 * Checks how oil readings become export text and files. ExportHeader and ExportLine build a
 * delimited row from TExportChoices, ExportField quotes one field, and ExportDateText formats a
 * date. InExportRange and ExportLines choose which readings to write, and ExportFileBytes and
 * WriteExportFile encode the lines and store them. The choices carry what every step shares: which
 * of five columns appear, the delimiter, Celsius or Fahrenheit, the header row, and a date or
 * reading-number range. Locale and currency symbol are passed in, so the same reading is checked
 * under English and German number and date forms.
 */
#include "data/TExportLines.h"
#include "data/TExportReadings.h"
#include "support/TExportSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The two locales differ in decimal mark and date separator: point and slash against comma and
// dot.
const QLocale English(QLocale::English, QLocale::UnitedKingdom);
const QLocale German(QLocale::German, QLocale::Germany);
const QString Pound = QStringLiteral("\u00A3");
const QString Euro = QStringLiteral("\u20AC");

// Adds the two columns that are off by default, giving all five.
TExportChoices AllFields() {
    TExportChoices C;
    C.Value = true;
    C.Temperature = true;
    return C;
}

} // namespace

// Default choices give reading number, date and volume, comma-separated under a header row.
TEST(ExportLines, OneReadingWithTheDefaultsGivesTheHeaderAndOneLine) {
    const QList<TTolvikDayRecord> Readings{Reading(2009, 2, 14, 1183.0)};
    EXPECT_EQ(ExportLines(Readings, TExportChoices(), Pound, English),
              (QStringList{u"Reading No.,Estimated Date,Oil Volume"_qs, u"1,14/2/2009,1183"_qs}));
}

TEST(ExportLines, FieldsAndDelimiters) {
    // Reading number 7 of 14 February 2009, 1183 litres at 44, 18.5 degrees (65.3 F).
    const TTolvikDayRecord R = Reading(2009, 2, 14, 1183.0, 44, 18.5, 65.3);
    struct TCase {
        const char* Name;
        TExportChoices Choices;
        QString Header;
        QString Line;
    };
    TExportChoices Pipe;
    Pipe.Delimiter = TExportDelimiter::Pipe;
    TExportChoices TabF = AllFields();
    TabF.Delimiter = TExportDelimiter::Tab;
    TabF.Fahrenheit = true;
    TExportChoices ValueOnly;
    ValueOnly.ReadingNo = ValueOnly.Date = ValueOnly.OilVolume = false;
    ValueOnly.Value = true;
    TExportChoices DateAndTemp;
    DateAndTemp.ReadingNo = DateAndTemp.OilVolume = false;
    DateAndTemp.Temperature = true;
    // The value is litres times the price in hundredths: 1183 × 44 = 52052, written as 520.52
    // after the symbol.
    const TCase Cases[] = {
        {"all five, comma", AllFields(),
         u"Reading No.,Estimated Date,Oil Volume,Value of Oil,Room Temperature (C)"_qs,
         u"7,14/2/2009,1183,"_qs + Pound + u"520.52,18.5"_qs},
        {"pipe", Pipe, u"Reading No.|Estimated Date|Oil Volume"_qs, u"7|14/2/2009|1183"_qs},
        {"tab, Fahrenheit", TabF,
         u"Reading No.\tEstimated Date\tOil Volume\tValue of Oil\tRoom Temperature (F)"_qs,
         u"7\t14/2/2009\t1183\t"_qs + Pound + u"520.52\t65.3"_qs},
        {"value alone", ValueOnly, u"Value of Oil"_qs, Pound + u"520.52"_qs},
        {"date and temperature", DateAndTemp, u"Estimated Date,Room Temperature (C)"_qs,
         u"14/2/2009,18.5"_qs},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(ExportHeader(C.Choices), C.Header);
        EXPECT_EQ(ExportLine(7, R, C.Choices, Pound, English), C.Line);
    }
}

TEST(ExportLines, VolumeAndValueRoundHalvesToEven) {
    TExportChoices C;
    C.ReadingNo = C.Date = false;
    C.Value = true;
    struct TCase {
        double Litres;
        int Price;
        QString Line;
    };
    // Volume rounds half to even: 1182.5 gives 1182 and 1183.5 gives 1184. The value uses the
    // unrounded litres, so 12.34 × 100 gives 12.34. Trailing zeros are dropped, and 2.5 or 3.5
    // hundredths give 0.02 and 0.04.
    const TCase Cases[] = {
        {1182.5, 0, u"1182,0"_qs},       {1183.5, 0, u"1184,0"_qs},    {0.5, 0, u"0,0"_qs},
        {1182.49, 0, u"1182,0"_qs},      {12.34, 100, u"12,12.34"_qs}, {12.3, 100, u"12,12.3"_qs},
        {12, 100, u"12,12"_qs},          {2.5, 1, u"2,0.02"_qs},       {3.5, 1, u"4,0.04"_qs},
        {1183.0, 44, u"1183,520.52"_qs},
    };
    for (const TCase& T : Cases) {
        SCOPED_TRACE(T.Litres);
        // An empty currency symbol leaves the value bare.
        EXPECT_EQ(ExportLine(1, Reading(2009, 2, 14, T.Litres, T.Price), C, QString(), English), T.Line);
    }
    EXPECT_EQ(ExportLine(1, Reading(2009, 2, 14, 10, 100), C, Euro, English), u"10,"_qs + Euro + u"10"_qs);
}

TEST(ExportLines, DecimalCommaIsQuotedOnlyUnderTheCommaDelimiter) {
    TExportChoices C = AllFields();
    const TTolvikDayRecord R = Reading(2009, 2, 14, 1183.0, 44, 18.5);
    // German forms put a comma in the value and the temperature, so under the comma delimiter
    // those two fields are quoted.
    EXPECT_EQ(ExportLine(3, R, C, Pound, German),
              u"3,14.2.2009,1183,\""_qs + Pound + u"520,52\",\"18,5\""_qs);
    C.Delimiter = TExportDelimiter::Pipe;
    EXPECT_EQ(ExportLine(3, R, C, Pound, German), u"3|14.2.2009|1183|"_qs + Pound + u"520,52|18,5"_qs);
    // A whole value has no separator and stays bare.
    C.Delimiter = TExportDelimiter::Comma;
    EXPECT_EQ(ExportLine(3, Reading(2009, 2, 14, 10, 100, 18), C, Pound, German),
              u"3,14.2.2009,10,"_qs + Pound + u"10,18"_qs);
}

TEST(ExportLines, FieldQuoting) {
    const struct {
        QString Value;
        QChar Delimiter;
        QString Written;
    } Cases[] = {
        {u"18,5"_qs, u',', u"\"18,5\""_qs},   {u"18,5"_qs, u'|', u"18,5"_qs},
        {u"a\"b"_qs, u'|', u"\"a\"\"b\""_qs}, {u"a|b"_qs, u'|', u"\"a|b\""_qs},
        {u"a\tb"_qs, u'\t', u"\"a\tb\""_qs},  {QString(), u',', QString()},
        {u"12.5"_qs, u',', u"12.5"_qs},
    };
    // A field is quoted when it holds the delimiter or a double quote, inner quotes are doubled,
    // and an empty field stays empty.
    for (const auto& C : Cases)
        EXPECT_EQ(ExportField(C.Value, C.Delimiter), C.Written) << C.Value.toStdString();
}

TEST(ExportLines, DatesUseTheLocaleSeparatorWithoutLeadingZeros) {
    const TDateTime Date = Reading(2010, 1, 5, 0).ReadingDate;
    // Dates have no leading zeros, and the order stays day, month, year under every locale here,
    // the United States one included; only the separator follows the locale.
    EXPECT_EQ(ExportDateText(Date, English), u"5/1/2010"_qs);
    EXPECT_EQ(ExportDateText(Date, German), u"5.1.2010"_qs);
    EXPECT_EQ(ExportDateText(Date, QLocale(QLocale::Dutch, QLocale::Netherlands)), u"5-1-2010"_qs);
    EXPECT_EQ(ExportDateText(Date, QLocale(QLocale::English, QLocale::UnitedStates)), u"5/1/2010"_qs);
    // A locale whose short date has no separator of its own falls back to a slash.
    EXPECT_EQ(ExportDateText(Date, QLocale::c()), u"5/1/2010"_qs);
}

TEST(ExportLines, ReadingRanges) {
    // Readings on 1 to 8 March 2010, numbered 1 to 8.
    QList<TTolvikDayRecord> Readings;
    for (int Day = 1; Day <= 8; ++Day)
        Readings << Reading(2010, 3, Day, 100 * Day);
    // Collects the 1-based reading numbers that InExportRange accepts.
    auto Numbers = [&](const TExportChoices& C) {
        QList<int> Out;
        for (qsizetype I = 0; I < Readings.size(); ++I)
            if (InExportRange(static_cast<int>(I + 1), Readings[I], C))
                Out << static_cast<int>(I + 1);
        return Out;
    };
    auto Dates = [](TDateTime From, TDateTime To) {
        TExportChoices C;
        C.Range = TExportRange::ByDate;
        C.FromDate = From;
        C.ToDate = To;
        return C;
    };
    auto Numbered = [](int From, int To) {
        TExportChoices C;
        C.Range = TExportRange::ByReadingNumber;
        C.FromReading = From;
        C.ToReading = To;
        return C;
    };
    const TDateTime March3Evening = *EncodeDateTime(2010, 3, 3, 21, 30);
    const TDateTime March5Morning = *EncodeDateTime(2010, 3, 5, 0, 1);
    EXPECT_EQ(Numbers(TExportChoices()), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Date bounds count whole days: 21:30 on the 3rd to 00:01 on the 5th keeps the 3rd to the 5th,
    // and swapped bounds give the same result.
    EXPECT_EQ(Numbers(Dates(March3Evening, March5Morning)), (QList<int>{3, 4, 5}));
    EXPECT_EQ(Numbers(Dates(March5Morning, March3Evening)), (QList<int>{3, 4, 5}));
    // A From time later in the day than the To time still keeps that one day.
    EXPECT_EQ(Numbers(Dates(*EncodeDateTime(2010, 3, 6, 23, 59), *EncodeDateTime(2010, 3, 6))),
              QList<int>{6});
    EXPECT_EQ(Numbers(Dates(*EncodeDateTime(2010, 4, 1), *EncodeDateTime(2010, 4, 30))), QList<int>{});
    // Reading-number bounds are also put in order, and a one-number range keeps that reading.
    EXPECT_EQ(Numbers(Numbered(5, 2)), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(Numbers(Numbered(2, 5)), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(Numbers(Numbered(8, 8)), QList<int>{8});

    // Outside the range nothing is written but the header.
    TExportChoices Empty = Dates(*EncodeDateTime(2011, 1, 1), *EncodeDateTime(2011, 2, 1));
    EXPECT_EQ(ExportLines(Readings, Empty, Pound, English), QStringList{ExportHeader(Empty)});
    Empty.HeaderRow = false;
    // Without the header row an empty range writes no lines, and no lines make no file bytes.
    EXPECT_TRUE(ExportLines(Readings, Empty, Pound, English).isEmpty());
    EXPECT_TRUE(ExportFileBytes({}).isEmpty());
    // Reading numbers are positions in the whole list, also inside a range.
    EXPECT_EQ(ExportLines(Readings, Numbered(7, 8), Pound, English),
              (QStringList{ExportHeader(TExportChoices()), u"7,7/3/2010,700"_qs, u"8,8/3/2010,800"_qs}));
}

TEST(ExportLines, ReadingsFollowTheHistoryOrder) {
    // The later reading is added first, so only Sort can put the earlier one in front.
    TTolvikDayRecord Later = Reading(2010, 3, 2, 200);
    TTolvikDayRecord Earlier = Reading(2010, 3, 1, 100);
    TDayCollection Days;
    Days.AddIfAbsent(DayCountText(Later.ReadingDate), &Later, QString());
    Days.AddIfAbsent(DayCountText(Earlier.ReadingDate), &Earlier, QString());
    Days.Sort();
    const QList<TTolvikDayRecord> Readings = ExportReadings(Days);
    ASSERT_EQ(Readings.size(), 2);
    EXPECT_EQ(Readings[0].Litres, 100);
    EXPECT_EQ(Readings[1].Litres, 200);
    EXPECT_TRUE(ExportReadings(TDayCollection()).isEmpty());
}

TEST(ExportFile, Windows1252WithCrLfAfterEveryLine) {
    const QByteArray Bytes = ExportFileBytes({Pound + u"1"_qs, Euro + u"2"_qs, u"$3"_qs});
    // In Windows-1252 the pound sign is byte A3 and the euro sign byte 80, and every line, the
    // last too, ends in CR LF. The literal is split after each escape because a following hex
    // digit such as '1' would otherwise become part of the escape.
    EXPECT_EQ(Bytes, QByteArray("\xA3"
                                "1\r\n\x80"
                                "2\r\n$3\r\n"));

    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("export.csv"));
    QString Error;
    ASSERT_TRUE(WriteExportFile(Path, {u"a,b"_qs, Pound + u"1"_qs}, &Error)) << Error.toStdString();
    EXPECT_EQ(FileBytes(Path), QByteArray("a,b\r\n\xA3"
                                          "1\r\n"));
    // Replaces an existing file as a whole.
    ASSERT_TRUE(WriteExportFile(Path, {u"x"_qs}));
    EXPECT_EQ(FileBytes(Path), QByteArray("x\r\n"));
}

TEST(ExportFile, AFailedWriteLeavesTheOldFileAndNoHalfFile) {
    // Small files stay in a buffer until the end, large ones are written as they come;
    // the disk "fills up" at once or part way.
    const struct {
        int Lines;
        rlim_t Limit;
    } Cases[] = {{1, 0}, {1, 10}, {3000, 0}, {3000, 100}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Lines << " lines, limit " << C.Limit);
        QTemporaryDir Dir;
        const QString Path = Dir.filePath(QStringLiteral("export.csv"));
        const QByteArray Old("old contents\r\n");
        ASSERT_TRUE(WriteBytes(Path, Old));
        QStringList Lines;
        for (int I = 0; I < C.Lines; ++I)
            Lines << QStringLiteral("%1,1/1/2010,1000").arg(I);
        QString Error;
        bool Written = true;
        {
            TFileSizeLimit Limit(C.Limit);
            Written = WriteExportFile(Path, Lines, &Error);
        }
        EXPECT_FALSE(Written);
        EXPECT_TRUE(Error.startsWith(u"Cannot write file \""_qs + Path + u"\". "_qs)) << Error.toStdString();
        EXPECT_EQ(FileBytes(Path), Old);
        // Listing hidden files too shows that no temporary or partial file is left beside the old
        // one.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"export.csv"_qs});
    }

    // A folder that does not exist: no file appears.
    QTemporaryDir Dir;
    QString Error;
    const QString Missing = Dir.filePath(QStringLiteral("no/such/folder/export.csv"));
    EXPECT_FALSE(WriteExportFile(Missing, {u"a"_qs}, &Error));
    EXPECT_FALSE(Error.isEmpty());
    EXPECT_FALSE(QFile::exists(Missing));
}
