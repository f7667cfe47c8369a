#pragma once

#include "account/src/presentation/presenter/state_verification.h"
#include "account/src/presentation/presenter/web_view.h"

#include <QPointer>
#include <QUrl>

namespace vav_auth {

// The identity verification by mobile phone in a web view: the member service's start
// page, posted with the app, the request type and the member number, leads through the
// verification service's pages back to the member service's return page, whose body holds
// the result as JSON. The page closes with the account state's certified flag.
class StateWebviewPage : public StateVerificationPage
{
    Q_OBJECT
public:
    static constexpr const char *kUserAgent =
        "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_5) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/84.0.4147.89 "
        "Safari/537.36";
    static constexpr const char *kBodyScript = "document.getElementsByTagName('body')[0].innerHTML";

    StateWebviewPage(QWidget *context, int requestType);

    // The member service's start page.
    QUrl startAddress() const;
    // "appType=..&reqType=..&userNo=..".
    QByteArray formText() const;
    WebRequest initialReq() const;
    bool canGoBack() const { return m_canGoBack; }
    WebView *controller() const { return m_controller.data(); }

    // Whether url is the member service's return page: the configured member-service host
    // over https (plain http only on this machine), its path ending in "/mobile/ret.asp".
    // No other page's body is read as a verification result.
    static bool isReturnPage(const QUrl &url);

    // The web view's callbacks.
    void onWebviewCreated(WebView *controller);
    void onLoadStart(WebView *controller, const QUrl &url);
    QCoro::Task<void> onLoadStop(WebView *controller, QUrl url);
    void onLoadError(WebView *controller, const QUrl &url, int code, const QString &message);
    void onLoadHttpError(WebView *controller, const QUrl &url, int status, const QString &description);

    // Certified: closes with true. Otherwise steps back in the web view while it can, and
    // else asks before giving up.
    QCoro::Task<bool> onWillPop() override;

private:
    void logLoad(const char *what, const QUrl &url, const QString &detail = {});

    int m_requestType;
    QPointer<WebView> m_controller;
    bool m_canGoBack = true;
};

} // namespace vav_auth
