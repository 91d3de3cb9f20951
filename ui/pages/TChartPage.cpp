/*
 * Builds the chart page: a filter row with two date pickers and three exclusive choices of value,
 * a command bar of chart tools, and the chart widget below them with room for a side panel at its
 * right. The pickers, the value choice and a range dragged across the chart all lead to
 * UpdateChart. UpdateChart reads the readings and shown values held by reference, computes
 * statistics for the picked day range and writes them into the chart's model. The other tools
 * change the model directly through EditModel, which also schedules the repaint. The status panels
 * get the data span and have the chart note cleared on each update.
 */
#include "ui/pages/TChartPage.h"

#include "app/TFileDialog.h"
#include "app/TFileProblem.h"
#include "app/TMessageBox.h"
#include "data/TChartReadings.h"
#include "ui/chart/TChartPicture.h"
#include "ui/pages/TChartWidget.h"
#include "ui/pages/TStatusPanels.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

const QString CopiedText = QStringLiteral("The image of the chart has now being copied \r\nto the Windows "
                                          "Clipboard.\r\n\r\nYou can now use Paste in your "
                                          "other \r\napplications to insert the chart's image.");

QDateTimeEdit* DatePicker(const char* Name, QWidget* Parent) {
    // Named gives the picker its object name; both pickers share this format, popup and fixed
    // width.
    auto* Picker = Named(new QDateTimeEdit(Parent), Name);
    // Day counts are wall-clock times: no daylight-saving rule may shift what is shown.
    Picker->setTimeSpec(Qt::UTC);
    Picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Picker->setCalendarPopup(true);
    Picker->setFixedWidth(97);
    return Picker;
}

} // namespace

