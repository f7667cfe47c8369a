/*
 * Checks platform::isWebAddress in both its forms, raw text and a parsed QUrl, against tables of
 * addresses with the answer expected for each. The two forms can differ for the same input,
 * because text is judged as written while a QUrl has already been normalised by its parser.
 */
#include "platform/web_address.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, OnlyAbsoluteHttpAndHttpsAddressesWithAHostAloneAreWebAddresses)
{
    struct Case
    {
        const char *text;
        bool web;
    };
    const Case cases[] = {
        {"http://a.b", true},
        {"https://www.example.org/a?b=c#d", true},
        {"https://www.example.org/안내", true},
        {"http://127.0.0.1:8001/50/01/x.asp", true},
        {"https://[::1]:9/x", true},
        {"https://user@a.b/x", true},
        {"HTTPS://a.b", true}, // the scheme in any case, as browsers read it
        {"Http://a.b/x", true},
        {"http:foo", false},
        {"http:/a.png", false},
        {"https:a.b", false},
        {"https://", false},
        {"https:///x", false},
        {"https://a.b:99999/", false},
        {"ftp://a.b", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"javascript://a.b/%0aalert(1)", false},
        {"httpx://a.b", false},
        {"/upload/img_new/a.png", false},
        {"//a.b/x", false},
        {"a.b/x", false},
        {"", false},
        {" https://a.b", false},
        {"https://a.b ", false},
        {"https://a.b\n", false},
        {"https://a.b/x y", false},
        {"https://a.b/x\ty", false},
        {"https://a.b\\x", false},
        {"https://a.b/\u202Ex", false}, // an invisible direction override
        {"https://a.b/x\nfile:///etc/passwd", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::isWebAddress(QString::fromUtf8(c.text)), c.web);
    }
}

// A parsed address has its blanks encoded and its scheme lower-cased already; the rule is
// applied to what it has become.
TEST(WebAddress, AParsedAddressIsCheckedInItsEncodedForm)
{
    struct Case
    {
        QUrl url;
        bool web;
    };
    const Case cases[] = {
        {QUrl(QStringLiteral("HTTPS://a.b/x")), true},
        {QUrl(QStringLiteral("https://a.b/x y")), true},
        {QUrl(QStringLiteral("http://127.0.0.1:8/a.png?x=1")), true},
        {QUrl(), false},
        {QUrl(QStringLiteral("http:/a.png")), false},
        {QUrl(QStringLiteral("//a.b/x")), false},
        {QUrl(QStringLiteral("/upload/img_new/http_a.png")), false},
        {QUrl(QStringLiteral("ftp://127.0.0.1/a.png")), false},
        {QUrl::fromLocalFile(QStringLiteral("/tmp/http_picture.png")), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        EXPECT_EQ(platform::isWebAddress(c.url), c.web);
    }
}

} // namespace
