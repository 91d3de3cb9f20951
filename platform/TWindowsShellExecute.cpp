#include "platform/TShellExecute.h"

#include "platform/win/TWinShell.h"

#include <QDir>

int SystemShellExecute(const QString& FileName, const QString& Parameters) {
    // The program builds its file names with "/"; web addresses keep theirs.
    const QString Name =
        FileName.contains(QStringLiteral("://")) ? FileName : QDir::toNativeSeparators(FileName);
    return ShellExecuteOpen(Name.toLocal8Bit().toStdString(), Parameters.toLocal8Bit().toStdString());
}
