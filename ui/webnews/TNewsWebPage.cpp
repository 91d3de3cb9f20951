#include "ui/webnews/TNewsWebPage.h"

#include "app/TProgramLogs.h"
#include "app/TShellLauncher.h"
#include "data/TExternalAddress.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>

namespace {

// A click's link arrives well within this; a script's later navigation does not count
// as the user's.
constexpr qint64 UserActionMilliseconds = 2000;

QString Shown(const QUrl& Url) {
    // A page can name long data addresses; the log needs the start only.
    const QString Text = Url.toString();
    return Text.size() > 200 ? Text.left(200) + QStringLiteral("...") : Text;
}

bool IsFrameContent(const QUrl& Url) {
    const QString Scheme = Url.scheme().toLower();
    return IsWebAddress(Url) || Scheme == u"about" || Scheme == u"data" || Scheme == u"blob";
}

} // namespace

TNewsWebPage::TNewsWebPage(QObject* Parent) : QWebEnginePage(Parent) {
    // An address the engine cannot show itself (ssh:, mailto:, a registered handler) goes
    // to the desktop only when acceptNavigationRequest accepts it, which it never does:
    // letting every such address ask means each one is judged and logged there.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    // Not opened in a view of ours, the request is dropped after this.
    connect(this, &QWebEnginePage::newWindowRequested, this, &TNewsWebPage::NewWindowRequested);
}

void TNewsWebPage::NewWindowRequested(QWebEngineNewWindowRequest& Request) {
    OpenOutside(Request.requestedUrl(), Request.isUserInitiated());
}

bool TNewsWebPage::acceptNavigationRequest(const QUrl& Url, NavigationType Type, bool IsMainFrame) {
    if (!IsMainFrame) {
        if (IsFrameContent(Url))
            return true;
        AddDebug(QStringLiteral("The news page's frame was not let open \"%1\".").arg(Shown(Url)));
        return false;
    }
    // An ordinary link opens in the user's browser: the news page stays.
    if (Type == NavigationTypeLinkClicked) {
        OpenOutside(Url, UserJustActed());
        return false;
    }
    if ((FExpected == TExpected::WebPage && IsWebAddress(Url)) ||
        (FExpected == TExpected::Html && Url.scheme().compare(u"data", Qt::CaseInsensitive) == 0))
        return true;
    AddDebug(QStringLiteral("The news page was not let leave for \"%1\".").arg(Shown(Url)));
    return false;
}

bool TNewsWebPage::UserJustActed() const {
    return FUserInput.isValid() && FUserInput.elapsed() < UserActionMilliseconds;
}

void TNewsWebPage::OpenOutside(const QUrl& Url, bool ByTheUser) {
    if (!ByTheUser) {
        AddDebug(QStringLiteral("The news page asked to open \"%1\" without a click; it was not opened.")
                     .arg(Shown(Url)));
        return;
    }
    if (!IsSafeExternalAddress(Url)) {
        AddDebug(QStringLiteral("The news page asked to open \"%1\", which is not a web or mail address; "
                                "it was not opened.")
                     .arg(Shown(Url)));
        return;
    }
    // Not from inside the engine's call: the shell may show a message box.
    const QString Address = ExternalAddressText(Url);
    QMetaObject::invokeMethod(
        this, [Address] { ShellOpen(Address); }, Qt::QueuedConnection);
}

void TNewsWebPage::javaScriptAlert(const QUrl& Origin, const QString& Message) {
    AddDebug(QStringLiteral("The news page %1 showed an alert: %2").arg(Shown(Origin), Message));
}

bool TNewsWebPage::javaScriptConfirm(const QUrl& Origin, const QString& Message) {
    AddDebug(QStringLiteral("The news page %1 asked to confirm: %2").arg(Shown(Origin), Message));
    return false;
}

bool TNewsWebPage::javaScriptPrompt(const QUrl& Origin, const QString& Message, const QString&, QString*) {
    AddDebug(QStringLiteral("The news page %1 asked for a text: %2").arg(Shown(Origin), Message));
    return false;
}

QStringList TNewsWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
    AddDebug(QStringLiteral("The news page asked for a file; none was given."));
    return {};
}
