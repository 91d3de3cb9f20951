/*
 * Tests the export wizard dialog and the ShowExportWizard entry point, driving each through its
 * named child widgets. The fixture builds a fresh TfrmExport from a list of readings, a currency
 * and two picker times, and opens it. Recording sinks capture the wizard's messages and
 * save-dialog requests. FinishAs queues the path the next save dialog returns, so the wizard
 * writes into a temporary folder whose bytes the tests compare. The Next and Back buttons page
 * through three pages: fields, range, then output options.
 */
#include "app/TShellLauncher.h"
#include "data/TDayCollection.h"
#include "data/TSettingsSummary.h"
#include "support/TExportSupport.h"
#include "support/TTestSupport.h"
#include "ui/dialogs/TShowExportWizard.h"
#include "ui/dialogs/TfrmExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString Pound = QStringLiteral("\u00A3");

// Readings on 1 March 2010 and the days after, litres 100, 200, ...
QList<TTolvikDayRecord> MarchReadings(int Count) {
    QList<TTolvikDayRecord> Readings;
    for (int Day = 1; Day <= Count; ++Day)
        Readings << Reading(2010, 3, Day, 100 * Day, 50, 18.5, 65.3);
    return Readings;
}

class ExportWizardTest : public ::testing::Test {
protected:
    // Each call replaces any wizard left by an earlier call, so one test can open several in turn;
    // the sinks and folder stay the same across calls.
    TfrmExport& Open(QList<TTolvikDayRecord> Readings, const QString& Currency = Pound,
                     TDateTime Start = *EncodeDateTime(2010, 3, 2, 21, 30),
                     TDateTime End = *EncodeDateTime(2010, 3, 4, 8, 0)) {
        Wizard = std::make_unique<TfrmExport>(TExportSource{std::move(Readings), Currency, Start, End});
        Wizard->open();
        return *Wizard;
    }
    // A missing widget is reported as a test failure that names it, but the pointer is still
    // returned, null included.
    template <typename T> T* Find(const char* Name) const {
        T* Widget = Wizard->findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(Widget, nullptr) << Name;
        return Widget;
    }
    // Identifies the page shown by the object name of the stacked widget's current page.
    QString Page() const { return Find<QStackedWidget>("pgExport")->currentWidget()->objectName(); }
    void Next() { Find<QPushButton>("btnNext")->click(); }
    void Back() { Find<QPushButton>("btnBack")->click(); }
    // Two presses of Next from the first page reach the output page; the ASSERT stops the test
    // here if something held it back.
    void ToLastPage() {
        Next();
        Next();
        ASSERT_EQ(Page(), u"TabSheet3"_qs);
    }
    // Finishes on the last page with the save dialog answering Path.
    void FinishAs(const QString& Path) {
        Files.Answers.push_back({Path, 0});
        Next();
    }
    // Every target lies inside the temporary folder, so each test starts with an empty directory.
    QString Target(const char* Name = "export.csv") const {
        return Folder.filePath(QString::fromLatin1(Name));
    }
    QStringList MessageTexts() const {
        QStringList Texts;
        for (const auto& M : Messages.Messages)
            Texts << M.Text;
        return Texts;
    }

    // Members are destroyed in reverse order, so the wizard goes before the sinks that record its
    // messages and dialogs.
    QTemporaryDir Folder;
    TRecordingMessageSink Messages;
    TRecordingFileDialogSink Files;
    std::unique_ptr<TfrmExport> Wizard;
};

} // namespace

