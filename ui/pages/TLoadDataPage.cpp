/*
 * Lets the user either load every stored download or tick single ones in a list. The list is
 * filled from the lister passed in, and each row's position matches an entry in FPaths.
 * LoadDataInfo refreshes the list only when the paths have changed and keeps the ticks that
 * ChosenAfterRefresh decides to keep. Apply, or going back to the automatic choice, emits
 * ApplyRequested, and the owner then reads ChosenPaths and reports the result through ShowLoaded.
 */
#include "ui/pages/TLoadDataPage.h"

#include "app/TNativePath.h"
#include "data/TDownloadChoice.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>

TLoadDataPage::TLoadDataPage(TLister Lister, QWidget* Parent) : QWidget(Parent), FLister(std::move(Lister)) {
    setObjectName(QStringLiteral("tabLoadData"));
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(24, 16, 24, 12);
    rbLoadAuto =
        Named(new QRadioButton(QStringLiteral("Automatically load and merge all previous downloads"), this),
              QStringLiteral("rbLoadAuto"));
    rbLoadSelect = Named(new QRadioButton(QStringLiteral("Choose individual downloads to look at :"), this),
                         QStringLiteral("rbLoadSelect"));
    rbLoadAuto->setChecked(true);
    // Both radio buttons use one handler, which enables or disables the list and Apply from the
    // selected choice.
    connect(rbLoadAuto, &QRadioButton::clicked, this, &TLoadDataPage::rbLoadSelectClick);
    connect(rbLoadSelect, &QRadioButton::clicked, this, &TLoadDataPage::rbLoadSelectClick);
    // Apply is disabled in the automatic choice, so going back to it loads everything at once.
    connect(rbLoadAuto, &QRadioButton::toggled, this, [this](bool Checked) {
        if (Checked)
            emit ApplyRequested();
    });
    chkLoadList = Named(new QListWidget(this), QStringLiteral("chkLoadList"));
    // The list starts disabled because the automatic choice is checked.
    chkLoadList->setEnabled(false);
    chkLoadList->setUniformItemSizes(true);
    btnLoadApply = Named(new QToolButton(this), QStringLiteral("btnLoadApply"));
    btnLoadApply->setText(QStringLiteral("Apply"));
    btnLoadApply->setMinimumSize(90, 28);
    connect(btnLoadApply, &QToolButton::clicked, this, &TLoadDataPage::ApplyRequested);
    lblLoaded = Named(new QLabel(this), QStringLiteral("lblLoaded"));
    lblLoaded->setStyleSheet(QStringLiteral("font-weight: bold; color: %1;").arg(HeadingColour.name()));
    Layout->addWidget(rbLoadAuto);
    Layout->addWidget(rbLoadSelect);
    Layout->addWidget(chkLoadList, 1);
    auto* Bottom = new QHBoxLayout;
    Bottom->addWidget(lblLoaded);
    Bottom->addStretch();
    Bottom->addWidget(btnLoadApply);
    Layout->addLayout(Bottom);
}

bool TLoadDataPage::LoadDataInfo() {
    const QList<TDownloadItem> Items = FLister();
    QStringList Paths;
    Paths.reserve(Items.size());
    for (const TDownloadItem& Item : Items)
        Paths << Item.Path;
    // An unchanged list returns false without rebuilding, so the user's ticks stay. For example,
    // with no downloads at all on the first call, both sides are empty and the count is 0.
    if (Paths == FPaths && chkLoadList->count() == Items.size())
        return false;

    // The old ticks are read before FPaths is replaced, because TickedPaths maps rows through the
    // old FPaths.
    const QStringList Chosen = ChosenAfterRefresh(Paths, FPaths, TickedPaths());
    const QSet<QString> Ticked(Chosen.cbegin(), Chosen.cend());
    // Screen updates are paused while the list is rebuilt and resumed afterwards.
    chkLoadList->setUpdatesEnabled(false);
    chkLoadList->clear();
    for (const TDownloadItem& Item : Items) {
        auto* Entry = new QListWidgetItem(Item.Text, chkLoadList);
        Entry->setFlags(Entry->flags() | Qt::ItemIsUserCheckable);
        Entry->setCheckState(Ticked.contains(Item.Path) ? Qt::Checked : Qt::Unchecked);
        // The tooltip shows the full path in the platform's own form.
        Entry->setToolTip(NativePathText(Item.Path));
    }
    chkLoadList->setUpdatesEnabled(true);
    FPaths = Paths;
    // The count shown belongs to the list before this one.
    lblLoaded->clear();
    return true;
}

QStringList TLoadDataPage::TickedPaths() const {
    QStringList Ticked;
    for (int I = 0; I < chkLoadList->count() && I < FPaths.size(); ++I)
        if (chkLoadList->item(I)->checkState() == Qt::Checked)
            Ticked << FPaths[I];
    return Ticked;
}

QStringList TLoadDataPage::ChosenPaths() const {
    // The automatic choice returns every listed path, ticked or not.
    return LoadAllChosen() ? FPaths : TickedPaths();
}

bool TLoadDataPage::LoadAllChosen() const {
    return rbLoadAuto->isChecked();
}

void TLoadDataPage::ShowLoaded(const QString& Text) {
    lblLoaded->setText(Text);
}

QString TLoadDataPage::LoadedText() const {
    return lblLoaded->text();
}

void TLoadDataPage::rbLoadSelectClick() {
    const bool Choose = rbLoadSelect->isChecked();
    chkLoadList->setEnabled(Choose);
    btnLoadApply->setEnabled(Choose);
}
