#pragma once

#include <QDate>
#include <QList>

#include "data/TChartStatistics.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QToolButton;
class TChartReadings;
class TChartWidget;
struct TChartForecast;
class TStatusPanels;

// The dates the pickers hold, first and last.
struct TPickedRange {
    TDateTime Start = 0;
    TDateTime End = 0;
};

// The chart page: the date range and kind of value, the command bar with the chart's
// tools, and the chart of the readings with its statistics in the footer.
class TChartPage : public QWidget {
    Q_OBJECT
public:
    // Readings and Shown are read at every update (they fill up while the history
    // loads); Panels receives the span of the readings (2) and is emptied (3).
    TChartPage(const TChartReadings& Readings, const TShownValues& Shown, TStatusPanels& Panels,
               QWidget* Parent = nullptr);

    // Start-up: the pickers' first values (30 days before now, and now), the span of the
    // readings once they are loaded, and the first drawing.
    void SetFirstDates();
    void InitialDateSetup();
    void UpdateChart();
    // A shown download's tank volume: the left axis fixed from 0 to it.
    void SetLeftAxisFromTankVolume(int TankVolume);
    // Days marked above their bars (the deliveries the outlook found).
    void SetMarkedDays(const QList<QDate>& Days);
    // The run-out forecast drawn beyond the last reading while "Show forecast" is ticked.
    void SetForecast(const TChartForecast& Forecast);
    // Days of loss alerts, marked on the chart.
    void SetAlertDays(const QList<QDate>& Days);
    // A panel beside the chart, at its right (the outlook).
    void SetSidePanel(QWidget* Panel);
    // The history became empty: no bars, no footer, no span.
    void ClearChart();

    TChartWidget* CurrentChart() const { return Chart1; }
    TChartView View() const;
    TPickedRange Range() const;

    // Handlers.
    void dtStartDateChange();
    void chkShowHeatingOilClick();
    void chkShowForecastClick();
    void cmbLegendChange();
    void ColorBtnClick();
    void CopyChartBtnClick();
    void SaveChartBtnClick();
    void ToolButton7Click();
    void ToolButton8Click();
    void AllDataClick();
    // A range dragged across the chart becomes the pickers' range.
    void SetRange(qint64 FirstDay, qint64 LastDay);

    QFrame* Panel1 = nullptr;
    QDateTimeEdit* dtStartDate = nullptr;
    QDateTimeEdit* dtEndDate = nullptr;
    QRadioButton* rbOilLitres = nullptr;
    QRadioButton* rbCO2 = nullptr;
    QRadioButton* rbOilValue = nullptr;
    QFrame* TeeCommander1 = nullptr;
    QToolButton* ColorBtn = nullptr;
    QToolButton* CopyChartBtn = nullptr;
    QToolButton* SaveChartBtn = nullptr;
    QToolButton* ToolButton7 = nullptr;
    QToolButton* ToolButton8 = nullptr;
    QToolButton* AllDataBtn = nullptr;
    QCheckBox* chkShowHeatingOil = nullptr;
    QCheckBox* chkShowTemperature = nullptr;
    QCheckBox* chkShowForecast = nullptr;
    QLabel* lblLegendPos = nullptr;
    QComboBox* cmbLegend = nullptr;
    TChartWidget* Chart1 = nullptr;

private:
    void CreatePanel1();
    void CreateCommander();
    void SetPickers(TDateTime Start, TDateTime End);

    QHBoxLayout* FChartRow = nullptr;
    const TChartReadings& FReadings;
    const TShownValues& FShown;
    TStatusPanels& FPanels;
};
