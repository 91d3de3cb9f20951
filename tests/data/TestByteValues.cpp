#include "data/TByteValues.h"
#include "data/TCompressedLines.h"

#include <gtest/gtest.h>

// Parsed straight from a file's text, the values are the file's lines, whatever they hold.
TEST(ByteValues, FromTextMatchesTheLinesOfTheText) {
    const QByteArray Texts[] = {
        "",
        "1\r\n2\r\n\r\n",
        "0\r\n255\r\n256\r\n057\r\n 5\r\n+5\r\n-1\r\nabc\r\n1x\r\n\xE9\r\n",
        "7\n8\r9\r\n\n10",        // every kind of line break, and a last line without one
        "\r\n\r\n42\r\n\r\n\r\n", // unknown addresses before and after
        "\r",
        "\n\r\n\r\r\n5\r",                     // lone breaks between and after runs of empty lines
        "1234\r\n0255\r\n00\r\n12a\r\n7 \r\n", // too long, leading zeros, digits then text
        QByteArray("1\0"
                   "2\r\n\0\r\n3",
                   9), // a NUL inside a line
    };
    for (const QByteArray& Text : Texts) {
        const TByteValues Values = TByteValues::FromText(Text);
        const QStringList Lines = TextToLines(Text);
        EXPECT_EQ(Values.ToLines(), Lines) << Text.toStdString();
        EXPECT_TRUE(Values == Lines) << Text.toStdString();
        EXPECT_EQ(Values.ToText(), LinesToText(Lines)) << Text.toStdString();
    }
}

TEST(ByteValues, PlainBytesAreReadAsNumbersAndOtherTextsKeptAsWritten) {
    TByteValues Values(QStringList{u"12"_qs, QString(), u"300"_qs, u"012"_qs, u"x"_qs});
    EXPECT_EQ(Values.size(), 5);
    EXPECT_EQ(Values.PlainByte(0), 12);
    EXPECT_EQ(Values.PlainByte(1), std::nullopt);
    EXPECT_TRUE(Values.IsEmptyAt(1));
    EXPECT_EQ(Values.PlainByte(2), std::nullopt);
    EXPECT_EQ(Values.Text(2), u"300"_qs);
    EXPECT_EQ(Values.Text(3), u"012"_qs);
    EXPECT_EQ(Values.Text(4), u"x"_qs);
    EXPECT_TRUE(Values.IsEmptyAt(99)); // beyond the end reads as unknown

    Values[4] = u"7"_qs;
    Values[1] = u"abc"_qs;
    Values[0] = QString();
    Values[7] = u"1"_qs; // grows with unknown entries between
    EXPECT_EQ(Values.ToLines(), (QStringList{QString(), u"abc"_qs, u"300"_qs, u"012"_qs, u"7"_qs, QString(),
                                             QString(), u"1"_qs}));
    Values.append(QString());
    EXPECT_EQ(Values.size(), 9);
    EXPECT_FALSE(Values == TByteValues(QStringList{u"1"_qs}));
}