TEST_F(ExportWizardTest, OpensWithItsDefaults) {
    const TDateTime Start = *EncodeDateTime(2010, 3, 2, 21, 30);
    const TDateTime End = *EncodeDateTime(2010, 3, 4, 8, 0);
    // Six readings are passed, so the reading-number spin boxes are expected to span 1 to 6.
    TfrmExport& W = Open(MarchReadings(6), Pound, Start, End);
    EXPECT_EQ(W.windowTitle(), u"frmExport"_qs);
    EXPECT_EQ(W.size(), QSize(708, 377));
    EXPECT_EQ(Find<QLabel>("lblTitle")->text(), u"Export Wizard"_qs);
    EXPECT_TRUE(Find<QLabel>("lblTitle")->font().bold());
    EXPECT_TRUE(Find<QLabel>("lblTitle")->font().italic());

    const auto* Pages = Find<QStackedWidget>("pgExport");
    ASSERT_EQ(Pages->count(), 3);
    EXPECT_EQ(Pages->widget(0)->objectName(), u"tabChooseFields"_qs);
    EXPECT_EQ(Pages->widget(1)->objectName(), u"tabRange"_qs);
    EXPECT_EQ(Pages->widget(2)->objectName(), u"TabSheet3"_qs);
    EXPECT_EQ(Page(), u"tabChooseFields"_qs);

    // Each entry gives a check box or radio button, its caption and whether it starts ticked; only
    // the range radios decide which range controls are enabled.
    const struct {
        const char* Name;
        QString Text;
        bool Checked;
    } Boxes[] = {
        {"chkExportReadingNo", u"Reading No."_qs, true},
        {"chkExportDate", u"Estimated Date"_qs, true},
        {"chkExportOilVolume", u"Oil Volume"_qs, true},
        {"chkExportValue", u"Current value of oil"_qs, false},
        {"chkExportTemp", u"Room Temperature"_qs, false},
        {"rbTempC", u"Centigrade"_qs, true},
        {"rbTempF", u"Fahrenheit"_qs, false},
        {"rbRangeAll", u"Export all records"_qs, true},
        {"rbRangeDate", u"Export by estimated date"_qs, false},
        {"rbRangeReading", u"Export by reading no."_qs, false},
        {"rbCommaDelimited", u"Comma delimited (',')"_qs, true},
        {"rbTabDelimited", u"Tab delimited"_qs, false},
        {"rbPipeDelimited", u"Pipe delimited ('|')"_qs, false},
        {"chkIncludeHeaderRow", u"Include Header row"_qs, true},
        {"chkOpenFile", u"Open file after exporting"_qs, false},
    };
    // Every option starts enabled, unlike the range controls checked below, which stay off until
    // their radio is chosen.
    for (const auto& B : Boxes) {
        SCOPED_TRACE(B.Name);
        const auto* Button = Find<QAbstractButton>(B.Name);
        ASSERT_NE(Button, nullptr);
        EXPECT_EQ(Button->text(), B.Text);
        EXPECT_EQ(Button->isChecked(), B.Checked);
        EXPECT_TRUE(Button->isEnabled());
    }
    const struct {
        const char* Name;
        QString Text;
    } Labels[] = {{"Label4", u"Filter dates between :"_qs},
                  {"Label5", u"and"_qs},
                  {"Label6", u"Reading No. : "_qs},
                  {"Label7", u"to"_qs}};
    for (const auto& L : Labels) {
        EXPECT_EQ(Find<QLabel>(L.Name)->text(), L.Text);
        EXPECT_FALSE(Find<QLabel>(L.Name)->isEnabled()) << L.Name;
    }
    // The pickers start disabled because the default range is all records, yet they already hold
    // the times passed to Open.
    EXPECT_FALSE(Find<QDateTimeEdit>("dtStartDate")->isEnabled());
    EXPECT_FALSE(Find<QDateTimeEdit>("dtEndDate")->isEnabled());
    EXPECT_EQ(Find<QDateTimeEdit>("dtStartDate")->dateTime(), QDateTimeFromDateTime(Start));
    EXPECT_EQ(Find<QDateTimeEdit>("dtEndDate")->dateTime(), QDateTimeFromDateTime(End));
    for (const char* Name : {"SpinEdit1", "SpinEdit2"}) {
        EXPECT_FALSE(Find<QSpinBox>(Name)->isEnabled());
        EXPECT_EQ(Find<QSpinBox>(Name)->minimum(), 1);
        EXPECT_EQ(Find<QSpinBox>(Name)->maximum(), 6);
    }
    // The reading range starts as the whole history, first to last reading.
    EXPECT_EQ(Find<QSpinBox>("SpinEdit1")->value(), 1);
    EXPECT_EQ(Find<QSpinBox>("SpinEdit2")->value(), 6);

    EXPECT_EQ(Find<QPushButton>("btnClose")->text(), u"Close"_qs);
    EXPECT_EQ(Find<QPushButton>("btnBack")->text(), u"< Back"_qs);
    // The first page has nothing to go back to, so Back starts hidden.
    EXPECT_TRUE(Find<QPushButton>("btnBack")->isHidden());
    EXPECT_EQ(Find<QPushButton>("btnNext")->text(), u"Next >"_qs);
}

