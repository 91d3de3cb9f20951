/*
 * Copies a statistics pass into the chart model and answers the model's questions about each
 * series. ForecastShown decides whether the forecast is both painted and counted in the drawn date
 * range.
 */
#include "ui/chart/TChartModel.h"

void ApplyStatistics(TChartModel& Model, const TChartStatistics& Statistics, const TShownValues& Shown) {
    // Once any pass is applied the date axis is drawn from Range. The forecast, marked days and
    // series switches are not touched here.
    Model.HasRange = true;
    Model.Range = Statistics.Range;
    Model.View = Statistics.View;
    Model.CurrencySymbol = Shown.ShownCurrencySymbol;
    Model.ValuePrice = Statistics.ValuePrice;
    Model.Points = Statistics.Points;
    Model.LeftAxis = LeftAxisSetup(Statistics.View, Shown);
    Model.Footer = Statistics.FooterLines(Shown.ShownCurrencySymbol);
}

bool IsShown(const TChartModel& Model, TSeries Series) {
    return Series == TSeries::Oil ? Model.ShowOil : Model.ShowTemperature;
}

std::vector<TSeries> ShownSeries(const TChartModel& Model) {
    std::vector<TSeries> Shown;
    for (const TSeries S : {TSeries::Oil, TSeries::Temperature})
        if (IsShown(Model, S))
            Shown.push_back(S);
    return Shown;
}

QString SeriesTitle(const TChartModel& Model, TSeries Series) {
    return Series == TSeries::Oil ? Model.OilTitle : Model.TemperatureTitle;
}

double SeriesValue(const TChartPoint& Point, TSeries Series) {
    return Series == TSeries::Oil ? Point.Value : Point.TempC;
}

bool ForecastShown(const TChartModel& Model) {
    // Range.Last must reach the forecast's StartDay, so a range picked to end before the last
    // reading hides the forecast.
    return Model.ShowForecast && Model.View == TChartView::Litres && Model.ShowOil &&
           !Model.Forecast.IsEmpty() && Model.Range.Last >= Model.Forecast.StartDay;
}

TDayRange DrawnRange(const TChartModel& Model) {
    return DrawnRange(Model.Range, Model.Forecast, ForecastShown(Model));
}
