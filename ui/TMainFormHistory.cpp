// The Load Data page and the settings summary of the loaded downloads.
#include "ui/TMainForm.h"

#include "data/TDownloadHistory.h"
#include "data/TSettingsSummary.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

// Clears the list and refills it from the history's scan of the data folder, one row per download
// in the order the history returns them; each row starts ticked, shows the item's text and keeps
// its file path as the tooltip.
void TMainForm::LoadDataInfo() {
    chkLoadList->clear();
    for (const TDownloadItem& Item : DownloadHistory().LoadDataInfo(DataFolder())) {
        auto* Entry = new QListWidgetItem(Item.Text, chkLoadList);
        Entry->setFlags(Entry->flags() | Qt::ItemIsUserCheckable);
        Entry->setCheckState(Qt::Checked);
        Entry->setToolTip(Item.Path);
    }
}

const QStringList& TMainForm::DownloadFileList() const { return DownloadHistory().DownloadFileList(); }

void TMainForm::LoadAll() {
    // One flag per list row, in row order, so the history can pair each flag with the download at
    // the same index; UpdateDisplay then runs for each stream it hands back.
    QList<bool> Ticked;
    for (int I = 0; I < chkLoadList->count(); ++I)
        Ticked << (chkLoadList->item(I)->checkState() == Qt::Checked);
    DownloadHistory().LoadAll([this](const TTolvikStream& Stream, const QString&, bool) { UpdateDisplay(Stream); },
                              Ticked);
}

void TMainForm::UpdateDisplay(const TTolvikStream& Stream) {
    // The left axis is pinned from zero to the tank's volume; the summary lines are appended, so
    // the settings memo keeps earlier lines unless it is cleared elsewhere.
    FLeftAxis.SetFixed(0, Stream.TankVolume());
    KeepShownValues(ShownValues(), Stream);
    for (const QString& Line : SettingsSummaryLines(Stream))
        memSettings->appendPlainText(Line);
}

double TMainForm::ShownFuelCost() const { return ShownValues().ShownFuelCost; }

void TMainForm::rbLoadSelectClick() {
    // Both radio buttons lead here: the list and Apply can be used only while individual downloads
    // are being chosen.
    const bool Choose = rbLoadSelect->isChecked();
    chkLoadList->setEnabled(Choose);
    btnLoadApply->setEnabled(Choose);
}