TChartPage::TChartPage(const TChartReadings& Readings, const TShownValues& Shown, TStatusPanels& Panels,
                       QWidget* Parent)
    : QWidget(Parent), FReadings(Readings), FShown(Shown), FPanels(Panels) {
    // The chart widget is made after both bars, so the page's layout stacks the filter row, then
    // the command bar, then the chart row.
    setObjectName(QStringLiteral("tabChartPage"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    CreatePanel1();
    CreateCommander();
    Chart1 = new TChartWidget(this);
    Chart1->EditModel().LeftAxis = InitialLeftAxis(Shown);
    Layout->addWidget(Panel1);
    Layout->addWidget(TeeCommander1);
    // The chart row is kept in a member so SetSidePanel can add a panel to the right of the chart
    // later. Its stretch of 1 gives the chart all the height the two fixed-height bars leave.
    FChartRow = new QHBoxLayout;
    FChartRow->setContentsMargins(0, 0, 0, 0);
    FChartRow->setSpacing(0);
    FChartRow->addWidget(Chart1, 1);
    Layout->addLayout(FChartRow, 1);
    // A drag across the chart goes through SetRange, which moves the pickers and redraws once.
    connect(Chart1, &TChartWidget::RangeDragged, this, &TChartPage::SetRange);
}

void TChartPage::CreatePanel1() {
    Panel1 = Named(new QFrame(this), "Panel1");
    Panel1->setFixedHeight(41);
    auto* Row = new QHBoxLayout(Panel1);
    Row->setContentsMargins(8, 4, 8, 4);
    Row->addWidget(new QLabel(QStringLiteral("Filter dates between :"), Panel1));
    dtStartDate = DatePicker("dtStartDate", Panel1);
    Row->addWidget(dtStartDate);
    Row->addWidget(new QLabel(QStringLiteral("and"), Panel1));
    dtEndDate = DatePicker("dtEndDate", Panel1);
    Row->addWidget(dtEndDate);
    Row->addSpacing(24);
    Row->addWidget(new QLabel(QStringLiteral("Show graph of:"), Panel1));
    rbOilLitres = Named(new QRadioButton(QStringLiteral("Litres"), Panel1), "rbOilLitres");
    rbCO2 = Named(new QRadioButton(QStringLiteral("CO2"), Panel1), "rbCO2");
    rbOilValue = Named(new QRadioButton(QStringLiteral("Value of oil at current price setting"), Panel1),
                       "rbOilValue");
    // Litres is the default view. The three buttons share a parent, so Qt makes them exclusive,
    // and View falls back to Litres as well.
    rbOilLitres->setChecked(true);
    for (QRadioButton* B : {rbOilLitres, rbCO2, rbOilValue}) {
        Row->addWidget(B);
        // Choosing another kind of value recomputes the statistics through the same handler as a
        // date change.
        connect(B, &QRadioButton::clicked, this, &TChartPage::dtStartDateChange);
    }
    Row->addStretch(1);
    // Each picker edit redraws at once. SetPickers blocks these signals, so setting both dates
    // from code does not redraw twice.
    for (QDateTimeEdit* Picker : {dtStartDate, dtEndDate})
        connect(Picker, &QDateTimeEdit::dateTimeChanged, this, &TChartPage::dtStartDateChange);
}

void TChartPage::CreateCommander() {
    TeeCommander1 = Named(new QFrame(this), "TeeCommander1");
    TeeCommander1->setFixedHeight(33);
    auto* Row = new QHBoxLayout(TeeCommander1);
    Row->setContentsMargins(6, 2, 6, 2);
    // The lambda makes a tool button in the command bar and connects its click to the given member
    // handler. It captures Row and this by reference, so it is only used inside this method.
    const auto Tool = [&](QToolButton*& Button, const char* Name, const QString& Text, const QString& Hint,
                          void (TChartPage::*Handler)()) {
        Button = Named(new QToolButton(TeeCommander1), Name);
        Button->setText(Text);
        Button->setToolTip(Hint);
        Button->setAutoRaise(true);
        Row->addWidget(Button);
        connect(Button, &QToolButton::clicked, this, Handler);
    };
    // In a button text, "&&" shows a single ampersand instead of marking a shortcut key.
    Tool(ColorBtn, "ColorBtn", QStringLiteral("Colour / B&&W"),
         QStringLiteral("Toggle between a Color or Monochrome chart"), &TChartPage::ColorBtnClick);
    Tool(CopyChartBtn, "CopyChartBtn", QStringLiteral("Copy"), QStringLiteral("Copy as bitmap"),
         &TChartPage::CopyChartBtnClick);
    Tool(SaveChartBtn, "SaveChartBtn", QStringLiteral("Save..."), QStringLiteral("Save as bitmap"),
         &TChartPage::SaveChartBtnClick);
    Tool(ToolButton7, "ToolButton7", QStringLiteral("3D +"), QStringLiteral("Change 3D view"),
         &TChartPage::ToolButton7Click);
    Tool(ToolButton8, "ToolButton8", QStringLiteral("3D \u2212"), QStringLiteral("Change 3D view"),
         &TChartPage::ToolButton8Click);
    Tool(AllDataBtn, "AllDataBtn", QStringLiteral("All data"), QStringLiteral("Show every stored reading"),
         &TChartPage::AllDataClick);
    Row->addSpacing(16);
    chkShowHeatingOil =
        Named(new QCheckBox(QStringLiteral("Show Heating Oil"), TeeCommander1), "chkShowHeatingOil");
    chkShowTemperature =
        Named(new QCheckBox(QStringLiteral("Show Temperature"), TeeCommander1), "chkShowTemperature");
    // Both boxes start ticked and share one handler, which reads both of them. At start the legend
    // and its picker are therefore visible.
    for (QCheckBox* Box : {chkShowHeatingOil, chkShowTemperature}) {
        Box->setChecked(true);
        Row->addWidget(Box);
        connect(Box, &QCheckBox::clicked, this, &TChartPage::chkShowHeatingOilClick);
    }
    chkShowForecast = Named(new QCheckBox(QStringLiteral("Show forecast"), TeeCommander1), "chkShowForecast");
    chkShowForecast->setToolTip(
        QStringLiteral("Draw the expected litres until the tank is empty, with the reorder and empty days"));
    Row->addWidget(chkShowForecast);
    connect(chkShowForecast, &QCheckBox::clicked, this, &TChartPage::chkShowForecastClick);
    Row->addSpacing(16);
    lblLegendPos = Named(new QLabel(QStringLiteral("Legend:"), TeeCommander1), "lblLegendPos");
    cmbLegend = Named(new QComboBox(TeeCommander1), "cmbLegend");
    // The order of these items must match the Positions array in cmbLegendChange. Index 4, "Hide",
    // has no position.
    cmbLegend->addItems({QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Top"),
                         QStringLiteral("Bottom"), QStringLiteral("Hide")});
    Row->addWidget(lblLegendPos);
    Row->addWidget(cmbLegend);
    Row->addStretch(1);
    connect(cmbLegend, &QComboBox::currentIndexChanged, this, &TChartPage::cmbLegendChange);
}

TChartView TChartPage::View() const {
    // Value is tested first, then CO2. If neither is checked, the view is Litres.
    if (rbOilValue->isChecked())
        return TChartView::Value;
    if (rbCO2->isChecked())
        return TChartView::Co2;
    return TChartView::Litres;
}

void TChartPage::SetPickers(TDateTime Start, TDateTime End) {
    // The blockers keep dateTimeChanged from calling UpdateChart for each picker. Callers that
    // need a redraw, such as SetRange, call it themselves afterwards.
    const QSignalBlocker BlockStart(dtStartDate);
    const QSignalBlocker BlockEnd(dtEndDate);
    dtStartDate->setDateTime(QDateTimeFromDateTime(Start));
    dtEndDate->setDateTime(QDateTimeFromDateTime(End));
}

void TChartPage::SetFirstDates() {
    const TDateTime Now = DateTimeFromQDateTime(TClock::Now());
    // TDateTime counts days, so subtracting 30 moves the start back 30 days. No redraw happens
    // here.
    SetPickers(Now - 30, Now);
}

void TChartPage::InitialDateSetup() {
    // The method returns with nothing changed if there are no readings yet or SpanOfReadings finds
    // no span. In either case the pickers keep their earlier dates.
    if (!FReadings.HasReadings())
        return;
    const auto Span = SpanOfReadings(FReadings);
    if (!Span)
        return;
    // The first and last reading days are converted to TDateTime, so the pickers cover the whole
    // history. The span text goes to the status bar.
    SetPickers(double(Span->First), double(Span->Last));
    FPanels.SetStatusPanel(TStatusPanel::DataSpan, SpanText(*Span));
}

void TChartPage::UpdateChart() {
    if (!FReadings.HasReadings())
        return;
    // The picker values are read back as day counts and turned into the day range used for the
    // statistics.
    const TDayRange Range = DayRangeFromPickers(DateTimeFromQDateTime(dtStartDate->dateTime()),
                                                DateTimeFromQDateTime(dtEndDate->dateTime()));
    // The chart note is cleared before the new statistics are applied. This is because the
    // statistics are applied to the chart's model, and EditModel schedules the repaint.
    FPanels.SetStatusPanel(TStatusPanel::ChartNote, QString());
    ApplyStatistics(Chart1->EditModel(), ComputeChartStatistics(FReadings, Range, View(), FShown), FShown);
}

void TChartPage::SetLeftAxisFromTankVolume(int TankVolume) {
    TLeftAxisSetup& Axis = Chart1->EditModel().LeftAxis;
    // Automatic scaling is turned off so the axis stays fixed. A negative volume is clamped, for
    // example -5 gives an axis from 0 to 0, while 2500 gives 0 to 2500.
    Axis.Automatic = false;
    Axis.Maximum = std::max(0, TankVolume);
    Axis.Minimum = 0;
}

void TChartPage::SetMarkedDays(const QList<QDate>& Days) {
    std::vector<qint64> Marked;
    Marked.reserve(size_t(Days.size()));
    // Each date becomes a whole day number through DateTimeFromCalendar. The whole list is then
    // replaced, so an empty list removes every mark.
    for (const QDate& Day : Days)
        Marked.push_back(qint64(DateTimeFromCalendar(Day)));
    Chart1->EditModel().MarkedDays = std::move(Marked);
}

void TChartPage::SetForecast(const TChartForecast& Forecast) {
    // The forecast is stored even when "Show forecast" is unticked. It is drawn once ShowForecast
    // is set.
    Chart1->EditModel().Forecast = Forecast;
}

void TChartPage::SetAlertDays(const QList<QDate>& Days) {
    Chart1->EditModel().AlertDays = DayNumbers(Days);
}

void TChartPage::SetSidePanel(QWidget* Panel) {
    // A short window (or a notice above the page) scrolls the panel instead of squeezing
    // its lines and boxes; the column keeps the panel's own width, scroll bar included.
    auto* Scroll = Named(new QScrollArea(this), "SidePanelScroll");
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's minimum width becomes the column's fixed width. The panel itself is narrowed by
    // the scroll bar's width so that both fit, for example 300 becomes 283 with a 17-pixel bar.
    const int Width = Panel->minimumWidth();
    Panel->setMinimumWidth(Width - Scroll->verticalScrollBar()->sizeHint().width());
    Scroll->setWidget(Panel);
    Scroll->setFixedWidth(Width);
    FChartRow->addWidget(Scroll);
}

void TChartPage::ClearChart() {
    TChartModel& M = Chart1->EditModel();
    M.Points.clear();
    M.Footer.clear();
    // With HasRange false, the chart widget gives no tooltips and ignores drags until statistics
    // are applied again.
    M.HasRange = false;
    FPanels.SetStatusPanel(TStatusPanel::DataSpan, QString());
    FPanels.SetStatusPanel(TStatusPanel::ChartNote, QString());
}

void TChartPage::dtStartDateChange() {
    UpdateChart();
}

void TChartPage::chkShowHeatingOilClick() {
    TChartModel& M = Chart1->EditModel();
    M.ShowOil = chkShowHeatingOil->isChecked();
    M.ShowTemperature = chkShowTemperature->isChecked();
    // The legend and its position picker are shown only while both series are shown. Unticking
    // either box hides them.
    M.LegendVisible = M.ShowOil && M.ShowTemperature;
    lblLegendPos->setVisible(M.LegendVisible);
    cmbLegend->setVisible(M.LegendVisible);
}

void TChartPage::chkShowForecastClick() {
    Chart1->EditModel().ShowForecast = chkShowForecast->isChecked();
}

void TChartPage::cmbLegendChange() {
    TChartModel& M = Chart1->EditModel();
    const int Item = cmbLegend->currentIndex();
    const TLegendPosition Positions[] = {TLegendPosition::Right, TLegendPosition::Left, TLegendPosition::Top,
                                         TLegendPosition::Bottom};
    // Index 4 ("Hide") and -1 (no item) keep the last position. A later choice of 0 to 3 both
    // moves the legend and shows it again.
    if (Item >= 0 && Item < 4)
        M.LegendPosition = Positions[Item];
    M.LegendVisible = Item != 4;
}

void TChartPage::ColorBtnClick() {
    TChartModel& M = Chart1->EditModel();
    // Both flags flip together, so a second click restores the colour and gradient look.
    M.Monochrome = !M.Monochrome;
    M.Gradient = !M.Gradient;
}

void TChartPage::CopyChartBtnClick() {
    // The image is rendered at the widget's current size, so the copy matches what is on screen.
    QGuiApplication::clipboard()->setImage(Chart1->Picture());
    ShowMessageBox(TMessageKind::Information, CopiedText);
}

void TChartPage::SaveChartBtnClick() {
    TSaveFileRequest Request;
    Request.Title = QStringLiteral("Save Chart");
    Request.Filters = {BitmapFilter, PngFilter};
    // No default extension: a dialog adds it whatever filter was chosen, and a PNG would
    // be named ".bmp". The chosen filter's extension is added below instead.
    Request.FileName = QStringLiteral("chart");
    const auto Answer = AskSaveFileName(Request);
    // If no file name is returned, a message says nothing was saved.
    if (!Answer) {
        ShowMessageBox(TMessageKind::Information, QStringLiteral("Chart was not saved."));
        return;
    }
    // The extension is chosen from the filter index the dialog returned.
    const QString Path = ChartPicturePath(Answer->Path, Answer->FilterIndex);
    QString Error;
    // The error text filled in by WriteChartPicture is shown together with the path that failed.
    if (!WriteChartPicture(Chart1->Picture(), Path, &Error))
        ShowMessageBox(TMessageKind::Error, NotSavedMessage(Path, Error) +
                                                QStringLiteral("\r\rThe chart could not be saved as\r") +
                                                Path);
}

void TChartPage::ToolButton7Click() {
    TChartModel& M = Chart1->EditModel();
    // The next depth is computed from the current one. The model edit schedules the repaint.
    M.DepthPercent = DeeperView(M.DepthPercent);
}

void TChartPage::ToolButton8Click() {
    TChartModel& M = Chart1->EditModel();
    M.DepthPercent = ShallowerView(M.DepthPercent);
}

void TChartPage::AllDataClick() {
    // If the readings have no span, the pickers and chart stay as they are.
    if (const auto Span = SpanOfReadings(FReadings))
        SetRange(Span->First, Span->Last);
}

TPickedRange TChartPage::Range() const {
    return {DateTimeFromQDateTime(dtStartDate->dateTime()), DateTimeFromQDateTime(dtEndDate->dateTime())};
}

void TChartPage::SetRange(qint64 FirstDay, qint64 LastDay) {
    // The day numbers become TDateTime values for the pickers. UpdateChart then redraws once for
    // the new range.
    SetPickers(double(FirstDay), double(LastDay));
    UpdateChart();
}
