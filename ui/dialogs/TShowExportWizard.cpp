/*
 * Opens the export wizard over the days' readings, with the shown currency symbol and the chart's
 * date range. When there are no readings it warns instead and returns false.
 */
#include "ui/dialogs/TShowExportWizard.h"

#include "app/TMessageBox.h"
#include "data/TExportReadings.h"
#include "data/TSettingsSummary.h"
#include "ui/dialogs/TfrmExport.h"

bool ShowExportWizard(QWidget* Parent, const TDayCollection& Days, const TShownValues& Shown,
                      TDateTime PickerStart, TDateTime PickerEnd) {
    TExportSource Source{ExportReadings(Days), Shown.ShownCurrencySymbol, PickerStart, PickerEnd};
    if (Source.Readings.isEmpty()) {
        ShowMessageBox(TMessageKind::Warning,
                       QStringLiteral("No data could be found to export.\r\rPlease download data from your "
                                      "device before continuing."));
        return false;
    }
    TfrmExport Wizard(std::move(Source), Parent);
    Wizard.exec();
    // True says only that the wizard was shown, not that a file was written.
    return true;
}
