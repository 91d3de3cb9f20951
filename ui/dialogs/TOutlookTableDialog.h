#pragma once

#include "data/TOutlookTables.h"

#include <QDialog>

class QTableWidget;

// A small window with one of the outlook's tables: copy it or save it as CSV.
class TOutlookTableDialog : public QDialog {
    Q_OBJECT
public:
    // FileName is the name the save dialog proposes ("deliveries.csv").
    TOutlookTableDialog(const QString& Title, const TOutlookTable& Table, const QString& FileName,
                        QWidget* Parent = nullptr);

    void CopyTable() const;
    // Asks for a file through the dialog seam and writes the table; false when cancelled
    // or the file could not be written (with a message).
    bool SaveTable();

private:
    TOutlookTable FTable;
    QString FFileName;
};
