/*
 * Shows one outlook table read-only in a grid, with buttons that copy it to the clipboard or save
 * it as CSV through the save-file dialog. The dialog keeps its own copy of the table, which
 * CopyTable and SaveTable turn into text; the grid is only for looking at.
 */
#include "ui/dialogs/TOutlookTableDialog.h"

#include "app/TFileDialog.h"
#include "app/TFileProblem.h"
#include "app/TMessageBox.h"
#include "app/TSafeFile.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TOutlookTableDialog::TOutlookTableDialog(const QString& Title, const TOutlookTable& Table,
                                         const QString& FileName, QWidget* Parent)
    : QDialog(Parent), FTable(Table), FFileName(FileName) {
    setWindowTitle(Title);
    auto* Layout = new QVBoxLayout(this);

    auto* grdTable = Named(
        new QTableWidget(static_cast<int>(Table.Rows.size()), static_cast<int>(Table.Header.size()), this),
        QStringLiteral("grdTable"));
    grdTable->setHorizontalHeaderLabels(Table.Header);
    grdTable->verticalHeader()->hide();
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTable->setAlternatingRowColors(true);
    // Cells beyond the header's width are dropped, and a row shorter than the header leaves its
    // last cells empty.
    for (int Row = 0; Row < Table.Rows.size(); ++Row)
        for (int Column = 0; Column < Table.Rows[Row].size() && Column < Table.Header.size(); ++Column) {
            auto* Item = new QTableWidgetItem(Table.Rows[Row][Column]);
            // Dates and months read from the left, numbers line up on the right.
            Item->setTextAlignment(Column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            grdTable->setItem(Row, Column, Item);
        }
    grdTable->resizeColumnsToContents();
    grdTable->horizontalHeader()->setStretchLastSection(true);
    Layout->addWidget(grdTable, 1);
    // The empty-table label appears below the grid, which still shows its header.
    if (Table.Rows.isEmpty())
        Layout->addWidget(Named(new QLabel(Table.EmptyText, this), QStringLiteral("lblEmpty")));

    auto* Buttons = new QHBoxLayout;
    auto* btnCopy = Named(new QPushButton(QStringLiteral("Copy"), this), QStringLiteral("btnCopy"));
    auto* btnSave = Named(new QPushButton(QStringLiteral("Save as CSV..."), this), QStringLiteral("btnSave"));
    auto* btnClose = Named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("btnClose"));
    Buttons->addWidget(btnCopy);
    Buttons->addWidget(btnSave);
    Buttons->addStretch(1);
    Buttons->addWidget(btnClose);
    Layout->addLayout(Buttons);
    connect(btnCopy, &QPushButton::clicked, this, &TOutlookTableDialog::CopyTable);
    connect(btnSave, &QPushButton::clicked, this, &TOutlookTableDialog::SaveTable);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // The width is the columns' widths plus 40, kept between 360 and 900: three columns of 100
    // give 340, which becomes 360.
    int Width = 40;
    for (int Column = 0; Column < grdTable->columnCount(); ++Column)
        Width += grdTable->columnWidth(Column);
    // As tall as the rows need, within reason: a year of months fits without scrolling.
    const int Height = 110 + grdTable->horizontalHeader()->sizeHint().height() +
                       static_cast<int>(Table.Rows.size()) * grdTable->verticalHeader()->defaultSectionSize();
    // With a 25-pixel header and 30-pixel rows, twelve rows give 110 + 25 + 360 = 495, inside the
    // 200 to 560 bounds; rows beyond the height scroll.
    resize(qBound(360, Width, 900), qBound(200, Height, 560));
}

void TOutlookTableDialog::CopyTable() const {
    QGuiApplication::clipboard()->setText(TableClipboardText(FTable));
}

// FFileName is only the proposed name; the text written comes from TableCsv on the kept table.
bool TOutlookTableDialog::SaveTable() {
    const std::optional<TSaveFileAnswer> Answer =
        AskSaveFileName({QStringLiteral("Save as CSV"),
                         {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*)")},
                         0,
                         QStringLiteral("csv"),
                         FFileName});
    if (!Answer)
        return false;
    QString Error;
    // A failed write shows a message naming the path. The dialog stays open whether or not the
    // file is written.
    if (!WriteFileSafely(Answer->Path, TableCsv(FTable), &Error)) {
        ShowMessageBox(TMessageKind::Error, NotSavedMessage(Answer->Path, Error) +
                                                QStringLiteral("\r\rThe table could not be saved as\r") +
                                                Answer->Path);
        return false;
    }
    return true;
}
