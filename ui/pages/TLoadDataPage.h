#pragma once

#include "data/TDownloadHistory.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QRadioButton;
class QToolButton;

// The Load Data page: the stored downloads, and the choice between merging them all
// and looking at a ticked few. The user's ticks stay while the program runs; a new
// download arrives ticked.
class TLoadDataPage : public QWidget {
    Q_OBJECT
public:
    // Lists the stored downloads in load order (and makes that list the history's).
    using TLister = std::function<QList<TDownloadItem>()>;
    TLoadDataPage(TLister Lister, QWidget* Parent = nullptr);

    // Lists the downloads again; the items are rebuilt only when files came or went,
    // keeping the ticks of files still listed. True when they were rebuilt.
    bool LoadDataInfo();
    // The paths Apply loads: every listed one in the automatic choice, else the ticked.
    QStringList ChosenPaths() const;
    QStringList TickedPaths() const;
    bool LoadAllChosen() const;
    // What the last load brought ("Loaded 2 of 3 downloads").
    void ShowLoaded(const QString& Text);
    QString LoadedText() const;

    void rbLoadSelectClick();

signals:
    // Apply was pressed, or the automatic choice was made again after the individual one.
    void ApplyRequested();

private:
    TLister FLister;
    QStringList FPaths;
    QRadioButton* rbLoadAuto = nullptr;
    QRadioButton* rbLoadSelect = nullptr;
    QListWidget* chkLoadList = nullptr;
    QToolButton* btnLoadApply = nullptr;
    QLabel* lblLoaded = nullptr;
};
