/*
 * Builds the Outlook side panel and keeps it in step with the readings and the outlook settings.
 * SetHistory stores the readings, tank volume, cost, currency and outdoor temperatures. Rebuild
 * then makes a fresh TOutlook from them with the settings' choices and the chosen liquid,
 * refreshes the lines through ShowLines and signals the chart. The reserve and window boxes write
 * straight into the settings, whose Changed signal puts the values back into the boxes, saves them
 * when a config file is given, and rebuilds. The table buttons open one non-blocking dialog at a
 * time, built from the current outlook.
 */
#include "ui/pages/TOutlookPanel.h"

#include "app/TDateTimeText.h"
#include "app/TFileDialog.h"
#include "app/TFileProblem.h"
#include "app/TMessageBox.h"
#include "data/TLossAlertTable.h"
#include "data/TOutlookTables.h"
#include "ui/dialogs/TOutlookTableDialog.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace {

// A selectable, wrapping label named for lookup. An empty Style leaves the panel's default look.
QLabel* Line(QWidget* Parent, const char* Name, const QString& Style = QString()) {
    auto* Label = Named(new QLabel(Parent), QString::fromLatin1(Name));
    Label->setWordWrap(true);
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!Style.isEmpty())
        Label->setStyleSheet(Style);
    return Label;
}

// A label with empty text is hidden, so a line the outlook has nothing for takes no room in the
// column.
void SetLine(QLabel* Label, const QString& Text) {
    Label->setText(Text);
    Label->setVisible(!Text.isEmpty());
}

} // namespace