TEST_F(ExportWizardTest, BackAndNextMoveOnePageAtATime) {
    // With a single reading both ends of the reading range are 1.
    Open(MarchReadings(1));
    EXPECT_EQ(Find<QSpinBox>("SpinEdit1")->value(), 1);
    EXPECT_EQ(Find<QSpinBox>("SpinEdit2")->value(), 1);
    // Each step presses Next or Back and gives the page expected after it, whether Back shows and
    // the caption of Next, which becomes Finish on the last page.
    const struct {
        bool Forward;
        QString Page;
        bool BackShown;
        QString NextText;
    } Steps[] = {
        {true, u"tabRange"_qs, true, u"Next >"_qs},
        {true, u"TabSheet3"_qs, true, u"Finish"_qs},
        {false, u"tabRange"_qs, true, u"Next >"_qs},
        {false, u"tabChooseFields"_qs, false, u"Next >"_qs},
    };
    for (const auto& S : Steps) {
        S.Forward ? Next() : Back();
        EXPECT_EQ(Page(), S.Page);
        EXPECT_EQ(!Find<QPushButton>("btnBack")->isHidden(), S.BackShown) << S.Page.toStdString();
        EXPECT_EQ(Find<QPushButton>("btnNext")->text(), S.NextText);
    }
    // Paging alone raises no message and no save dialog.
    EXPECT_TRUE(Messages.Messages.isEmpty());
    EXPECT_TRUE(Files.Requests.isEmpty());
}

TEST_F(ExportWizardTest, NoFieldTickedKeepsTheFirstPage) {
    Open(MarchReadings(2));
    // These three are the only fields ticked by default, so clearing them leaves no field at all.
    for (const char* Name : {"chkExportReadingNo", "chkExportDate", "chkExportOilVolume"})
        Find<QCheckBox>(Name)->setChecked(false);
    Next();
    EXPECT_EQ(Page(), u"tabChooseFields"_qs);
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(Messages.Messages[0].Text, u"Please select at least one field to export"_qs);
    // A single field, even one that was off by default, is enough to move on, and no second
    // warning is raised.
    Find<QCheckBox>("chkExportTemp")->setChecked(true);
    Next();
    EXPECT_EQ(Page(), u"tabRange"_qs);
    EXPECT_EQ(Messages.Messages.size(), 1);
}

TEST_F(ExportWizardTest, RangeRadiosEnableTheirOwnControls) {
    // Three readings are enough; the range page is reached with one Next.
    Open(MarchReadings(3));
    Next();
    const char* const DateControls[] = {"Label4", "dtStartDate", "Label5", "dtEndDate"};
    const char* const NumberControls[] = {"Label6", "SpinEdit1", "Label7", "SpinEdit2"};
    const struct {
        const char* Radio;
        bool Dates;
        bool Numbers;
    } Cases[] = {{"rbRangeDate", true, false}, {"rbRangeReading", false, true}, {"rbRangeAll", false, false}};
    for (const auto& C : Cases) {
        Find<QRadioButton>(C.Radio)->click();
        for (const char* Name : DateControls)
            EXPECT_EQ(Find<QWidget>(Name)->isEnabled(), C.Dates) << C.Radio << " " << Name;
        for (const char* Name : NumberControls)
            EXPECT_EQ(Find<QWidget>(Name)->isEnabled(), C.Numbers) << C.Radio << " " << Name;
    }
}

