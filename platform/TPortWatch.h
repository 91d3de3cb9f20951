#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

// Notices serial ports coming and going by a light poll of the port list: the list is
// read every interval and Changed is emitted when it differs from the last one. A poll
// works alike on every system and needs no event hook.
class TPortWatch : public QObject {
    Q_OBJECT
public:
    using TLister = std::function<QStringList()>;
    static constexpr int DefaultIntervalMs = 2000;

    explicit TPortWatch(TLister Lister, QObject* Parent = nullptr);

    // Takes the present list as the starting point and polls every IntervalMs.
    void Start(int IntervalMs = DefaultIntervalMs);
    void Stop();
    // One poll now; true when the list changed.
    bool Poll();

signals:
    void Changed();

private:
    TLister FLister;
    QStringList FLast;
    QTimer FTimer;
};
