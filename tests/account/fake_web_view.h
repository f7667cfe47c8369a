#pragma once

#include "account/src/presentation/presenter/web_view.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>

namespace account_testing {

// A web view that remembers what the page asks of it; the test says where it is and what
// its page holds. It shows a plain label in place of the browser.
class FakeWebView : public vav_auth::WebView
{
public:
    FakeWebView() { m_widget = new QLabel(QStringLiteral("web")); }
    ~FakeWebView() override { delete m_widget.data(); }

    QWidget *widget() override { return m_widget.data(); }
    void load(const vav_auth::WebRequest &request) override { requests.append(request); }
    bool canGoBack() const override { return history; }
    void goBack() override { ++backs; }
    void reload() override { ++reloads; }
    QCoro::Task<QVariant> evaluate(QString script) override
    {
        scripts.append(script);
        const QVariant value = body; // a copy: the member stays for the next call
        co_return value;
    }

    QPointer<QLabel> m_widget;
    QList<vav_auth::WebRequest> requests;
    QStringList scripts;
    QVariant body;
    bool history = false;
    int backs = 0;
    int reloads = 0;
};

} // namespace account_testing