TEST_F(ExportWizardTest, FinishWritesTheFileAndCloses) {
    // Everything left at its defaults: the three default fields, every record, commas and a header
    // row.
    TfrmExport& W = Open(MarchReadings(1));
    ToLastPage();
    FinishAs(Target());
    ASSERT_EQ(Files.Requests.size(), 1);
    const TSaveFileRequest& R = Files.Requests[0];
    // The save dialog offers export.csv with a CSV filter first and the first filter chosen.
    EXPECT_EQ(R.FileName, u"export"_qs);
    EXPECT_EQ(R.DefaultExtension, u"csv"_qs);
    EXPECT_EQ(R.Filters, (QStringList{u"CSV Files (*.csv)"_qs, u"All Files (*.*)"_qs}));
    EXPECT_EQ(R.FilterIndex, 0);

    // Rows end in CR LF and the date is day/month/year, so the reading of 1 March shows as
    // 1/3/2010.
    EXPECT_EQ(FileBytes(Target()), QByteArray("Reading No.,Estimated Date,Oil Volume\r\n1,1/3/2010,100\r\n"));
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Information);
    EXPECT_EQ(Messages.Messages[0].Text, u"File has been exported"_qs);
    // A successful export closes the wizard as accepted.
    EXPECT_FALSE(W.isVisible());
    EXPECT_EQ(W.result(), QDialog::Accepted);
}

TEST_F(ExportWizardTest, EveryChoiceReachesTheFile) {
    QList<QString> Opened;
    // The shell override captures the file the wizard asks to open and returns without starting
    // anything.
    TShellExecutorOverride Shell([&](const QString& File, const QString&) {
        Opened << File;
        return 42;
    });
    Open(MarchReadings(6), QStringLiteral("\u20AC"));
    Find<QCheckBox>("chkExportValue")->setChecked(true);
    Find<QCheckBox>("chkExportTemp")->setChecked(true);
    Find<QRadioButton>("rbTempF")->click();
    Next();
    Find<QRadioButton>("rbRangeReading")->click();
    // The reading range is entered backwards, 5 to 2, and the export still covers readings 2 to 5.
    Find<QSpinBox>("SpinEdit1")->setValue(5);
    Find<QSpinBox>("SpinEdit2")->setValue(2);
    Next();
    Find<QRadioButton>("rbPipeDelimited")->click();
    Find<QCheckBox>("chkOpenFile")->setChecked(true);
    FinishAs(Target());
    // The two added fields appear after the defaults, and the Fahrenheit choice names the unit in
    // the temperature header.
    QByteArray Expected("Reading No.|Estimated Date|Oil Volume|Value of Oil|Room Temperature (F)\r\n");
    for (int I = 2; I <= 5; ++I)
        Expected +=
            QStringLiteral("%1|%1/3/2010|%2|\x80%3|65.3\r\n").arg(I).arg(100 * I).arg(I * 50).toLatin1();
    EXPECT_EQ(FileBytes(Target()), Expected);
    // Open file after exporting hands the written path to the shell exactly once.
    EXPECT_EQ(Opened, QList<QString>{Target()});
}