// FOutlook starts as an outlook over no readings. ShowLines at the end of this constructor, and
// Rebuild's read of the old delivery dates, therefore have an object to use before SetHistory is
// first called.
TOutlookPanel::TOutlookPanel(TOutlookSettings& Settings, const TOutlookFiles& Files, QWidget* Parent)
    : QFrame(Parent), FSettings(Settings), FFiles(Files),
      FOutlook(std::make_unique<TOutlook>(std::vector<TOutlookReading>{}, 0, 0)) {
    setObjectName(QStringLiteral("pnlOutlook"));
    setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(250);
    setMaximumWidth(320);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(10, 8, 10, 8);
    Layout->setSpacing(4);

    auto* Heading = new QLabel(QStringLiteral("Outlook"), this);
    Heading->setStyleSheet(
        QStringLiteral("font-weight: bold; font-size: 15px; color: %1;").arg(HeadingColour.name()));
    Layout->addWidget(Heading);

    lblOilNow = Line(this, "lblOilNow", QStringLiteral("font-size: 13px; font-weight: bold;"));
    // The tank's fill at a glance; the share is in the line above as well.
    barTank = Named(new QProgressBar(this), QStringLiteral("barTank"));
    barTank->setRange(0, 100);
    barTank->setTextVisible(false);
    barTank->setFixedHeight(8);
    lblOilDate = Line(this, "lblOilDate", QStringLiteral("color: #555;"));
    lblDailyUse = Line(this, "lblDailyUse");
    lblEmpty = Line(this, "lblEmpty", QStringLiteral("font-weight: bold;"));
    lblBasis = Line(this, "lblBasis", QStringLiteral("color: #555;"));
    lblOrder = Line(this, "lblOrder", QStringLiteral("font-weight: bold;"));
    lblLastDelivery = Line(this, "lblLastDelivery");
    lblDegreeDays = Line(this, "lblDegreeDays", QStringLiteral("color: #555;"));
    lblLatestAlert =
        Line(this, "lblLatestAlert",
             QStringLiteral("background: #FBE3E1; border: 1px solid #B3261E; padding: 3px; color: #6B140F;"));
    lblStale =
        Line(this, "lblStale",
             QStringLiteral("background: #FFF4CE; border: 1px solid #E0C060; padding: 3px; color: #5A4500;"));
    Layout->addWidget(lblOilNow);
    Layout->addWidget(barTank);
    // The seven plain lines sit, in this order, between the tank bar and the two boxed notices.
    for (QLabel* Label :
         {lblOilDate, lblDailyUse, lblEmpty, lblBasis, lblOrder, lblLastDelivery, lblDegreeDays})
        Layout->addWidget(Label);
    Layout->addSpacing(2);
    Layout->addWidget(lblLatestAlert);
    Layout->addWidget(lblStale);

    auto* Choices = new QFormLayout;
    Choices->setContentsMargins(0, 6, 0, 2);
    Choices->setHorizontalSpacing(8);
    Choices->setVerticalSpacing(3);
    edReserve = Named(new QSpinBox(this), QStringLiteral("edReserve"));
    edReserve->setRange(TOutlookSettings::MinReservePercent, TOutlookSettings::MaxReservePercent);
    edReserve->setSuffix(QStringLiteral(" %"));
    // The boxes take the stored values before their valueChanged connections exist, so filling
    // them writes nothing back into the settings.
    edReserve->setValue(Settings.ReservePercent());
    edReserve->setToolTip(QStringLiteral("Share of the tank to keep in reserve when ordering"));
    edWindow = Named(new QSpinBox(this), QStringLiteral("edWindow"));
    edWindow->setRange(TOutlookSettings::MinWindowDays, TOutlookSettings::MaxWindowDays);
    edWindow->setSuffix(QStringLiteral(" days"));
    edWindow->setValue(Settings.WindowDays());
    edWindow->setToolTip(QStringLiteral("How far back from the last reading the daily use is taken"));
    // Only finished numbers count: typing "30" must not pass through a window of 3 days.
    edReserve->setKeyboardTracking(false);
    edWindow->setKeyboardTracking(false);
    Choices->addRow(QStringLiteral("Reserve:"), edReserve);
    Choices->addRow(QStringLiteral("Use over:"), edWindow);
    Layout->addLayout(Choices);

    auto* Buttons = new QHBoxLayout;
    Buttons->setSpacing(4);
    auto* btnDeliveries =
        Named(new QPushButton(QStringLiteral("Deliveries..."), this), QStringLiteral("btnDeliveries"));
    auto* btnByMonth =
        Named(new QPushButton(QStringLiteral("By month..."), this), QStringLiteral("btnByMonth"));
    Buttons->addWidget(btnDeliveries);
    Buttons->addWidget(btnByMonth);
    Layout->addLayout(Buttons);
    auto* btnLossAlerts =
        Named(new QPushButton(QStringLiteral("Loss alerts..."), this), QStringLiteral("btnLossAlerts"));
    Layout->addWidget(btnLossAlerts);
    auto* btnImportOutdoor = Named(new QPushButton(QStringLiteral("Import outdoor temperatures..."), this),
                                   QStringLiteral("btnImportOutdoor"));
    Layout->addWidget(btnImportOutdoor);
    Layout->addStretch(1);

    connect(btnDeliveries, &QPushButton::clicked, this, &TOutlookPanel::ShowDeliveries);
    connect(btnByMonth, &QPushButton::clicked, this, &TOutlookPanel::ShowMonths);
    connect(btnLossAlerts, &QPushButton::clicked, this, &TOutlookPanel::ShowLossAlerts);
    connect(btnImportOutdoor, &QPushButton::clicked, this, &TOutlookPanel::ImportOutdoorTemperatures);
    connect(edReserve, &QSpinBox::valueChanged, &FSettings, &TOutlookSettings::SetReservePercent);
    connect(edWindow, &QSpinBox::valueChanged, &FSettings, &TOutlookSettings::SetWindowDays);
    // setValue emits valueChanged only when the value differs, so the round trip from box to
    // settings to box stops after one step. For example, typing 20 into edReserve calls
    // SetReservePercent(20); if that emits Changed, setValue(20) here emits nothing, and the
    // settings are saved and the outlook rebuilt.
    connect(&FSettings, &TOutlookSettings::Changed, this, [this] {
        edReserve->setValue(FSettings.ReservePercent());
        edWindow->setValue(FSettings.WindowDays());
        QString Problem;
        // An empty ConfigFile means there is nowhere to keep the choices, so saving is skipped
        // silently. A failed save shows a warning, and the rebuild below still uses the new
        // choices held in memory.
        if (!FFiles.ConfigFile.IsEmpty() && !FSettings.Save(FFiles.ConfigFile, &Problem))
            ShowMessageBox(TMessageKind::Warning,
                           NotSavedMessage(FFiles.ConfigFile.WritePath(), Problem) +
                               QStringLiteral("\r\rThe outlook settings could not be kept in\r") +
                               FFiles.ConfigFile.WritePath());
        Rebuild();
    });
    ShowLines();
}

TOutlookPanel::~TOutlookPanel() = default;

// The readings are moved in, so a caller passing an rvalue vector hands it over. The liquid from
// SetLiquid is read only when Rebuild runs here.
void TOutlookPanel::SetHistory(std::vector<TOutlookReading> Readings, double TankVolume, double FuelCost,
                               const QString& CurrencySymbol, std::optional<TOutdoorSeries> Outdoor) {
    FReadings = std::move(Readings);
    FTankVolume = TankVolume;
    FFuelCost = FuelCost;
    FCurrencySymbol = CurrencySymbol;
    FOutdoor = std::move(Outdoor);
    Rebuild();
}

