#pragma once

#include "app/TDateTimeText.h"

class QWidget;
class TDayCollection;
struct TShownValues;

// What the banner's Export picture and the Export tool button do: warns when there is
// no reading to export, otherwise shows the wizard modally over Parent with the chart's
// date range. True when the wizard was shown.
bool ShowExportWizard(QWidget* Parent, const TDayCollection& Days, const TShownValues& Shown,
                      TDateTime PickerStart, TDateTime PickerEnd);
