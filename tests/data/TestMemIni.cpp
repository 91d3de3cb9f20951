/*
 * Tests how LinesToMemIni, ReadIniFile and WriteIniFile turn lines into sections and keys, how
 * names match, how integers fall back to defaults and how files are written. Each odd line in the
 * first test checks one parsing rule.
 */
#include "data/TMemIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList L(std::initializer_list<const char*> Lines) {
    QStringList Result;
    for (const char* Line : Lines)
        Result.append(QString::fromLatin1(Line));
    return Result;
}

TEST(MemIniTest, AppliesTheLineRules) {
    const TMemIni Ini =
        LinesToMemIni(L({"orphan=1", "  [ General ]  ", "Website=x=y", " key = v ", "website=z", "=nokey",
                         "no equals", "[broken", ";comment=kept", "\t\x01", "[Other]", "Website=o"}));
    // Keys before any section land in the unnamed section; section names parsed from lines are
    // trimmed and lowercased, and [broken starts none, so ;comment stays in general.
    EXPECT_EQ(Ini.Sections(), L({"", "general", "other"}));
    EXPECT_EQ(Ini.ReadString(QString(), QStringLiteral("orphan")), QStringLiteral("1"));
    // Names match without regard to case; the later website=z replaces x=y, which was split at the
    // first equals sign.
    EXPECT_EQ(Ini.ReadString(QStringLiteral("GENERAL"), QStringLiteral("WEBSITE")), QStringLiteral("z"));
    // Lines are trimmed only at their ends: the blanks beside the equals sign stay in key and
    // value.
    EXPECT_EQ(Ini.ReadString(QStringLiteral("general"), QStringLiteral("key ")), QStringLiteral(" v"));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("general"), QStringLiteral(";comment")), QStringLiteral("kept"));
    // Keys keep the spelling and place of their first appearance; =nokey, no equals and the
    // control line add none.
    EXPECT_EQ(Ini.Keys(QStringLiteral("general")), L({"Website", "key ", ";comment"}));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("other"), QStringLiteral("website")), QStringLiteral("o"));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("general"), QStringLiteral("missing"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(MemIniTest, ReadsIntegersWithDefaults) {
    const TMemIni Ini = LinesToMemIni(L({"[General]", "Baud=3", "Parity=x", "Stop= 2 "}));
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Baud"), 0), 3);
    // A value that is not a number gives the default; blanks around a number are allowed.
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Parity"), 2), 2);
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Stop"), 0), 2);
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Databits"), 7), 7);
}

TEST(MemIniTest, PlainFilesKeepSectionNamesAndKeyOrder) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("config.ini"));
    // A missing file reads as an empty one.
    EXPECT_TRUE(ReadIniFile(Path).Sections().isEmpty());
    TMemIni Ini;
    for (const char* Key : {"Port", "Baud", "Databits", "Parity", "StopBits"})
        Ini.WriteString(QStringLiteral("General"), QString::fromLatin1(Key), QStringLiteral("0"));
    // A differently cased write replaces the value but keeps the first spelling of section and
    // key.
    Ini.WriteString(QStringLiteral("general"), QStringLiteral("port"), QStringLiteral("COM4"));
    ASSERT_TRUE(WriteIniFile(Ini, Path));
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    // Written with CRLF endings, keys in the order first written.
    EXPECT_EQ(F.readAll(),
              QByteArray("[General]\r\nPort=COM4\r\nBaud=0\r\nDatabits=0\r\nParity=0\r\nStopBits=0\r\n"));
    EXPECT_EQ(ReadIniFile(Path).Sections(), L({"General"}));
    // Writing into a missing folder fails rather than creating it.
    EXPECT_FALSE(WriteIniFile(Ini, Dir.filePath(QStringLiteral("missing/config.ini"))));
}

TEST(MemIniTest, HandEditedFilesIgnoreBlanksAroundKeysAndValues) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("config.ini"));
    QFile F(Path);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("[ General ]\r\nPort = COM4\r\n Baud = 1 \r\n\tParity\t=\t2\r\n  = 9\r\nStopBits=\r\n");
    F.close();
    // Read from a file, blanks around keys and values are dropped, unlike LinesToMemIni; a line
    // whose key is blank is skipped.
    const TMemIni Ini = ReadIniFile(Path);
    EXPECT_EQ(Ini.ReadString(QStringLiteral("General"), QStringLiteral("Port")), QStringLiteral("COM4"));
    EXPECT_EQ(Ini.ReadString(QStringLiteral("General"), QStringLiteral("Baud")), QStringLiteral("1"));
    EXPECT_EQ(Ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Parity"), 0), 2);
    EXPECT_EQ(Ini.Keys(QStringLiteral("General")), L({"Port", "Baud", "Parity", "StopBits"}));
    // An empty value is a value: the default is not used.
    EXPECT_EQ(Ini.ReadString(QStringLiteral("General"), QStringLiteral("StopBits"), QStringLiteral("d")),
              QString());
}

} // namespace