void TOutlookPanel::Rebuild() {
    // Taken from the old outlook so that DeliveryDatesChanged is sent only when the rebuilt
    // outlook's days differ. ForecastChanged and AlertDatesChanged are sent on every rebuild.
    const QList<QDate> Before = FOutlook->DeliveryDates();
    TOutlookChoices Choices = FSettings.Choices();
    // The liquid overrides whatever the stored choices hold, using the last SetLiquid value.
    Choices.Liquid = FLiquid;
    // The outdoor series is passed by address, or null when none is held.
    FOutlook = std::make_unique<TOutlook>(FReadings, FTankVolume, FFuelCost, Choices,
                                          FOutdoor ? &*FOutdoor : nullptr);
    ShowLines();
    if (FOutlook->DeliveryDates() != Before)
        emit DeliveryDatesChanged(FOutlook->DeliveryDates());
    emit ForecastChanged(ChartForecastOf(*FOutlook));
    emit AlertDatesChanged(AlertDates(FOutlook->Alerts()));
}

void TOutlookPanel::ShowLines() {
    // The lines are worked out against today's date from TClock and formatted in the panel's
    // locale.
    const TOutlookLines Lines = OutlookLines(*FOutlook, TClock::Now().date(), locale());
    SetLine(lblOilNow, Lines.OilNow);
    SetLine(lblOilDate, Lines.ReadingDate);
    const std::optional<double> Percent = FOutlook->PercentFull();
    // The bar is hidden when the outlook has no fill share. Otherwise the share is rounded and
    // kept within 0 to 100: 37.6 shows as 38, 104.2 as 100, and any negative share as 0.
    barTank->setVisible(Percent.has_value());
    barTank->setValue(Percent ? qBound(0, qRound(*Percent), 100) : 0);
    SetLine(lblDailyUse, Lines.DailyUse);
    SetLine(lblEmpty, Lines.Empty);
    SetLine(lblBasis, Lines.Basis);
    SetLine(lblOrder, Lines.Order);
    // The style is replaced whole, so the bold weight is repeated in both styles. The first is the
    // order-now look, the second the normal one.
    lblOrder->setStyleSheet(
        Lines.OrderNow ? QStringLiteral("font-weight: bold; color: white; background: #B3261E; padding: 2px;")
                       : QStringLiteral("font-weight: bold; color: #174;"));
    // With no readings the last-delivery line is blanked, and so hidden, whatever OutlookLines
    // returned.
    SetLine(lblLastDelivery, FOutlook->HasReadings() ? Lines.LastDelivery : QString());
    SetLine(lblDegreeDays, Lines.DegreeDays);
    SetLine(lblLatestAlert, Lines.LatestAlert);
    SetLine(lblStale, Lines.Stale);
}

// Keeps at most one table dialog. Any previous one is closed first; since it deletes itself on
// close, the QPointer goes null once it is gone instead of dangling. open() returns at once, and
// the pointer is returned so callers can reach the dialog.
TOutlookTableDialog* TOutlookPanel::ShowTable(const QString& Title, const TOutlookTable& Table,
                                              const QString& FileName) {
    if (FDialog)
        FDialog->close();
    FDialog = new TOutlookTableDialog(Title, Table, FileName, this);
    FDialog->setAttribute(Qt::WA_DeleteOnClose);
    FDialog->open();
    return FDialog;
}

// Each table is built from the outlook current at the moment of the call, with the currency symbol
// from the last SetHistory.
TOutlookTableDialog* TOutlookPanel::ShowDeliveries() {
    return ShowTable(QStringLiteral("Deliveries"), DeliveriesTable(*FOutlook, FCurrencySymbol),
                     QStringLiteral("deliveries.csv"));
}

TOutlookTableDialog* TOutlookPanel::ShowMonths() {
    return ShowTable(QStringLiteral("Net use by month (deliveries and sensor noise excluded)"),
                     MonthsTable(*FOutlook, FCurrencySymbol), QStringLiteral("use-by-month.csv"));
}

TOutlookTableDialog* TOutlookPanel::ShowLossAlerts() {
    return ShowTable(QStringLiteral("Loss alerts"), LossAlertsTable(FOutlook->Alerts()),
                     QStringLiteral("loss-alerts.csv"));
}

void TOutlookPanel::ImportOutdoorTemperatures() {
    const std::optional<QString> Source =
        AskOpenFileName({QStringLiteral("Import outdoor temperatures"),
                         {QStringLiteral("CSV files (*.csv)"), QStringLiteral("Text files (*.txt)"),
                          QStringLiteral("All files (*)")},
                         0});
    if (!Source)
        return;
    const TOutdoorImportReport Report = ::ImportOutdoorTemperatures(*Source, FFiles.OutdoorFile);
    if (Report.Imported) {
        FOutdoor = Report.Kept;
        Rebuild();
    }
    ShowMessageBox(Report.Imported ? TMessageKind::Information : TMessageKind::Warning, Report.Text);
}
