#include "ui/pages/TLoadDataPage.h"

#include "app/TNativePath.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QBoxLayout>
#include <QHash>
#include <QListWidget>
#include <QRadioButton>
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
    connect(rbLoadAuto, &QRadioButton::clicked, this, &TLoadDataPage::rbLoadSelectClick);
    connect(rbLoadSelect, &QRadioButton::clicked, this, &TLoadDataPage::rbLoadSelectClick);
    chkLoadList = Named(new QListWidget(this), QStringLiteral("chkLoadList"));
    chkLoadList->setEnabled(false);
    chkLoadList->setUniformItemSizes(true);
    btnLoadApply = Named(new QToolButton(this), QStringLiteral("btnLoadApply"));
    btnLoadApply->setText(QStringLiteral("Apply"));
    btnLoadApply->setMinimumSize(90, 28);
    connect(btnLoadApply, &QToolButton::clicked, this, &TLoadDataPage::ApplyRequested);
    Layout->addWidget(rbLoadAuto);
    Layout->addWidget(rbLoadSelect);
    Layout->addWidget(chkLoadList, 1);
    auto* Bottom = new QHBoxLayout;
    Bottom->addStretch();
    Bottom->addWidget(btnLoadApply);
    Layout->addLayout(Bottom);
}

void TLoadDataPage::LoadDataInfo() {
    const QList<TDownloadItem> Items = FLister();
    QStringList Paths;
    Paths.reserve(Items.size());
    for (const TDownloadItem& Item : Items)
        Paths << Item.Path;
    if (Paths == FPaths && chkLoadList->count() == Items.size())
        return;

    QHash<QString, bool> Kept;
    for (int I = 0; I < chkLoadList->count() && I < FPaths.size(); ++I)
        Kept.insert(FPaths[I], chkLoadList->item(I)->checkState() == Qt::Checked);
    chkLoadList->setUpdatesEnabled(false);
    chkLoadList->clear();
    for (const TDownloadItem& Item : Items) {
        auto* Entry = new QListWidgetItem(Item.Text, chkLoadList);
        Entry->setFlags(Entry->flags() | Qt::ItemIsUserCheckable);
        Entry->setCheckState(Kept.value(Item.Path, true) ? Qt::Checked : Qt::Unchecked);
        Entry->setToolTip(NativePathText(Item.Path));
    }
    chkLoadList->setUpdatesEnabled(true);
    FPaths = Paths;
}

QList<bool> TLoadDataPage::TicksShown() const {
    QList<bool> Ticks;
    Ticks.reserve(chkLoadList->count());
    for (int I = 0; I < chkLoadList->count(); ++I)
        Ticks << (chkLoadList->item(I)->checkState() == Qt::Checked);
    return Ticks;
}

QList<bool> TLoadDataPage::Ticked() const {
    return LoadAllChosen() ? QList<bool>(chkLoadList->count(), true) : TicksShown();
}

bool TLoadDataPage::LoadAllChosen() const {
    return rbLoadAuto->isChecked();
}

void TLoadDataPage::rbLoadSelectClick() {
    const bool Choose = rbLoadSelect->isChecked();
    chkLoadList->setEnabled(Choose);
    btnLoadApply->setEnabled(Choose);
}
