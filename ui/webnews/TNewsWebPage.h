#pragma once

#include <QElapsedTimer>
#include <QWebEnginePage>

class QWebEngineNewWindowRequest;

// The news page's web page. It shows what the program asked for and nothing else: the
// news address with its redirects, or the offline page from memory. Whatever a page
// asks to open beyond that (a link, a new window, a script's window.open) never opens
// in the program; it goes to the user's browser or mail program, and only when it is a
// web or mail address asked for by the user's click. Everything else is refused and
// written to the debug log. Script dialogs are logged and answered at once, so that no
// page can hold the window.
class TNewsWebPage : public QWebEnginePage {
public:
    explicit TNewsWebPage(QObject* Parent = nullptr);

    // The next main-frame load is one the program asked for.
    void ExpectWebPage() { FExpected = TExpected::WebPage; }
    void ExpectHtml() { FExpected = TExpected::Html; }
    // The load the program asked for has finished; the page now stays where it is.
    void LoadFinished() { FExpected = TExpected::Nothing; }
    // The user clicked or pressed a key in the page just now.
    void NoteUserInput() { FUserInput.start(); }

protected:
    bool acceptNavigationRequest(const QUrl& Url, NavigationType Type, bool IsMainFrame) override;
    void javaScriptAlert(const QUrl& Origin, const QString& Message) override;
    bool javaScriptConfirm(const QUrl& Origin, const QString& Message) override;
    bool javaScriptPrompt(const QUrl& Origin, const QString& Message, const QString& DefaultValue,
                          QString* Result) override;
    QStringList chooseFiles(FileSelectionMode Mode, const QStringList& OldFiles,
                            const QStringList& AcceptedMimeTypes) override;

private:
    enum class TExpected { Nothing, WebPage, Html };

    void NewWindowRequested(QWebEngineNewWindowRequest& Request);
    bool UserJustActed() const;
    // Hands Url to the user's browser or mail program when it is allowed to leave.
    void OpenOutside(const QUrl& Url, bool ByTheUser);

    TExpected FExpected = TExpected::Nothing;
    QElapsedTimer FUserInput;
};
