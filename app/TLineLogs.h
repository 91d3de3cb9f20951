#pragma once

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

private:
    QStringList FLines;
    int FMaxLinesBeforeAdd;
};

// The user's log: time-stamped lines, each shown once. At most 101 lines.
class TStatusLog : public TLineLog {
    Q_OBJECT
public:
    explicit TStatusLog(QObject* Parent = nullptr) : TLineLog(100, Parent) {}
    // Adds "dddd h:nn: Text" (local time of the program clock) unless an equal line,
    // ignoring letter case, is already held.
    void AddStatusLine(const QString& Text);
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
