/*
 * Unit tests for the program's text and path helpers: day-count date times and their formatting,
 * half-even rounding, general number text, strict integer parsing, the Windows-1252 code page, the
 * application folder, the first command-line argument, native path text and the message box sink.
 * Most tests run tables of cases and stream the input after each failed expectation, so a failure
 * names its case.
 */
#include "app/TAnsiText.h"
#include "app/TCommandLineMode.h"
#include "app/TDateTimeText.h"
#include "app/TFilePlaces.h"
#include "app/TMessageBox.h"
#include "app/TNativePath.h"
#include "app/TNumberText.h"
#include "support/TTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Day 0 is the epoch day. Whole days count from it and the time of day is the fraction, so 18:00
// adds 18/24 = 0.75.
TEST(DateTimeTest, DayCountsSinceEndOf1899) {
    EXPECT_EQ(DateTimeFromQDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_EQ(DateTimeFromQDateTime(QDateTime(QDate(2010, 1, 5), QTime(0, 0))), 40183.0);
    EXPECT_DOUBLE_EQ(DateTimeFromQDateTime(QDateTime(QDate(2010, 1, 5), QTime(18, 0))), 40183.75);
    EXPECT_EQ(QDateTimeFromDateTime(40183.75), QDateTime(QDate(2010, 1, 5), QTime(18, 0), Qt::UTC));
    // 0.000000001 day is under 0.1 ms, so the value rounds up to the next midnight instead of
    // showing as a moment before it.
    EXPECT_EQ(QDateTimeFromDateTime(40183.999999999), QDateTime(QDate(2010, 1, 6), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(DateFromDateTime(40183.75), QDate(2010, 1, 5));
    EXPECT_EQ(DateTimeFromCalendar(QDate(2010, 1, 5), QTime(18, 0)), 40183.75);
    EXPECT_FALSE(QDateTimeFromDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
    // 14:30 is 14.5 hours, so the fraction is 14.5/24 of a day.
    EXPECT_EQ(EncodeDateTime(2010, 1, 5, 14, 30).value(), 40183.0 + 14.5 / 24);
    EXPECT_FALSE(EncodeDateTime(2010, 13, 5).has_value());
    // Out-of-range parts give no value: month 13, 29 February in a year that is not a leap year,
    // and hour 24.
    EXPECT_FALSE(EncodeDateTime(2010, 2, 29).has_value());
    EXPECT_FALSE(EncodeDateTime(2010, 1, 5, 24, 0).has_value());
}

TEST(DateTimeTest, FormatsTheProgramsPatterns) {
    const QDateTime T(QDate(2010, 1, 5), QTime(15, 7, 9));
    const QDateTime Midnight(QDate(2010, 3, 1), QTime(0, 5));
    // In these patterns nn is minutes and mm the month. AM/PM or am/pm switches to a 12-hour clock
    // in that letter case, with 00:05 shown as 12:05. Text in single or double quotes is copied as
    // it stands.
    const struct {
        const char* Pattern;
        QDateTime Value;
        const char* Expected;
    } Cases[] = {
        {"dddd h:nn", T, "Tuesday 15:07"},
        {"yyyymmddhhnn", T, "201001051507"},
        {"d mmm", T, "5 Jan"},
        {"d mmmm yyyy", T, "5 January 2010"},
        {"d/m/yyyy", T, "5/1/2010"},
        {"dd/mm/yy", T, "05/01/10"},
        {"hh:nn AM/PM", T, "03:07 PM"},
        {"hh:nn am/pm", Midnight, "12:05 am"},
        {"h:nn:ss", T, "15:07:09"},
        {"ddd 'd' \"mm\"", T, "Tue d mm"},
        {"dddd, d", Midnight, "Monday, 1"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FormatDateTime(QString::fromLatin1(C.Pattern), C.Value), QString::fromLatin1(C.Expected))
            << C.Pattern;
    // The locale argument supplies the day and month names.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dddd d mmmm"), T, QLocale(QLocale::German)),
              QStringLiteral("Dienstag 5 Januar"));
    // The double overload reads a day count, so 40183.75 is 18:00 on that day.
    EXPECT_EQ(FormatDateTime(QStringLiteral("d/m/yyyy h:nn"), 40183.75), QStringLiteral("5/1/2010 18:00"));
}

// Exact halves go to the even neighbour, so 2.5 gives 2 and 40183.5 gives 40184. Anything off the
// half, such as 2.4999 or 2.5001, goes to the nearer whole number.
TEST(NumberTextTest, RoundsHalvesToEven) {
    const std::pair<double, double> Cases[] = {{0.5, 0},         {1.5, 2},        {2.5, 2},    {-0.5, 0},
                                               {-1.5, -2},       {2.4999, 2},     {2.5001, 3}, {-2.6, -3},
                                               {40183.5, 40184}, {40184.5, 40184}};
    for (const auto& [Value, Expected] : Cases)
        EXPECT_EQ(RoundHalfEven(Value), Expected) << Value;
}

TEST(NumberTextTest, WritesTheGeneralForm) {
    const QLocale Uk(QLocale::English, QLocale::UnitedKingdom);
    const QLocale German(QLocale::German, QLocale::Germany);
    // At most 15 significant digits are written, which is why 0.1 + 0.2 reads 0.3 and the
    // repeating 766.66... stops at 766.666666666667. Negative zero loses its sign, very small or
    // large values switch to an E exponent, and the locale decides the decimal separator.
    EXPECT_EQ(GeneralFloatText(2.45, Uk), QStringLiteral("2.45"));
    EXPECT_EQ(GeneralFloatText(1000, Uk), QStringLiteral("1000"));
    EXPECT_EQ(GeneralFloatText(1234567.5, Uk), QStringLiteral("1234567.5"));
    EXPECT_EQ(GeneralFloatText(0.1 + 0.2, Uk), QStringLiteral("0.3"));
    EXPECT_EQ(GeneralFloatText(766.666666666666667, Uk), QStringLiteral("766.666666666667"));
    EXPECT_EQ(GeneralFloatText(-34.4, Uk), QStringLiteral("-34.4"));
    EXPECT_EQ(GeneralFloatText(-0.0, Uk), QStringLiteral("0"));
    EXPECT_EQ(GeneralFloatText(0.00001, Uk), QStringLiteral("1E-5"));
    EXPECT_EQ(GeneralFloatText(1e20, Uk), QStringLiteral("1E20"));
    EXPECT_EQ(GeneralFloatText(34.4, German), QStringLiteral("34,4"));
}

// Surrounding spaces, one sign and leading zeros are allowed. Anything else in the text, such as a
// hex prefix, a fraction or a value outside int, gives no value; 2147483648 is one past the int
// maximum.
TEST(NumberTextTest, ConvertsOnlyPlainDecimalIntegers) {
    // The int minimum is written as -2147483647 - 1 because 2147483648 alone does not fit in int,
    // so negating it would not give an int.
    const std::pair<const char*, std::optional<int>> Cases[] = {{"57", 57},
                                                                {" 57 ", 57},
                                                                {"-1", -1},
                                                                {"+3", 3},
                                                                {"0", 0},
                                                                {"007", 7},
                                                                {"2147483647", 2147483647},
                                                                {"-2147483648", -2147483647 - 1},
                                                                {"", std::nullopt},
                                                                {"  ", std::nullopt},
                                                                {"-", std::nullopt},
                                                                {"5 7", std::nullopt},
                                                                {"$FF", std::nullopt},
                                                                {"0x10", std::nullopt},
                                                                {"1.5", std::nullopt},
                                                                {"12a", std::nullopt},
                                                                {"2147483648", std::nullopt},
                                                                {"99999999999999999999", std::nullopt},
                                                                {"--1", std::nullopt}};
    for (const auto& [Text, Expected] : Cases)
        EXPECT_EQ(StrToIntStrict(QString::fromLatin1(Text)), Expected) << Text;
    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 9), 9);
}

TEST(AnsiTextTest, UsesWindows1252BothWays) {
    // The expected text spells out each byte's character, and converting back must give the same
    // five bytes. A character with no byte in the code page, as Ω below, becomes a question mark.
    const QByteArray Bytes("\xA3\x80\x41\x9C\x81", 5);
    const QString Text = AnsiToString(Bytes);
    EXPECT_EQ(Text, QString::fromUtf8("£€Aœ") + QChar(0x81));
    EXPECT_EQ(StringToAnsi(Text), Bytes);
    EXPECT_EQ(StringToAnsi(QString::fromUtf8("€ Ω")), QByteArray("\x80 ?"));
}

TEST(ApplicationFolderTest, EndsInASeparatorAndHoldsData) {
    // A folder set with or without a trailing separator ends in exactly one, and DataFolder adds
    // data/ below it.
    SetApplicationFolder(QStringLiteral("/opt/tolvik"));
    EXPECT_EQ(ApplicationFolder(), QStringLiteral("/opt/tolvik/"));
    EXPECT_EQ(DataFolder(), QStringLiteral("/opt/tolvik/data/"));
    SetApplicationFolder(QStringLiteral("/opt/tolvik/"));
    EXPECT_EQ(ApplicationFolder(), QStringLiteral("/opt/tolvik/"));
    EXPECT_EQ(WithTrailingSeparator(QString()), QString());
    // Reset to empty so later tests do not see this folder.
    SetApplicationFolder(QString());
}

// Only argv[1] decides the flags, trimmed and case-insensitive. So custom as a second argument, or
// debug after -style, sets nothing, while " CUSTOM " and /debug do, and even an empty first
// argument counts as one.
TEST(CommandLineTest, TheFirstArgumentIsTheOneTheProgramWasGiven) {
    struct TCase {
        std::vector<const char*> Argv;
        bool HasArgument, Debug, Custom;
    };
    const TCase Cases[] = {
        {{"tolvik"}, false, false, false},
        {{"tolvik", "-reverse", "custom"}, true, false, false},
        {{"tolvik", "-style", "debug"}, true, false, false},
        {{"tolvik", " CUSTOM ", "-reverse"}, true, false, true},
        {{"tolvik", "/debug"}, true, true, false},
        {{"tolvik", ""}, true, false, false},
    };
    for (const TCase& C : Cases) {
        const TCommandLineMode Mode = CommandLineModeFromRaw(int(C.Argv.size()), C.Argv.data());
        const std::string Line = C.Argv.size() > 1 ? C.Argv[1] : "(none)";
        EXPECT_EQ(Mode.HasArgument, C.HasArgument) << Line;
        EXPECT_EQ(Mode.Debug, C.Debug) << Line;
        EXPECT_EQ(Mode.Custom, C.Custom) << Line;
    }
}

// Windows style turns every forward slash into a backslash, mixed and network paths included; the
// other style returns the text unchanged.
TEST(NativePathTest, WindowsStyleUsesBackslashesEverywhereElseNothingChanges) {
    const struct {
        const char* Path;
        const char* Windows;
    } Cases[] = {
        {"C:/Program Files/Tolvik Zelmo/", "C:\\Program Files\\Tolvik Zelmo\\"},
        {"C:/Tolvik/data/b201001051430.dat", "C:\\Tolvik\\data\\b201001051430.dat"},
        {"C:\\Tolvik/data\\x.dat", "C:\\Tolvik\\data\\x.dat"},
        {"//server/share/tolvik/", "\\\\server\\share\\tolvik\\"},
        {"b201001051430.dat", "b201001051430.dat"},
        {"", ""},
    };
    for (const auto& C : Cases) {
        EXPECT_EQ(NativePathText(QString::fromUtf8(C.Path), true), QString::fromUtf8(C.Windows)) << C.Path;
        EXPECT_EQ(NativePathText(QString::fromUtf8(C.Path), false), QString::fromUtf8(C.Path)) << C.Path;
    }
    // Without the style argument, this Unix path keeps its backslash.
    EXPECT_EQ(NativePathText(QStringLiteral("/opt/tolvik/a\\b")), QStringLiteral("/opt/tolvik/a\\b"));
    // Web and mail addresses stay as written; only a file path target is converted.
    EXPECT_EQ(NativeTargetText(QStringLiteral("https://example.com/a/b"), true),
              QStringLiteral("https://example.com/a/b"));
    EXPECT_EQ(NativeTargetText(QStringLiteral("mailto:support@example.com"), true),
              QStringLiteral("mailto:support@example.com"));
    EXPECT_EQ(NativeTargetText(QStringLiteral("C:/Tolvik/newsv1.htm"), true),
              QStringLiteral("C:\\Tolvik\\newsv1.htm"));
}

TEST(NativePathTest, TheApplicationFolderEndsInTheSystemsSeparator) {
    // A separator is added unless the text already ends in one, as C:/ does; empty text stays
    // empty.
    EXPECT_EQ(NativeFolderText(QStringLiteral("C:/Program Files/Tolvik Zelmo"), true),
              QStringLiteral("C:\\Program Files\\Tolvik Zelmo\\"));
    EXPECT_EQ(NativeFolderText(QStringLiteral("C:/"), true), QStringLiteral("C:\\"));
    EXPECT_EQ(NativeFolderText(QStringLiteral("/opt/tolvik"), false), QStringLiteral("/opt/tolvik/"));
    EXPECT_EQ(NativeFolderText(QString(), true), QString());
    EXPECT_EQ(WithTrailingSeparator(QStringLiteral("C:\\Tolvik\\data"), true),
              QStringLiteral("C:\\Tolvik\\data\\"));
}

TEST(MessageBoxTest, GoesThroughTheInstalledSink) {
    // The queued No answers the yes/no confirmation, and the error box returns Ok. Both calls are
    // recorded, the error box given no title is titled Error, and the carriage return reaches the
    // sink unchanged.
    TRecordingMessageSink Sink;
    Sink.Answers.push_back(TMessageAnswer::No);
    EXPECT_EQ(ShowMessageBox(TMessageKind::Confirmation, QStringLiteral("Sure?"), QString(),
                             TMessageButtons::YesNo),
              TMessageAnswer::No);
    EXPECT_EQ(ShowMessageBox(TMessageKind::Error, QStringLiteral("a\rb")), TMessageAnswer::Ok);
    ASSERT_EQ(Sink.Messages.size(), 2);
    EXPECT_EQ(Sink.Messages[1].Title, QStringLiteral("Error"));
    EXPECT_EQ(Sink.Messages[1].Text, QStringLiteral("a\rb"));
}

} // namespace
