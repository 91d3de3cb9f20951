#pragma once

#include <QStringList>

// The downloads chosen once the list was made again: a path listed before keeps its
// tick, a path new to the list (a new download, or a file renamed) arrives chosen, and
// a path gone from the list is dropped. In the order of Listed.
QStringList ChosenAfterRefresh(const QStringList& Listed, const QStringList& ListedBefore,
                               const QStringList& ChosenBefore);
