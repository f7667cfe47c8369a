#pragma once

#include "account/src/presentation/presenter/web_view.h"

#include <QPointer>

class QWebEnginePage;
class QWebEngineView;

namespace vav_auth_webview {

// The account package's web view on the browser engine: a page, shown in a view unless
// made without one (a page alone still loads, runs scripts and keeps its history).
class EngineWebView : public vav_auth::WebView
{
    Q_OBJECT
public:
    explicit EngineWebView(bool withView = true, QObject *parent = nullptr);
    ~EngineWebView() override;

    QWidget *widget() override;
    void load(const vav_auth::WebRequest &request) override;
    bool canGoBack() const override;
    void goBack() override;
    void reload() override;
    QCoro::Task<QVariant> evaluate(QString script) override;

    QWebEnginePage *page() const { return m_page; }

private:
    QPointer<QWebEngineView> m_view;
    QWebEnginePage *m_page;
};

// Makes the account package's identity-verification page use the engine. The
// application calls it once at start.
void installEngineWebView();

} // namespace vav_auth_webview
