/*
 * Checks which addresses may be handed to programs outside this one. IsWebAddress holds for the
 * http and https cases that have a host, and IsSafeExternalAddress also passes mailto addresses
 * that name a recipient. WebAddressFromText reads an address from typed text, and
 * ExternalAddressText gives the encoded form that is passed on. One case table drives the first
 * three checks, so text parsing and address checks must agree on every entry.
 */
#include "data/TExternalAddress.h"

#include <gtest/gtest.h>

namespace {

// Web is also whether WebAddressFromText returns a value for the same text.
struct TAddressCase {
    const char* Text;
    bool Web;
    bool External;
};

// Only the user's browser and mail program may be handed an address; every other
// scheme could start a program.
const TAddressCase AddressCases[] = {
    {"https://www.brisquaysystems.com", true, true},
    {"http://127.0.0.1:8080/zelmo/", true, true},
    {"HTTPS://ACME.EXAMPLE/News?a=1#top", true, true},
    {"https://user@acme.example/", true, true},
    {"mailto:news@acme.example", false, true},
    {"mailto:news@acme.example?subject=Zelmo", false, true},
    {"mailto:", false, false},
    {"http:///no-host", false, false},
    {"https:", false, false},
    {"//acme.example/news", false, false},
    {"www.acme.example", false, false},
    {"file:///C:/Windows/System32/calc.exe", false, false},
    {"file://server/share/setup.exe", false, false},
    {"FILE:///etc/passwd", false, false},
    {"sftp://acme.example/run.sh", false, false},
    {"ssh://root@acme.example", false, false},
    {"ftp://acme.example/setup.exe", false, false},
    {"javascript:alert(1)", false, false},
    {"data:text/html,<script>alert(1)</script>", false, false},
    {"about:blank", false, false},
    {"blob:https://acme.example/1234", false, false},
    {"ms-settings:privacy", false, false},
    {"search-ms:query=calc", false, false},
    {"C:\\Tools\\run.bat", false, false},
    {"\\\\server\\share\\run.bat", false, false},
    {"/usr/bin/xterm", false, false},
    {"", false, false},
};

TEST(ExternalAddress, OnlyWebAndMailAddressesLeaveTheProgram) {
    for (const TAddressCase& Case : AddressCases) {
        // Scheme case and a user part make no difference, while a missing host, a bare "mailto:"
        // or text with no scheme fails.
        const QUrl Address(QString::fromLatin1(Case.Text));
        EXPECT_EQ(IsWebAddress(Address), Case.Web) << Case.Text;
        EXPECT_EQ(IsSafeExternalAddress(Address), Case.External) << Case.Text;
        EXPECT_EQ(WebAddressFromText(QString::fromLatin1(Case.Text)).has_value(), Case.Web) << Case.Text;
    }
}

TEST(ExternalAddress, ATextIsReadAsWrittenAndHandedOnEncoded) {
    // Blanks around the text are trimmed.
    EXPECT_EQ(WebAddressFromText("  https://acme.example/news/  "), QUrl("https://acme.example/news/"));
    // A local path is never turned into an address, and neither is a bare host name.
    EXPECT_FALSE(WebAddressFromText("C:/Program Files/Zelmo/run.bat"));
    EXPECT_FALSE(WebAddressFromText("acme.example/zelmo/"));
    // Blanks and line breaks cannot split the text handed on into more than one word.
    const std::optional<QUrl> Spaced = WebAddressFromText("https://acme.example/our news\r\nfile:///x\" a");
    ASSERT_TRUE(Spaced);
    const QString Text = ExternalAddressText(*Spaced);
    // The space in the path comes out as %20.
    EXPECT_TRUE(Text.startsWith("https://acme.example/our%20news")) << Text.toStdString();
    for (const QChar C : {QChar(u' '), QChar(u'\r'), QChar(u'\n'), QChar(u'"')})
        EXPECT_FALSE(Text.contains(C)) << Text.toStdString();
    // No trailing slash is added to a bare host.
    EXPECT_EQ(ExternalAddressText(QUrl("https://acme.example")), "https://acme.example");
}

} // namespace
