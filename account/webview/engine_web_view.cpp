/*
 * Adapts a Qt WebEngine page to the account package's WebView interface. Loading, history and
 * scripts go through m_page, whether or not a view shows it, and the engine's single
 * loadingChanged signal is split into the interface's separate signals.
 */
#include "account/webview/engine_web_view.h"

#include "toolkit/completer.h"

#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace vav_auth_webview {

EngineWebView::EngineWebView(bool withView, QObject *parent)
    : vav_auth::WebView(parent)
{
    if (withView) {
        // Created without a parent and held by QPointer: if a parent widget deletes the view
        // first, the pointer turns null and the delete in the destructor does nothing.
        m_view = new QWebEngineView;
        m_page = m_view->page();
    } else {
        m_page = new QWebEnginePage(this);
    }
    // A start emits loadStarted alone. Any other status ends in loadStopped, and a failure reports
    // its error first: code 404 in the HTTP status domain gives httpError with 404, then
    // loadStopped.
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            Q_EMIT loadStarted(info.url());
            return;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
                Q_EMIT httpError(info.url(), info.errorCode(), info.errorString());
            else
                Q_EMIT loadError(info.url(), info.errorCode(), info.errorString());
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            break;
        }
        Q_EMIT loadStopped(info.url());
    });
}

EngineWebView::~EngineWebView()
{
    // The view holds the page; it goes with this object wherever the page has put it.
    delete m_view.data();
}

QWidget *EngineWebView::widget()
{
    return m_view.data();
}

void EngineWebView::load(const vav_auth::WebRequest &request)
{
    // Only the exact text "POST" selects Post; any other method is sent as Get.
    QWebEngineHttpRequest engineRequest(request.url,
                                        request.method == "POST" ? QWebEngineHttpRequest::Post : QWebEngineHttpRequest::Get);
    for (const auto &[name, value] : request.headers)
        engineRequest.setHeader(name, value);
    engineRequest.setPostData(request.body);
    m_page->load(engineRequest);
}

bool EngineWebView::canGoBack() const
{
    return m_page->history()->canGoBack();
}

void EngineWebView::goBack()
{
    m_page->triggerAction(QWebEnginePage::Back);
}

void EngineWebView::reload()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

QCoro::Task<QVariant> EngineWebView::evaluate(QString script)
{
    // Bridges the engine's callback to a coroutine: the callback completes its copy of the
    // completer, which resumes the co_await below with the script's value.
    toolkit::Completer<QVariant> result;
    m_page->runJavaScript(script, [result](const QVariant &value) mutable { result.complete(value); });
    const QVariant value = co_await result;
    co_return value;
}

void installEngineWebView()
{
    // Each call of the factory makes a new web view, with a widget to show.
    vav_auth::setWebViewFactory([] { return std::make_unique<EngineWebView>(true); });
}

} // namespace vav_auth_webview
