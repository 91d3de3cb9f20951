/*
 * Keeps entries in a list for order and a hash from key to list position for lookup. AddIfAbsent
 * appends and records the new position itself. Sort moves entries and then rebuilds the hash with
 * Reindex. Keys that parse as integers sort by value, and any other pair sorts by case-insensitive
 * text.
 */
#include "data/TDayCollection.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A key read once for sorting: day counts compare by number, other texts as text.
struct TSortKey {
    // True only when the whole key parses as a 64-bit integer.
    bool Numeric = false;
    qint64 Day = 0;
};

TSortKey SortKeyOf(const QString& Key) {
    bool Ok = false;
    const qint64 Day = Key.toLongLong(&Ok);
    return {Ok, Day};
}

} // namespace

const TDayEntry* TDayCollection::FindEntry(const QString& Key) const {
    const auto Found = FIndex.constFind(Key);
    // The pointer is into FEntries, so it holds only until the list next changes.
    return Found == FIndex.constEnd() ? nullptr : &FEntries[*Found];
}

const TTolvikDayRecord* TDayCollection::Find(const QString& Key) const {
    const TDayEntry* Entry = FindEntry(Key);
    return Entry ? Entry->Record.get() : nullptr;
}

bool TDayCollection::AddIfAbsent(const QString& Key, std::shared_ptr<const TTolvikDayRecord> Record,
                                 const QString& Source) {
    // For a duplicate key, the first reading and its Source are kept.
    if (FIndex.contains(Key))
        return false;
    FIndex.insert(Key, FEntries.size());
    FEntries.append({Key, std::move(Record), Source});
    return true;
}

bool TDayCollection::AddIfAbsent(const QString& Key, const TTolvikDayRecord* Record, const QString& Source) {
    // Shares nothing: the caller owns the reading.
    return AddIfAbsent(Key, std::shared_ptr<const TTolvikDayRecord>(std::shared_ptr<void>(), Record), Source);
}

void TDayCollection::Sort() {
    // Each key is read once, not at every comparison.
    std::vector<std::pair<TSortKey, qsizetype>> Order;
    Order.reserve(static_cast<size_t>(FEntries.size()));
    for (qsizetype I = 0; I < FEntries.size(); ++I)
        Order.push_back({SortKeyOf(FEntries[I].Key), I});
    // Two numeric keys compare by value, so "9" comes before "10" though "10" is less as text.
    // stable_sort keeps equal keys in their earlier order.
    std::stable_sort(Order.begin(), Order.end(), [this](const auto& A, const auto& B) {
        if (A.first.Numeric && B.first.Numeric)
            return A.first.Day < B.first.Day;
        return FEntries[A.second].Key.compare(FEntries[B.second].Key, Qt::CaseInsensitive) < 0;
    });
    // Already in order: nothing moves, and the index stays valid.
    bool Moved = false;
    for (size_t I = 0; I < Order.size() && !Moved; ++I)
        Moved = Order[I].second != static_cast<qsizetype>(I);
    if (!Moved)
        return;
    QList<TDayEntry> Sorted;
    Sorted.reserve(FEntries.size());
    for (const auto& [Key, Index] : Order)
        Sorted.append(std::move(FEntries[Index]));
    FEntries = std::move(Sorted);
    // Positions have changed, so the hash is rebuilt from them.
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
