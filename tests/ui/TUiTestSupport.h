/*
 * Helpers for the main window's UI tests. Hover sends an enter and then a leave event to an image
 * button. TFakeDownload counts download requests and lets a test emit progress and end signals.
 * DemoByteValues builds the value list of one stored download. TMainFormTest points the program at
 * a scratch folder, and its Start builds a new form over a new history and new shown values.
 */
#pragma once

#include "app/TFilePlaces.h"
#include "data/TCompressedLines.h"
#include "data/TDayCollection.h"
#include "data/TDownloadHistory.h"
#include "data/TSettingsSummary.h"
#include "device/TMonitorState.h"
#include "support/TFakeNewsView.h"
#include "support/TTestSupport.h"
#include "ui/TMainForm.h"
#include "ui/pages/TDownloadLink.h"
#include "ui/widgets/TImageButton.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// The pointer passes over an image button: in, then out again.
inline void Hover(TImageButton& Button) {
    // The same point is used as the local, scene and global position. Only the order matters:
    // enter, then leave, so the button passes through its hover state and back.
    QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&Button, &Enter);
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(&Button, &Leave);
}

// Stands in for the data module: records the Download button's requests.
class TFakeDownload : public TDownloadLink {
    Q_OBJECT
public:
    void StartDownload() override { ++Starts; }
    // The second argument is always 5, so Block is the position within a fixed count of 5.
    void SendProgress(int Block) { emit Progress(Block, 5); }
    void SendEnded(bool Saved) { emit Ended(Saved); }
    // Counts the StartDownload calls. The override does nothing else, so no real transfer begins.
    int Starts = 0;
};

// The bytes of one stored download: the settings block and a few daily readings.
struct TDemoSettings {
    int TankType = 0;
    int Height = 120, Width = 0, Length = 100, Volume = 1000;
    int Currency = 1, Units = 0, Liquid = 0, Buzzer = 1, Setup = 1;
    int FuelPrice = 55;
};

// The result has 5000 entries. Indices 0 to 49 hold numbers, "0" where the map has no entry.
// Readings sit in triples from index 650 on, and every other entry stays an empty string. Two-byte
// fields are split high then low: Volume 1000 gives index 12 "3" and index 13 "232", and Height
// 120 gives "0" and "120".
inline QStringList DemoByteValues(const TDemoSettings& S, int Readings = 3) {
    QStringList Bytes(5000);
    std::map<int, int> Values = {{5, S.TankType},
                                 {6, S.Height >> 8},
                                 {7, S.Height & 255},
                                 {8, S.Width >> 8},
                                 {9, S.Width & 255},
                                 {10, S.Length >> 8},
                                 {11, S.Length & 255},
                                 {12, (S.Volume >> 8) & 255},
                                 {13, S.Volume & 255},
                                 {14, S.Currency},
                                 {15, S.Units},
                                 {16, S.Liquid},
                                 {17, S.Buzzer},
                                 {18, S.Setup},
                                 {19, 0},
                                 {20, 0},
                                 {21, 0},
                                 {22, S.FuelPrice >> 8},
                                 {23, S.FuelPrice & 255}};
    for (int I = 0; I < 50; ++I)
        Bytes[I] = QString::number(Values.count(I) ? Values[I] : 0);
    // Day 0 fills indices 650 to 652 with "100", "0", "200". Day 1 fills 653 to 655, and its third
    // value is "210".
    for (int Day = 0; Day < Readings; ++Day) {
        Bytes[650 + 3 * Day] = QStringLiteral("100");
        Bytes[651 + 3 * Day] = QStringLiteral("0");
        Bytes[652 + 3 * Day] = QString::number(200 + Day * 10);
    }
    return Bytes;
}

// A window over a scratch program folder, with clean logs, a fixed clock (a Monday at
// 9:05) and every message box recorded. Each start is a fresh run: a new history and
// new shown values, as main() makes them.
class TMainFormTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the scratch folder already exists when the body
    // points the application folder at it. The monitor is marked as not found with no port, so no
    // test starts with a device.
    TMainFormTest() : Clock(QDateTime(QDate(2010, 1, 11), QTime(9, 5))) {
        SetApplicationFolder(Folder.path());
        SetMonitorFound(false);
        SetMonitorPort(QString());
    }
    // The window goes first, while the folder, logs, message sink, clock and fake download it was
    // given still exist. The global folder and monitor state are then cleared for the next test.
    ~TMainFormTest() override {
        Window.reset();
        SetApplicationFolder(QString());
        SetMonitorFound(false);
        SetMonitorPort(QString());
    }
    // ASSERT_TRUE in a helper returns only from the helper, so the calling test carries on after a
    // failed save.
    void StoreDownload(const QString& Name, const TDemoSettings& Settings) {
        QDir().mkpath(DataFolder());
        ASSERT_TRUE(SaveCompressedLines(DemoByteValues(Settings), DataFolder() + Name));
    }
    // The old form is destroyed before the history it was handed is replaced. Each call then
    // mimics a fresh program run, with FormCreate given the parsed arguments (none by default).
    TMainForm& Start(const QStringList& Arguments = {}) {
        Window.reset();
        History = std::make_unique<TDownloadHistory>();
        Shown = TShownValues();
        Window = std::make_unique<TMainForm>(Download, *History, Shown, MonitorState(),
                                             std::make_unique<TFakeNewsView>());
        Window->FormCreate(EvaluateCommandLine(Arguments));
        return *Window;
    }
    // Start must have been called first. The result is null when no child of type T has that
    // object name.
    template <typename T> T* Find(const char* Name) const {
        return Window->findChild<T*>(QString::fromLatin1(Name));
    }

    QTemporaryDir Folder;
    TCleanLogs Logs;
    TRecordingMessageSink Messages;
    TFixedClock Clock;
    // Declared before Window, so the form never outlives the download link it was given.
    TFakeDownload Download;
    std::unique_ptr<TDownloadHistory> History;
    TShownValues Shown;
    std::unique_ptr<TMainForm> Window;
};
