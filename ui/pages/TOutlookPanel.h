#pragma once

#include "app/TFilePlaces.h"
#include "data/TOutlook.h"
#include "data/TOutlookSettings.h"
#include "ui/chart/TChartForecast.h"

#include <QDate>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QSpinBox;
class TOutlookTableDialog;
struct TOutlookTable;

// Where the panel keeps what it is given: the choices' file and the imported outdoor
// temperatures' file.
struct TOutlookFiles {
    TKeptFile ConfigFile;
    TKeptFile OutdoorFile;
};

// The "Outlook" panel beside the chart: the oil now, the daily use, when the tank runs
// empty (with its range and basis) and when to order, the last delivery, the latest loss
// alert, and the deliveries, use by month and loss alerts on demand. The choices are set here and kept
// through the settings object.
class TOutlookPanel : public QFrame {
    Q_OBJECT
public:
    TOutlookPanel(TOutlookSettings& Settings, const TOutlookFiles& Files, QWidget* Parent = nullptr);
    ~TOutlookPanel() override;

    // Call after the history was (re)built: the readings in date order, the shown tank
    // volume, fuel cost and currency symbol, and the kept outdoor temperatures if any.
    void SetHistory(std::vector<TOutlookReading> Readings, double TankVolume, double FuelCost,
                    const QString& CurrencySymbol, std::optional<TOutdoorSeries> Outdoor = std::nullopt);

    // The liquid the energy figures are for; takes effect at the next SetHistory.
    void SetLiquid(TLiquidType Liquid) { FLiquid = Liquid; }

    const TOutlook& Outlook() const { return *FOutlook; }
    QList<QDate> DeliveryDates() const { return FOutlook->DeliveryDates(); }

    // What the buttons do; the dialogs open without blocking and close themselves.
    TOutlookTableDialog* ShowDeliveries();
    TOutlookTableDialog* ShowMonths();
    TOutlookTableDialog* ShowLossAlerts();
    void ImportOutdoorTemperatures();

signals:
    // The chart marks these days; sent whenever they change.
    void DeliveryDatesChanged(const QList<QDate>& Dates);
    // The forecast and the loss alerts' days, sent after every rebuild.
    void ForecastChanged(const TChartForecast& Forecast);
    void AlertDatesChanged(const QList<QDate>& Dates);

private:
    void Rebuild();
    void ShowLines();
    TOutlookTableDialog* ShowTable(const QString& Title, const TOutlookTable& Table, const QString& FileName);

    TOutlookSettings& FSettings;
    TOutlookFiles FFiles;
    std::vector<TOutlookReading> FReadings;
    double FTankVolume = 0;
    double FFuelCost = 0;
    QString FCurrencySymbol;
    std::optional<TOutdoorSeries> FOutdoor;
    TLiquidType FLiquid = TLiquidType::Kerosene;
    std::unique_ptr<TOutlook> FOutlook;
    QPointer<TOutlookTableDialog> FDialog;

    QLabel* lblOilNow = nullptr;
    QProgressBar* barTank = nullptr;
    QLabel* lblOilDate = nullptr;
    QLabel* lblDailyUse = nullptr;
    QLabel* lblEmpty = nullptr;
    QLabel* lblBasis = nullptr;
    QLabel* lblOrder = nullptr;
    QLabel* lblLastDelivery = nullptr;
    QLabel* lblDegreeDays = nullptr;
    QLabel* lblLatestAlert = nullptr;
    QLabel* lblStale = nullptr;
    QSpinBox* edReserve = nullptr;
    QSpinBox* edWindow = nullptr;
};
