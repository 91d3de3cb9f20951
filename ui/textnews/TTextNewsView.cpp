#include "ui/textnews/TTextNewsView.h"

#include "app/TProgramLogs.h"
#include "app/TShellLauncher.h"
#include "data/TExternalAddress.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace {

// A news server that answers nothing within this counts as offline.
constexpr int TransferTimeoutMs = 15000;

QString Shown(const QUrl& Url) {
    const QString Text = Url.toString();
    return Text.size() > 200 ? Text.left(200) + QStringLiteral("...") : Text;
}

// The page's text: the charset the server or the page names, else UTF-8.
QString DecodedPage(const QByteArray& Bytes, const QByteArray& ContentType) {
    const qsizetype At = ContentType.toLower().indexOf("charset=");
    if (At >= 0) {
        QStringDecoder Decoder(ContentType.mid(At + 8).trimmed().replace('"', ""));
        if (Decoder.isValid())
            return Decoder.decode(Bytes);
    }
    QStringDecoder Decoder = QStringDecoder::decoderForHtml(Bytes);
    if (!Decoder.isValid())
        Decoder = QStringDecoder(QStringDecoder::Utf8);
    return Decoder.decode(Bytes);
}

bool IsSuccess(const QNetworkReply& Reply) {
    const int Status = Reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return Reply.error() == QNetworkReply::NoError && Status >= 200 && Status < 300;
}

} // namespace

TTextNewsView::TTextNewsView(QWidget* Parent) : QTextBrowser(Parent) {
    setObjectName(QStringLiteral("TextNews"));
    setContextMenuPolicy(Qt::NoContextMenu);
    // Links never open in the view itself; LinkClicked decides where they go.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // A redirect may not go from https: to http:.
    FNetwork.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    connect(this, &QTextBrowser::anchorClicked, this, &TTextNewsView::LinkClicked);
}

TTextNewsView::~TTextNewsView() {
    if (FReply)
        FReply->abort();
}

void TTextNewsView::Navigate(const QUrl& Address) {
    if (FReply)
        FReply->abort();
    if (!IsWebAddress(Address)) {
        AddDebug(QStringLiteral("The news page was not let open \"%1\".").arg(Shown(Address)));
        Complete(false, Address);
        return;
    }
    QNetworkRequest Request(Address);
    Request.setTransferTimeout(TransferTimeoutMs);
    FReply = FNetwork.get(Request);
    connect(FReply, &QNetworkReply::downloadProgress, this, [Reply = FReply](qint64 Received, qint64) {
        if (Received > MaxPageBytes)
            Reply->abort();
    });
    connect(FReply, &QNetworkReply::finished, this, [this, Reply = FReply] { ReplyFinished(Reply); });
}

void TTextNewsView::ReplyFinished(QNetworkReply* Reply) {
    Reply->deleteLater();
    if (Reply == FReply)
        FReply = nullptr;
    // The address it ended on, after redirects, as the web engine reports it.
    const QUrl Address = Reply->url();
    if (!IsSuccess(*Reply)) {
        Complete(false, Address);
        return;
    }
    // Laid out whole, a huge page would hold the window for minutes.
    const QByteArray Bytes = Reply->read(MaxPageBytes + 1);
    if (Bytes.size() > MaxPageBytes) {
        AddDebug(QStringLiteral("The news page \"%1\" is too large to show.").arg(Shown(Address)));
        Complete(false, Address);
        return;
    }
    const QByteArray ContentType = Reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    FLocalResources = false;
    document()->setBaseUrl(Address);
    if (ContentType.toLower().startsWith("text/plain"))
        setPlainText(DecodedPage(Bytes, ContentType));
    else
        setHtml(DecodedPage(Bytes, ContentType));
    Complete(true, Address);
}

void TTextNewsView::ShowHtml(const QByteArray& Html, const QUrl& BaseAddress) {
    if (FReply)
        FReply->abort();
    FLocalResources = BaseAddress.isLocalFile();
    // The folder itself, so that relative names resolve inside it.
    QUrl Base = BaseAddress;
    if (Base.isLocalFile() && !Base.path().endsWith(u'/'))
        Base.setPath(Base.path() + u'/');
    document()->setBaseUrl(Base);
    setHtml(DecodedPage(Html, {}));
    Complete(true, QUrl(QStringLiteral("data:text/html")));
}

void TTextNewsView::SetDocumentComplete(TDocumentComplete Handler) {
    FDocumentComplete = std::move(Handler);
}

void TTextNewsView::Complete(bool Loaded, const QUrl& Address) {
    if (FDocumentComplete)
        FDocumentComplete(Loaded, Address);
}

QVariant TTextNewsView::loadResource(int Type, const QUrl& Name) {
    const QUrl Resolved = document()->baseUrl().resolved(Name);
    if (!FLocalResources || !Resolved.isLocalFile()) {
        AddDebug(QStringLiteral("The news page's picture \"%1\" was not loaded.").arg(Shown(Resolved)));
        return {};
    }
    return QTextBrowser::loadResource(Type, Resolved);
}

void TTextNewsView::LinkClicked(const QUrl& Address) {
    // anchorClicked comes from the user's click or key only: this view runs no scripts.
    const QUrl Resolved = document()->baseUrl().resolved(Address);
    if (!IsSafeExternalAddress(Resolved)) {
        AddDebug(QStringLiteral("The news page asked to open \"%1\", which is not a web or mail address; "
                                "it was not opened.")
                     .arg(Shown(Resolved)));
        return;
    }
    // Not from inside the click's handling: the shell may show a message box.
    const QString Text = ExternalAddressText(Resolved);
    QMetaObject::invokeMethod(
        this, [Text] { ShellOpen(Text); }, Qt::QueuedConnection);
}
