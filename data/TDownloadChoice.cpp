/*
 * A path is kept when it was chosen before or was not listed before. Sets make each lookup
 * constant-time, and a path listed twice stays twice.
 */
#include "data/TDownloadChoice.h"

#include <QSet>

QStringList ChosenAfterRefresh(const QStringList& Listed, const QStringList& ListedBefore,
                               const QStringList& ChosenBefore) {
    const QSet<QString> Before(ListedBefore.cbegin(), ListedBefore.cend());
    const QSet<QString> Chosen(ChosenBefore.cbegin(), ChosenBefore.cend());
    QStringList Result;
    for (const QString& Path : Listed)
        if (!Before.contains(Path) || Chosen.contains(Path))
            Result << Path;
    return Result;
}
