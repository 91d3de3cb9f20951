#include "data/TDayCollection.h"

#include <algorithm>

namespace {

bool KeyLess(const QString& A, const QString& B) {
    bool OkA = false;
    bool OkB = false;
    const qint64 DayA = A.toLongLong(&OkA);
    const qint64 DayB = B.toLongLong(&OkB);
    if (OkA && OkB)
        return DayA < DayB;
    return A.compare(B, Qt::CaseInsensitive) < 0;
}

} // namespace

const TDayEntry* TDayCollection::FindEntry(const QString& Key) const {
    const auto Found = FIndex.constFind(Key);
    return Found == FIndex.constEnd() ? nullptr : &FEntries[*Found];
}

const TTolvikDayRecord* TDayCollection::Find(const QString& Key) const {
    const TDayEntry* Entry = FindEntry(Key);
    return Entry ? Entry->Record : nullptr;
}

bool TDayCollection::AddIfAbsent(const QString& Key, const TTolvikDayRecord* Record, const QString& Source) {
    if (FIndex.contains(Key))
        return false;
    FIndex.insert(Key, FEntries.size());
    FEntries.append({Key, Record, Source});
    return true;
}

void TDayCollection::Sort() {
    std::stable_sort(FEntries.begin(), FEntries.end(),
                     [](const TDayEntry& A, const TDayEntry& B) { return KeyLess(A.Key, B.Key); });
    Reindex();
}

void TDayCollection::Clear() {
    FEntries.clear();
    FIndex.clear();
}

void TDayCollection::Reindex() {
    FIndex.clear();
    for (qsizetype I = 0; I < FEntries.size(); ++I)
        FIndex.insert(FEntries[I].Key, I);
}

TDayCollection& DayCollection() {
    static TDayCollection Collection;
    return Collection;
}
