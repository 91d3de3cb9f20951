#include "ui/chart/TChartModel.h"

void ApplyStatistics(TChartModel& Model, const TChartStatistics& Statistics, const TShownValues& Shown) {
    Model.HasRange = true;
    Model.Range = Statistics.Range;
    Model.View = Statistics.View;
    Model.CurrencySymbol = Shown.ShownCurrencySymbol;
    Model.Points = Statistics.Points;
    Model.LeftAxis = LeftAxisSetup(Statistics.View, Shown);
    Model.Footer = Statistics.FooterLines(Shown.ShownCurrencySymbol);
}
