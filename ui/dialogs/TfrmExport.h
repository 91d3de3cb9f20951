#pragma once

#include "app/TDateTimeText.h"
#include "data/TExportLines.h"
#include "data/TTolvikDayRecord.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QWidget;

// What the wizard reads from the program, once, when it opens.
struct TExportSource {
    QList<TTolvikDayRecord> Readings; // in history order; reading i is Readings[i - 1]
    QString CurrencySymbol;           // written straight before each value of oil
    TDateTime PickerStart = 0;        // the chart's date range
    TDateTime PickerEnd = 0;
};

// The export wizard: fields, range and format on three pages, then the save dialog.
class TfrmExport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExport(TExportSource Source, QWidget* Parent = nullptr);

    // The choices the controls hold now.
    TExportChoices Choices() const;
    // False, after a warning, on the first page when no field is ticked.
    bool ValidPage();

public slots:
    void FormCreate();
    void UpdateBtns();
    // Serves btnBack and btnNext: back, next, or Finish on the last page.
    void btnBackClick();
    // Serves the three range radios.
    void rbRangeAllClick();
    void btnCloseClick();
    // Asks for the file and writes it; stays open when cancelled or failed.
    void Finish();

private:
    // Building the controls (TfrmExportLayout.cpp).
    void CreateControls();
    QWidget* CreateHeader();
    QWidget* CreateFieldsPage();
    QWidget* CreateRangePage();
    QWidget* CreateFormatPage();
    QWidget* CreateButtonPanel();
    void MoveTo(int Page);

    TExportSource FSource;

    QStackedWidget* pgExport = nullptr;
    QWidget* tabChooseFields = nullptr;
    QWidget* tabRange = nullptr;
    QWidget* TabSheet3 = nullptr;
    QCheckBox* chkExportReadingNo = nullptr;
    QCheckBox* chkExportDate = nullptr;
    QCheckBox* chkExportOilVolume = nullptr;
    QCheckBox* chkExportValue = nullptr;
    QCheckBox* chkExportTemp = nullptr;
    QRadioButton* rbTempC = nullptr;
    QRadioButton* rbTempF = nullptr;
    QRadioButton* rbRangeAll = nullptr;
    QRadioButton* rbRangeDate = nullptr;
    QRadioButton* rbRangeReading = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QDateTimeEdit* dtStartDate = nullptr;
    QDateTimeEdit* dtEndDate = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QRadioButton* rbCommaDelimited = nullptr;
    QRadioButton* rbTabDelimited = nullptr;
    QRadioButton* rbPipeDelimited = nullptr;
    QCheckBox* chkIncludeHeaderRow = nullptr;
    QCheckBox* chkOpenFile = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
};
