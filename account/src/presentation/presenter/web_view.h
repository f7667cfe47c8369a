#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

class QWidget;

namespace vav_auth {

// A first request of a web view: the method, the headers and the body go out as given.
struct WebRequest
{
    QUrl url;
    QByteArray method;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// What the identity-verification page needs of a browser: load a request, step back,
// reload, run a script for its value, and tell how loads go. The browser engine itself
// lives in a library of its own that only the application links; it installs its factory
// at start (tests install a fake one).
class WebView : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // What the page shows, owned by the view (it goes with the view); nullptr for a view
    // without one.
    virtual QWidget *widget() = 0;
    virtual void load(const WebRequest &request) = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    virtual void reload() = 0;
    // The script's value; an invalid QVariant when it gave none.
    virtual QCoro::Task<QVariant> evaluate(QString script) = 0;

Q_SIGNALS:
    void loadStarted(const QUrl &url);
    // A load ended, well or not.
    void loadStopped(const QUrl &url);
    void loadError(const QUrl &url, int code, const QString &message);
    void httpError(const QUrl &url, int status, const QString &description);
};

using WebViewFactory = std::function<std::unique_ptr<WebView>()>;
// The factory the identity-verification page makes its view with; without one the page
// shows no browser.
void setWebViewFactory(WebViewFactory factory);
const WebViewFactory &webViewFactory();

} // namespace vav_auth
