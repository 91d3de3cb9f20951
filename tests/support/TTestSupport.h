#pragma once

#include "app/TDateTimeText.h"
#include "app/TFileDialog.h"
#include "app/TFilePlaces.h"
#include "app/TMessageBox.h"
#include "app/TProgramLogs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <ctime>
#include <deque>
#include <functional>

// Records every message box and answers it with a queued answer (Ok, or the first
// button's "yes" when nothing is queued). Installed for the lifetime of the object.
class TRecordingMessageSink : public TMessageSink {
public:
    struct TMessage {
        TMessageKind Kind;
        QString Title;
        QString Text;
    };
    TRecordingMessageSink() { SetMessageSink(this); }
    ~TRecordingMessageSink() override { SetMessageSink(nullptr); }
    TMessageAnswer Show(TMessageKind Kind, const QString& Title, const QString& Text,
                        TMessageButtons Buttons) override {
        Messages.append({Kind, Title, Text});
        if (OnShow)
            OnShow();
        if (!Answers.empty()) {
            const TMessageAnswer A = Answers.front();
            Answers.pop_front();
            return A;
        }
        return Buttons == TMessageButtons::Ok || Buttons == TMessageButtons::OkCancel ? TMessageAnswer::Ok
                                                                                      : TMessageAnswer::Yes;
    }
    QList<TMessage> Messages;
    std::deque<TMessageAnswer> Answers;
    std::function<void()> OnShow; // called as each box is shown, before it is answered
};

// Records every save and open dialog and answers it with a queued path (nothing
// queued: cancelled). Installed for the lifetime of the object.
class TRecordingFileDialogSink : public TFileDialogSink {
public:
    TRecordingFileDialogSink() { SetFileDialogSink(this); }
    ~TRecordingFileDialogSink() override { SetFileDialogSink(nullptr); }
    std::optional<TSaveFileAnswer> AskSaveFileName(const TSaveFileRequest& Request) override {
        Requests.append(Request);
        if (Answers.empty())
            return std::nullopt;
        const TSaveFileAnswer A = Answers.front();
        Answers.pop_front();
        return A;
    }
    std::optional<QString> AskOpenFileName(const TOpenFileRequest& Request) override {
        OpenRequests.append(Request);
        if (OpenAnswers.empty())
            return std::nullopt;
        const QString A = OpenAnswers.front();
        OpenAnswers.pop_front();
        return A;
    }
    QList<TSaveFileRequest> Requests;
    std::deque<TSaveFileAnswer> Answers;
    QList<TOpenFileRequest> OpenRequests;
    std::deque<QString> OpenAnswers;
};

// Fixes the program clock for the lifetime of the object.
class TFixedClock {
public:
    explicit TFixedClock(const QDateTime& Time) : FTime(Time) {
        TClock::SetClock([this] { return FTime; });
    }
    ~TFixedClock() { TClock::Reset(); }
    void Set(const QDateTime& Time) { FTime = Time; }
    void AddSecs(int Seconds) { FTime = FTime.addSecs(Seconds); }

private:
    QDateTime FTime;
};

// Empties the program's logs before and after a test.
class TCleanLogs {
public:
    TCleanLogs() { Clear(); }
    ~TCleanLogs() { Clear(); }
    static void Clear() {
        StatusLog().Clear();
        DebugLog().Clear();
    }
};

// Puts the process in the time zone Zone (a TZ value such as "Europe/London") for the
// lifetime of the object; child processes started meanwhile inherit it.
class TTimeZoneOverride {
public:
    explicit TTimeZoneOverride(const char* Zone)
        : FHad(qEnvironmentVariableIsSet("TZ")), FPrevious(qgetenv("TZ")) {
        qputenv("TZ", Zone);
        Apply();
    }
    ~TTimeZoneOverride() {
        if (FHad)
            qputenv("TZ", FPrevious);
        else
            qunsetenv("TZ");
        Apply();
    }
    TTimeZoneOverride(const TTimeZoneOverride&) = delete;
    TTimeZoneOverride& operator=(const TTimeZoneOverride&) = delete;

private:
    static void Apply() {
#ifdef _WIN32
        _tzset();
#else
        tzset();
#endif
    }
    bool FHad;
    QByteArray FPrevious;
};

// A scratch folder set as the program folder for the object's lifetime; the folder set
// before comes back afterwards.
class TScratchProgramFolder {
public:
    TScratchProgramFolder() : FPrevious(ApplicationFolder()) { SetApplicationFolder(Dir.path()); }
    ~TScratchProgramFolder() { SetApplicationFolder(FPrevious); }
    TScratchProgramFolder(const TScratchProgramFolder&) = delete;
    TScratchProgramFolder& operator=(const TScratchProgramFolder&) = delete;

    QTemporaryDir Dir;

private:
    QString FPrevious;
};

// A scratch program folder and a scratch user folder (not made until something is
// written there) set as the file places for the lifetime of the object. With
// ProgramFolderWritable false the program folder counts as one that cannot be written,
// whoever runs the test; its rights stay as they are.
class TScratchFilePlaces {
public:
    explicit TScratchFilePlaces(bool ProgramFolderWritable = true) {
        SetFilePlaces(Program.path(), ProgramFolderWritable, User.filePath(QStringLiteral("Tolvik Zelmo")));
    }
    ~TScratchFilePlaces() { SetApplicationFolder(QString()); }
    TScratchFilePlaces(const TScratchFilePlaces&) = delete;
    TScratchFilePlaces& operator=(const TScratchFilePlaces&) = delete;

    QString ProgramPath(const QString& Name) const { return Program.filePath(Name); }
    QString UserPath(const QString& Name) const {
        return User.filePath(QStringLiteral("Tolvik Zelmo/") + Name);
    }

    QTemporaryDir Program;
    QTemporaryDir User;
};