TEST_F(ExportWizardTest, DateRangeCountsWholeDaysWhateverTimeThePickersCarry) {
    // The start picker says 2 March 21:30, the end picker 4 March 8:00; either way round.
    for (const bool Backwards : {false, true}) {
        SCOPED_TRACE(Backwards);
        const TDateTime A = *EncodeDateTime(2010, 3, 2, 21, 30);
        const TDateTime B = *EncodeDateTime(2010, 3, 4, 8, 0);
        // In the second pass the later time goes to the start picker, so the range must be read
        // either way round.
        Open(MarchReadings(6), Pound, Backwards ? B : A, Backwards ? A : B);
        Next();
        Find<QRadioButton>("rbRangeDate")->click();
        Next();
        Find<QCheckBox>("chkIncludeHeaderRow")->setChecked(false);
        FinishAs(Target());
        // Only the dates count: 2 March 21:30 to 4 March 8:00 keeps all of the days 2, 3 and 4,
        // and no header row is written.
        EXPECT_EQ(FileBytes(Target()), QByteArray("2,2/3/2010,200\r\n3,3/3/2010,300\r\n4,4/3/2010,400\r\n"));
    }
}

TEST_F(ExportWizardTest, ARangeWithoutReadingsStillExports) {
    // A January 2011 range matches none of the March 2010 readings.
    Open(MarchReadings(3), Pound, *EncodeDateTime(2011, 1, 1), *EncodeDateTime(2011, 1, 31));
    Next();
    Find<QRadioButton>("rbRangeDate")->click();
    Next();
    FinishAs(Target());
    EXPECT_EQ(FileBytes(Target()), QByteArray("Reading No.,Estimated Date,Oil Volume\r\n"));
    // An export with no rows is still a success and still reports the file as exported.
    EXPECT_EQ(MessageTexts(), QStringList{u"File has been exported"_qs});

    // Without the header row the file is there and empty.
    Open(MarchReadings(3), Pound, *EncodeDateTime(2011, 1, 1), *EncodeDateTime(2011, 1, 31));
    Next();
    Find<QRadioButton>("rbRangeDate")->click();
    Next();
    Find<QCheckBox>("chkIncludeHeaderRow")->setChecked(false);
    // The second file gets its own name, so an empty file cannot be confused with the header-only
    // one.
    FinishAs(Target("empty.csv"));
    EXPECT_TRUE(QFile::exists(Target("empty.csv")));
    EXPECT_TRUE(FileBytes(Target("empty.csv")).isEmpty());
    // Messages pile up in the fixture's sink across both wizards, so the second export is the
    // second message.
    EXPECT_EQ(MessageTexts().size(), 2);
    EXPECT_EQ(MessageTexts().last(), u"File has been exported"_qs);
}

TEST_F(ExportWizardTest, CancellingTheSaveDialogWritesNothing) {
    TfrmExport& W = Open(MarchReadings(2));
    ToLastPage();
    // With nothing queued the save dialog comes back cancelled; the wizard stays open on the last
    // page.
    Next(); // nothing queued: the dialog is cancelled
    EXPECT_EQ(Files.Requests.size(), 1);
    EXPECT_EQ(Page(), u"TabSheet3"_qs);
    EXPECT_TRUE(W.isVisible());
    EXPECT_TRUE(Messages.Messages.isEmpty());
    // Nothing is written to the folder and no message is shown.
    EXPECT_TRUE(QDir(Folder.path()).isEmpty());
}

TEST_F(ExportWizardTest, AFailedWriteKeepsTheWizardOpenAndTheOldFile) {
    // Two hundred readings make a file far larger than the 64-byte limit set below.
    TfrmExport& W = Open(MarchReadings(200));
    ToLastPage();
    const QByteArray Old("precious\r\n");
    ASSERT_TRUE(WriteBytes(Target(), Old));
    {
        // The limit holds only inside this block, so the later exports are not restricted by it.
        TFileSizeLimit Limit(64);
        FinishAs(Target());
    }
    EXPECT_EQ(FileBytes(Target()), Old);
    // Listing hidden files too shows that the failed write leaves no partial or temporary file
    // beside the old one.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"export.csv"_qs});
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Error);
    EXPECT_TRUE(
        Messages.Messages[0].Text.startsWith(u"An error occurred trying to export your file.\r\r"_qs));
    // The fixed prefix with its two CRs is 47 characters, so more than 48 means at least two
    // characters of detail follow it.
    EXPECT_GT(Messages.Messages[0].Text.size(), 48);
    EXPECT_TRUE(W.isVisible());
    EXPECT_EQ(Page(), u"TabSheet3"_qs);

    // A folder that does not exist, then a good file: the wizard carries on.
    FinishAs(Folder.filePath(QStringLiteral("missing/export.csv")));
    EXPECT_TRUE(W.isVisible());
    FinishAs(Target("second.csv"));
    EXPECT_EQ(MessageTexts().last(), u"File has been exported"_qs);
    // The retried export writes the full file and closes the wizard.
    EXPECT_TRUE(FileBytes(Target("second.csv")).startsWith("Reading No.,"));
    EXPECT_FALSE(W.isVisible());
}

