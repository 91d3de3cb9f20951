/*
 * Tests start-up behaviour: how the command line picks a mode, how errors escaping a guarded call
 * become a single error box, and how message text is prepared for a box.
 */
#include "app/ETolvikError.h"
#include "app/TCommandLineMode.h"
#include "app/TUnhandledError.h"
#include "support/TTestSupport.h"
#include "ui/TGuiMessageSink.h"

#include <gtest/gtest.h>

TEST(CommandLine, OnlyTheFirstArgumentTrimmedAndCaseBlindChoosesTheMode) {
    struct TCase {
        QStringList Arguments;
        bool HasArgument, Debug, Custom;
    };
    // Only the first argument is read. It is trimmed and compared without regard to case, and a
    // leading slash is allowed but a dash is not. An empty first argument still counts as an
    // argument but sets no mode.
    const TCase Cases[] = {
        {{}, false, false, false},
        {{QStringLiteral("debug")}, true, true, false},
        {{QStringLiteral("  DEBUG ")}, true, true, false},
        {{QStringLiteral("/Debug")}, true, true, false},
        {{QStringLiteral("custom")}, true, false, true},
        {{QStringLiteral(" /CUSTOM")}, true, false, true},
        {{QString()}, true, false, false},
        {{QStringLiteral("-debug")}, true, false, false},
        {{QStringLiteral("other"), QStringLiteral("debug")}, true, false, false},
        {{QStringLiteral("debug custom")}, true, false, false},
    };
    for (const TCase& Case : Cases) {
        const TCommandLineMode Mode = EvaluateCommandLine(Case.Arguments);
        EXPECT_EQ(Mode.HasArgument, Case.HasArgument) << Case.Arguments.join(u'|').toStdString();
        EXPECT_EQ(Mode.Debug, Case.Debug) << Case.Arguments.join(u'|').toStdString();
        EXPECT_EQ(Mode.Custom, Case.Custom) << Case.Arguments.join(u'|').toStdString();
    }
}

// RunGuarded returns true when the call finishes, and false after a throw. Each throw produces one
// box titled Error.
TEST(UnhandledErrors, AreShownAndSwallowed) {
    TRecordingMessageSink Messages;
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_FALSE(RunGuarded([] { throw ETolvikError(QStringLiteral("Port COM4 could not be opened")); }));
    EXPECT_FALSE(RunGuarded([] { throw std::out_of_range("index 5000 out of range"); }));
    EXPECT_FALSE(RunGuarded([] { throw 42; }));
    ASSERT_EQ(Messages.Messages.size(), 3);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
    EXPECT_EQ(Messages.Messages[0].Title, QStringLiteral("Error"));
    EXPECT_EQ(Messages.Messages[0].Text, QStringLiteral("Port COM4 could not be opened"));
    EXPECT_EQ(Messages.Messages[1].Text, QStringLiteral("index 5000 out of range"));
    // An exception that is neither an ETolvikError nor a standard exception carries no text, so
    // the box shows a fixed general message.
    EXPECT_EQ(Messages.Messages[2].Text, QStringLiteral("An unexpected error occurred."));
}

TEST(GuiMessageSink, EachCarriageReturnBecomesOneLineBreak) {
    EXPECT_EQ(MessageBoxText(QStringLiteral("There was a problem.\r\rPlease check.")),
              QStringLiteral("There was a problem.\n\nPlease check."));
    // A carriage return followed by a line feed becomes one line break, a lone carriage return
    // becomes one, and an existing line feed stays as it is.
    EXPECT_EQ(MessageBoxText(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a\nb\nc\n"));
    EXPECT_EQ(MessageBoxText(QString()), QString());
}
