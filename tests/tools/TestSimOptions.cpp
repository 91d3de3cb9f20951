/*
 * Checks the simulator's command-line parser: every option filled into TSimOptions, the defaults
 * when none is given, and the error text for each kind of bad usage.
 */
#include "tools/sim/TSimOptions.h"

#include <gtest/gtest.h>

namespace {

// A fault given as N alone applies once, so --drop 4 gives Times 1, while NxK sets both values.
// --baud 0 is accepted as given.
TEST(SimOptions, ReadsEveryOptionOfTheTable) {
    TSimOptions O;
    QString Error;
    ASSERT_TRUE(ParseSimOptions({"--image", "b.dat", "--link", "/tmp/line", "--baud", "0", "--damage", "3x2",
                                 "--drop", "4", "--noise", "5x3", "--hangup", "6", "--silent",
                                 "--data-lengths", "--quiet"},
                                O, Error))
        << Error.toStdString();
    EXPECT_EQ(O.ImageFile, "b.dat");
    EXPECT_EQ(O.LinkPath, "/tmp/line");
    EXPECT_EQ(O.Baud, 0);
    EXPECT_EQ(O.Faults.Damage.At, 3);
    EXPECT_EQ(O.Faults.Damage.Times, 2);
    EXPECT_EQ(O.Faults.Drop.At, 4);
    EXPECT_EQ(O.Faults.Drop.Times, 1);
    EXPECT_EQ(O.Faults.Noise.At, 5);
    EXPECT_EQ(O.Faults.Noise.Times, 3);
    EXPECT_EQ(O.Faults.HangUpAt, 6);
    EXPECT_TRUE(O.Faults.Silent);
    EXPECT_EQ(O.Lengths, TReplyLength::DataOnly);
    EXPECT_TRUE(O.Quiet);
    EXPECT_FALSE(O.Help);
    EXPECT_TRUE(O.DemoFolder.isEmpty());

    TSimOptions Plain;
    // With no arguments the baud is 115200, no fault covers request 1, and length fields count the
    // whole reply.
    ASSERT_TRUE(ParseSimOptions({}, Plain, Error));
    EXPECT_EQ(Plain.Baud, 115200);
    EXPECT_FALSE(Plain.Faults.Damage.Covers(1));
    EXPECT_EQ(Plain.Lengths, TReplyLength::WholeReply);
    TSimOptions Demo;
    ASSERT_TRUE(ParseSimOptions({"--write-demo-downloads", "folder/data"}, Demo, Error));
    EXPECT_EQ(Demo.DemoFolder, "folder/data");
}

// Each bad usage fails, and its Error names the option or the stray argument: a zero count, a zero
// repeat, three parts, a non-numeric baud, a negative hang-up, an option without its value, and an
// unknown option.
TEST(SimOptions, RefusesBadUsage) {
    const struct {
        QStringList Arguments;
        const char* Message;
    } Cases[] = {
        {{"--damage", "0"}, "--damage needs N or NxK"},
        {{"--drop", "2x0"}, "--drop needs N or NxK"},
        {{"--noise", "1x2x3"}, "--noise needs N or NxK"},
        {{"--baud", "fast"}, "--baud needs a number"},
        {{"--hangup", "-1"}, "--hangup"},
        {{"--image"}, "image"},
        {{"--bogus"}, "bogus"},
        {{"stray"}, "unexpected argument: stray"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Arguments.join(u' ').toStdString());
        TSimOptions O;
        QString Error;
        EXPECT_FALSE(ParseSimOptions(C.Arguments, O, Error));
        EXPECT_TRUE(Error.contains(QLatin1String(C.Message))) << Error.toStdString();
    }
}

} // namespace
