/*
 * Tests TImageButton's state changes. Enter and leave events are delivered directly, and QTest
 * supplies the presses and releases. The tests check the state each event leaves, whether Clicked
 * is emitted, and which picture stays shown when a state has none of its own.
 */
#include "ui/widgets/TImageButton.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
void Enter(QWidget& Widget) {
    // The event is delivered at once through sendEvent, so the state can be checked on the very
    // next line.
    QEnterEvent Event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&Widget, &Event);
}
void Leave(QWidget& Widget) {
    QEvent Event(QEvent::Leave);
    QCoreApplication::sendEvent(&Widget, &Event);
}
} // namespace

TEST(ImageButton, FollowsThePointerAndResetsBeforeTellingOfTheLeave) {
    TImageButton Button;
    Button.resize(80, 98);
    // Every state gets the same picture, so each state change is also a change of shown state.
    for (const TImageState State : {stDefault, stEntered, stClicked1, stDown})
        Button.SetPicture(State, QStringLiteral(":/images/imgNewsDefault.svg"));
    QSignalSpy Clicks(&Button, &TImageButton::Clicked);
    // The stDown start value shows whether the slot ran, and proves the reset to stDefault came
    // before MouseLeave was emitted.
    TImageState StateAtLeave = stDown;
    QObject::connect(&Button, &TImageButton::MouseLeave, [&] { StateAtLeave = Button.State(); });

    Enter(Button);
    EXPECT_EQ(Button.State(), stEntered);
    QTest::mousePress(&Button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Button.State(), stClicked1);
    QTest::mouseRelease(&Button, Qt::LeftButton, {}, QPoint(10, 10));
    // A press and release inside the button give exactly one Clicked.
    EXPECT_EQ(Clicks.count(), 1);
    Leave(Button);
    EXPECT_EQ(StateAtLeave, stDefault);
}

TEST(ImageButton, AStateWithoutPictureKeepsTheShownPicture) {
    TImageButton Button;
    Button.SetPicture(stDefault, QStringLiteral(":/images/imgChartDefault.svg"));
    // stClicked1 has no picture, so after the press the state moves on but the stDown picture
    // stays shown.
    Button.SetPicture(stDown, QStringLiteral(":/images/imgChartDown.svg"));
    Button.SetState(stDown);
    QTest::mousePress(&Button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(Button.State(), stClicked1);
    EXPECT_EQ(Button.ShownState(), stDown);
}

TEST(ImageButton, AReleaseOutsideIsNoClick) {
    TImageButton Button;
    Button.resize(40, 40);
    QSignalSpy Clicks(&Button, &TImageButton::Clicked);
    QTest::mousePress(&Button, Qt::LeftButton, {}, QPoint(5, 5));
    // The release at (60, 60) falls outside the 40 by 40 button, so no Clicked is emitted and the
    // state returns to stDefault.
    QTest::mouseRelease(&Button, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(Clicks.count(), 0);
    EXPECT_EQ(Button.State(), stDefault);
}