TEST_F(ExportWizardTest, CloseLeavesWithoutWriting) {
    TfrmExport& W = Open(MarchReadings(2));
    Next();
    // Close from any page, here the range page, rejects the dialog without asking for a file.
    Find<QPushButton>("btnClose")->click();
    EXPECT_FALSE(W.isVisible());
    EXPECT_EQ(W.result(), QDialog::Rejected);
    EXPECT_TRUE(Files.Requests.isEmpty());
}

TEST(ShowExportWizard, NoReadingsGivesTheWarningAndNoWizard) {
    // The sink only has to exist to receive the warning; ShowExportWizard is given no sink of its
    // own.
    TRecordingMessageSink Messages;
    TDayCollection Days;
    // An empty day collection gives false, so the caller knows no wizard was shown.
    EXPECT_FALSE(ShowExportWizard(nullptr, Days, TShownValues(), 0, 0));
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(
        Messages.Messages[0].Text,
        u"No data could be found to export.\r\rPlease download data from your device before continuing."_qs);
    // No export wizard may be left among the application's top-level windows.
    for (QWidget* W : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TfrmExport*>(W), nullptr);
}

TEST(ShowExportWizard, ShowsTheWizardModallyWithTheHistory) {
    TRecordingMessageSink Messages;
    const QList<TTolvikDayRecord> Readings = MarchReadings(4);
    TDayCollection Days;
    // Each reading is filed under its day-count key, so the four March days give four entries.
    for (const TTolvikDayRecord& R : Readings)
        Days.AddIfAbsent(DayCountText(R.ReadingDate), &R, QString());
    const TDateTime Start = *EncodeDateTime(2010, 3, 1);
    const TDateTime End = *EncodeDateTime(2010, 3, 31);
    QString Seen;
    int Maximum = 0;
    QDateTime Picked;
    // The zero-delay timer fires inside the modal wizard's own event loop, reads the wizard and
    // then rejects it so that ShowExportWizard can return.
    QTimer::singleShot(0, [&] {
        auto* Wizard = qobject_cast<TfrmExport*>(QApplication::activeModalWidget());
        // Falls back to searching the top-level windows in case the wizard is not reported as the
        // active modal widget.
        for (QWidget* W : QApplication::topLevelWidgets())
            if (!Wizard)
                Wizard = qobject_cast<TfrmExport*>(W);
        if (!Wizard)
            return;
        Seen = Wizard->objectName();
        Maximum = Wizard->findChild<QSpinBox*>(QStringLiteral("SpinEdit2"))->value();
        Picked = Wizard->findChild<QDateTimeEdit*>(QStringLiteral("dtEndDate"))->dateTime();
        Wizard->reject();
    });
    // It returns true once the wizard has been shown, even though the wizard was rejected.
    EXPECT_TRUE(ShowExportWizard(nullptr, Days, TShownValues(), Start, End));
    EXPECT_EQ(Seen, u"frmExport"_qs);
    // The upper reading number equals the four readings handed over, and the end picker holds the
    // End passed in.
    EXPECT_EQ(Maximum, 4);
    EXPECT_EQ(Picked, QDateTimeFromDateTime(End));
    EXPECT_TRUE(Messages.Messages.isEmpty());
}
