/*
 * Posts the member service's start page into a web view and follows the loads until the return
 * page's body has been parsed into the account state. onLoadStop makes the decisions: it sets
 * m_canGoBack for the page just reached and reads the body only at an address isReturnPage
 * accepts. onWillPop later uses the certified flag and m_canGoBack to choose between closing,
 * stepping back and asking. onWebviewCreated has to come first for stepping back to work, as it
 * supplies the view; the start and error callbacks just log.
 */
#include "account/src/presentation/presenter/state_webview.h"

#include "account/src/core/dev_log.h"
#include "account/src/domain/usecase/usecase.h"
#include "platform/app_config.h"

#include <QUrlQuery>

namespace vav_auth {

namespace {

constexpr auto kTag = "StateWebviewPage";

// The verification service's own pages, where going back would break its session.
const char *const kVerificationPages[] = {
    "kmcis/mobile_v2/kmcisHp00.jsp",
    "kmcis/mobile_v2/kmcisSms00.jsp",
    "kmcis/mobile_v2/kmcisSms02.jsp",
    "kmcis/mobile_v2/kmcisSms02_1.jsp",
    "kmcis/mobile_v2/kmcisSms03.jsp",
};

// Fills in the scheme's default, so that an https address without a port equals one that names
// 443.
int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

StateWebviewPage::StateWebviewPage(QWidget *context, int requestType)
    : StateVerificationPage(context)
    , m_requestType(requestType)
{
}

QUrl StateWebviewPage::startAddress() const
{
    return platform::AppConfig::join(platform::config().memberServiceOrigin, QStringLiteral("/mobile/sms.asp"));
}

QByteArray StateWebviewPage::formText() const
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("appType"), QString::number(auth().loginQuery().reqAppType));
    form.addQueryItem(QStringLiteral("reqType"), QString::number(m_requestType));
    form.addQueryItem(QStringLiteral("userNo"), QString::number(auth().loginQuery().userNo));
    return form.toString(QUrl::FullyEncoded).toUtf8();
}

WebRequest StateWebviewPage::initialReq() const
{
    // The content type has to match the encoding formText produces; change the two together.
    return WebRequest{
        startAddress(),
        QByteArrayLiteral("POST"),
        {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")},
         {QByteArrayLiteral("user-agent"), QByteArray(kUserAgent)}},
        formText(),
    };
}

bool StateWebviewPage::isReturnPage(const QUrl &url)
{
    const QUrl origin = platform::config().memberServiceOrigin;
    // Scheme, host, port and path must all fit, since this page's body decides the verification.
    // The host is compared whole, apart from case, so a longer name that merely contains it fails.
    // path() leaves the query out, so parameters do not affect the answer.
    return platform::isHttpsOrLoopback(url) && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
           && url.host().compare(origin.host(), Qt::CaseInsensitive) == 0 && portOf(url) == portOf(origin)
           && url.path().endsWith(QLatin1String("/mobile/ret.asp"));
}

void StateWebviewPage::logLoad(const char *what, const QUrl &url, const QString &detail)
{
    // The query's names only: its values may be the member's.
    QStringList names;
    for (const auto &[name, value] : QUrlQuery(url).queryItems())
        names.append(name);
    DevLog::log(kTag, QString::fromLatin1(what) + QStringLiteral(" : ") + url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                          + QStringLiteral(" params [") + names.join(QStringLiteral(", ")) + QLatin1Char(']')
                          + (detail.isEmpty() ? QString() : QStringLiteral(" ") + detail));
}

void StateWebviewPage::onWebviewCreated(WebView *controller)
{
    m_controller = controller;
}

void StateWebviewPage::onLoadStart(WebView *, const QUrl &url)
{
    logLoad("onLoadStart", url);
}

void StateWebviewPage::onLoadError(WebView *, const QUrl &url, int code, const QString &message)
{
    logLoad("onLoadError", url, QString::number(code) + QStringLiteral(" ") + message);
}

void StateWebviewPage::onLoadHttpError(WebView *, const QUrl &url, int status, const QString &description)
{
    logLoad("onLoadHttpError", url, QString::number(status) + QStringLiteral(" ") + description);
}

QCoro::Task<void> StateWebviewPage::onLoadStop(WebView *controller, QUrl url)
{
    // Page and view can each go during the waits below, so both are held weakly and tested again
    // before use.
    QPointer<StateWebviewPage> self(this);
    QPointer<WebView> view(controller);
    logLoad("onLoadStop", url);
    // Taken anew at each stop; the branches below can only turn it off.
    m_canGoBack = controller->canGoBack();
    const QString path = url.path();
    if (path.contains(QLatin1String("mobile/ret.asp"))) {
        if (isReturnPage(url)) {
            auto reading = controller->evaluate(QString::fromLatin1(kBodyScript));
            const QVariant body = co_await std::move(reading);
            if (!self)
                co_return;
            const QString text = body.isValid() && !body.isNull() ? body.toString() : QString();
            // A script without a value arrives here as an empty text. When the parse fails, the
            // reload waits until the message is closed, and the listeners are not notified on this
            // path.
            if (!auth().parseKmcResponse(text)) {
                auto shown = showMessage(QStringLiteral("본인 인증에 실패하였습니다.\n다시 시도해 주십시오."));
                co_await std::move(shown);
                if (self && view)
                    view->reload();
                co_return;
            }
            // The result has been taken, so the back action no longer steps into the finished
            // session.
            m_canGoBack = false;
        } else {
            // The path looks like the return page but the full test failed: the body stays unread
            // and m_canGoBack keeps the view's own answer.
            logLoad("not read (not the member service's return page)", url);
        }
    } else {
        for (const char *page : kVerificationPages) {
            if (path.contains(QLatin1String(page))) {
                m_canGoBack = false;
                break;
            }
        }
    }
    notifyListeners();
}

QCoro::Task<bool> StateWebviewPage::onWillPop()
{
    // Tested before the web view's history, so a certified page closes even when the view could
    // still step back.
    if (isCertified())
        co_return goBackModify();
    if (m_canGoBack && m_controller) {
        m_controller->goBack();
        // False tells the caller that the page stayed; just the web view moved.
        co_return false;
    }
    auto asked = askToGiveUp(QStringLiteral("본인인증 과정을 취소하고\n돌아가시겠습니까?"));
    const bool closed = co_await std::move(asked);
    co_return closed;
}

} // namespace vav_auth
