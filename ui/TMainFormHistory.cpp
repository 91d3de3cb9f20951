// The Load Data page and the settings summary of the loaded downloads.
#include "ui/TMainForm.h"

#include "data/TTolvikStream.h"
#include "ui/TShownValues.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

void TMainForm::LoadDataInfo() {
    FDownloadFileList.clear();
    chkLoadList->clear();
}

void TMainForm::LoadAll() {}

void TMainForm::UpdateDisplay(const TTolvikStream& Stream) {
    FLeftAxis.SetFixed(0, Stream.TankVolume());
    FShownFuelCost = Stream.CurrentFuelCost();
    SetShownTankVolume(Stream.TankVolume());
    SetShownCurrencySymbol(Stream.CurrencySymbol());
}

void TMainForm::rbLoadSelectClick() {
    const bool Choose = rbLoadSelect->isChecked();
    chkLoadList->setEnabled(Choose);
    btnLoadApply->setEnabled(Choose);
}
