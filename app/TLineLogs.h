#pragma once

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QStringList>

// A bounded list of text lines, newest at the end. Listeners (the window's memos,
// the command-line tool) follow it through Changed.
class TLineLog : public QObject {
    Q_OBJECT
public:
    explicit TLineLog(int MaxLinesBeforeAdd, QObject* Parent = nullptr);

    const QStringList& Lines() const { return FLines; }
    QString LastLine() const { return FLines.isEmpty() ? QString() : FLines.last(); }
    // The most lines the log holds right after an add.
    int MaxLines() const { return FMaxLinesBeforeAdd + 1; }
    void Clear();

signals:
    void Changed();
    // Finer-grained than Changed, for a memo that must not rewrite what the user typed.
    void LineAdded(const QString& Line);
    void Cleared();

protected:
    // Drops the oldest lines while more than the bound are held: once full, a log
    // keeps its newest lines, which are the ones a user is looking for.
    void Trim();
    void Append(const QString& Line);

    // Whether a line equal to Line ignoring letter case is held.
    bool HoldsIgnoringCase(const QString& Line) const;

private:
    friend class TLineLogBatch;
    void Notify();
    int FHeld = 0;
    bool FPending = false;
    QStringList FLines;
    int FMaxLinesBeforeAdd;
    // How many held lines there are of each case-folded text: a repeated line is found
    // without going through the log.
    QHash<QString, int> FKeys;
};

// Holds back a log's Changed signals while it lives and sends one at the end when the
// log changed: a long run of additions (loading many downloads) redraws its listeners
// once instead of once a line.
class TLineLogBatch {
public:
    explicit TLineLogBatch(TLineLog& Log) : FLog(Log) { ++FLog.FHeld; }
    ~TLineLogBatch();
    TLineLogBatch(const TLineLogBatch&) = delete;
    TLineLogBatch& operator=(const TLineLogBatch&) = delete;

private:
    TLineLog& FLog;
};

// The user's log: time-stamped lines, each shown once. At most 101 lines.
class TStatusLog : public TLineLog {
    Q_OBJECT
public:
    explicit TStatusLog(QObject* Parent = nullptr) : TLineLog(100, Parent) {}
    // Adds "dddd h:nn: Text" (local time of the program clock) unless an equal line,
    // ignoring letter case, is already held.
    void AddStatusLine(const QString& Text);

private:
    // The stamp of the current minute, formatted once a minute.
    QString Stamp(const QDateTime& Now);
    QDate FStampDate;
    int FStampMinute = -1;
    QLocale FStampLocale;
    QString FStamp;
};

// The support log: plain lines, equal lines allowed. At most 301 lines right after AddDebug.
class TDebugLog : public TLineLog {
    Q_OBJECT
public:
    explicit TDebugLog(QObject* Parent = nullptr) : TLineLog(300, Parent) {}
    void AddDebug(const QString& Text);
    // The download's reply headers go straight to the list, outside the bound.
    void AppendUnbounded(const QString& Text) { Append(Text); }
};
