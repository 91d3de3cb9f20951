/*
 * Runs the export wizard: three stacked pages for fields, range and format, one shared handler for
 * Back and Next, and a save step that writes the chosen readings. CreateControls builds the
 * controls first, then FormCreate loads the source's date range and reading count into them.
 * Choices reads every control anew on each call, so it matches what is on screen.
 */
#include "ui/dialogs/TfrmExport.h"

#include "app/TFileDialog.h"
#include "app/TMessageBox.h"
#include "app/TShellLauncher.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <algorithm>
#include <exception>

TfrmExport::TfrmExport(TExportSource Source, QWidget* Parent) : QDialog(Parent), FSource(std::move(Source)) {
    // FormCreate uses the controls, so CreateControls must come first.
    CreateControls();
    FormCreate();
}

void TfrmExport::FormCreate() {
    dtStartDate->setDateTime(QDateTimeFromDateTime(FSource.PickerStart));
    dtEndDate->setDateTime(QDateTimeFromDateTime(FSource.PickerEnd));
    const int Count = static_cast<int>(FSource.Readings.size());
    // Reading numbers run from 1 to the count: with 250 readings both spin boxes take 1 to 250 and
    // start at 1 and 250. With none, the range and both values stay at 1.
    SpinEdit1->setRange(1, std::max(Count, 1));
    SpinEdit1->setValue(1);
    SpinEdit2->setRange(1, std::max(Count, 1));
    SpinEdit2->setValue(Count);
    pgExport->setCurrentIndex(0);
    UpdateBtns();
}

void TfrmExport::UpdateBtns() {
    // Back is hidden on the first page, and Next reads Finish on the last.
    const bool Last = pgExport->currentIndex() == pgExport->count() - 1;
    btnBack->setVisible(pgExport->currentIndex() != 0);
    btnNext->setText(Last ? QStringLiteral("Finish") : QStringLiteral("Next >"));
}

void TfrmExport::MoveTo(int Page) {
    pgExport->setCurrentIndex(std::clamp(Page, 0, pgExport->count() - 1));
}

void TfrmExport::btnBackClick() {
    const int Page = pgExport->currentIndex();
    // btnBack and btnNext share this slot, so sender tells them apart. Next finishes on the last
    // page; elsewhere it moves on only if the page passes ValidPage.
    if (sender() == btnBack) {
        MoveTo(Page - 1);
    } else if (Page == pgExport->count() - 1) {
        Finish();
    } else if (ValidPage()) {
        MoveTo(Page + 1);
    }
    UpdateBtns();
}

bool TfrmExport::ValidPage() {
    // Only the fields page is checked, and only for at least one ticked field.
    if (pgExport->currentWidget() != tabChooseFields || Choices().HasField())
        return true;
    ShowMessageBox(TMessageKind::Warning, QStringLiteral("Please select at least one field to export"));
    return false;
}

void TfrmExport::rbRangeAllClick() {
    // The date controls are enabled only under the date radio and the number controls only under
    // the reading radio. With Export all records ticked, both sets are off.
    const bool ByDate = rbRangeDate->isChecked();
    const bool ByNumber = rbRangeReading->isChecked();
    for (QWidget* W : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(dtStartDate),
                       static_cast<QWidget*>(Label5), static_cast<QWidget*>(dtEndDate)})
        W->setEnabled(ByDate);
    for (QWidget* W : {static_cast<QWidget*>(Label6), static_cast<QWidget*>(SpinEdit1),
                       static_cast<QWidget*>(Label7), static_cast<QWidget*>(SpinEdit2)})
        W->setEnabled(ByNumber);
}

void TfrmExport::btnCloseClick() {
    reject();
}

TExportChoices TfrmExport::Choices() const {
    TExportChoices C;
    C.ReadingNo = chkExportReadingNo->isChecked();
    C.Date = chkExportDate->isChecked();
    C.OilVolume = chkExportOilVolume->isChecked();
    C.Value = chkExportValue->isChecked();
    C.Temperature = chkExportTemp->isChecked();
    C.Fahrenheit = rbTempF->isChecked();
    // When neither tab nor pipe is ticked the delimiter is a comma; the range falls back to All in
    // the same way.
    C.Delimiter = rbTabDelimited->isChecked()    ? TExportDelimiter::Tab
                  : rbPipeDelimited->isChecked() ? TExportDelimiter::Pipe
                                                 : TExportDelimiter::Comma;
    C.HeaderRow = chkIncludeHeaderRow->isChecked();
    C.Range = rbRangeDate->isChecked()      ? TExportRange::ByDate
              : rbRangeReading->isChecked() ? TExportRange::ByReadingNumber
                                            : TExportRange::All;
    C.FromDate = DateTimeFromQDateTime(dtStartDate->dateTime());
    C.ToDate = DateTimeFromQDateTime(dtEndDate->dateTime());
    C.FromReading = SpinEdit1->value();
    C.ToReading = SpinEdit2->value();
    return C;
}

void TfrmExport::Finish() {
    TSaveFileRequest Request;
    Request.Filters = {QStringLiteral("CSV Files (*.csv)"), QStringLiteral("All Files (*.*)")};
    Request.FilterIndex = 0;
    Request.DefaultExtension = QStringLiteral("csv");
    Request.FileName = QStringLiteral("export");
    const std::optional<TSaveFileAnswer> Answer = AskSaveFileName(Request);
    if (!Answer)
        return;

    QString Error;
    bool Written = false;
    // Anything ExportLines or WriteExportFile throws becomes the error text, so a throw ends as a
    // failed write and the wizard stays open.
    try {
        const QStringList Lines = ExportLines(FSource.Readings, Choices(), FSource.CurrencySymbol);
        Written = WriteExportFile(Answer->Path, Lines, &Error);
    } catch (const std::exception& E) {
        Error = QString::fromLocal8Bit(E.what());
    } catch (...) {
        Error = QStringLiteral("Unknown error.");
    }
    if (!Written) {
        // Open still, so that another file can be chosen.
        ShowMessageBox(TMessageKind::Error,
                       QStringLiteral("An error occurred trying to export your file.\r\r") + Error);
        return;
    }
    ShowMessageBox(TMessageKind::Information, QStringLiteral("File has been exported"));
    // Only a written file is offered for opening, and then the wizard closes with accept.
    if (chkOpenFile->isChecked())
        ShellOpen(Answer->Path);
    accept();
}
