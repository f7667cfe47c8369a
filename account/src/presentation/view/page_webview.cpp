/*
 * Hosts a web view for the identity verification and replaces it with a completion text once the
 * presenter reports certification. The view comes from the installed factory; its load and error
 * signals go to the presenter, which also supplies the first request. refresh() passes down to the
 * subpage, which takes its height and visible part from the presenter, and then shows or hides the
 * button.
 */
#include "account/src/presentation/view/page_webview.h"

#include "account/src/presentation/presenter/state_webview.h"
#include "account/src/presentation/view/auth_widgets.h"
#include "account/src/presentation/view/page_webview_p.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vav_auth {

WebviewPage::WebviewPage(int requestType, QWidget *parent)
    : AuthPage(QStringLiteral("본인 인증"), parent)
    , m_state(new StateWebviewPage(this, requestType))
{
    setObjectName(QStringLiteral("WebviewPage"));
    QVBoxLayout *col = column();
    col->setContentsMargins(0, 24, 0, 24);
    col->setSpacing(0);

    // With no factory installed m_view stays null; the page is still built, and the subpage and
    // the wiring below skip the view.
    if (const WebViewFactory &factory = webViewFactory())
        m_view = factory();
    QWidget *viewWidget = m_view ? m_view->widget() : nullptr;
    m_subpage = new WebviewSubpage(m_state, viewWidget);
    col->addWidget(m_subpage);
    m_next = auth_widgets::blackButton(QStringLiteral("다음으로 진행"), QStringLiteral("nextButton"));
    connect(m_next, &QPushButton::clicked, m_state, &StateWebviewPage::goBackModify);
    col->addWidget(m_next);
    setPresenter(m_state);

    if (WebView *view = m_view.get()) {
        m_state->onWebviewCreated(view);
        // The presenter is the context object of these connections, which lets the destructor drop
        // them with a single disconnect(m_state).
        connect(view, &WebView::loadStarted, m_state, [this, view](const QUrl &url) { m_state->onLoadStart(view, url); });
        connect(view, &WebView::loadStopped, m_state, [this, view](const QUrl &url) {
            toolkit::fireAndForget(m_state->onLoadStop(view, url), QStringLiteral("WebviewPage"));
        });
        connect(view, &WebView::loadError, m_state,
                [this, view](const QUrl &url, int code, const QString &message) { m_state->onLoadError(view, url, code, message); });
        connect(view, &WebView::httpError, m_state, [this, view](const QUrl &url, int status, const QString &description) {
            m_state->onLoadHttpError(view, url, status, description);
        });
        // Loading starts last, so a signal emitted straight away already finds the presenter
        // connected and holding the view.
        view->load(m_state->initialReq());
    }

    whenBodyLaidOut(StateWebviewPage::kLayoutCheckMs, [this](const QSize &size) { m_state->measureBody(size); });
    refresh();
}

// The view goes before the presenter that listens to it.
WebviewPage::~WebviewPage()
{
    // Cut before the view is destroyed, so that signals sent during its teardown no longer reach
    // the presenter.
    if (m_view)
        m_view->disconnect(m_state);
    m_view.reset();
}

void WebviewPage::refresh()
{
    m_subpage->refresh();
    m_next->setVisible(m_state->isCertified());
}

WebviewSubpage::WebviewSubpage(StateWebviewPage *state, QWidget *view, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_view(view)
{
    setObjectName(QStringLiteral("WebviewSubpage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the widget makes the subpage its Qt parent, while the WebView object it came from
    // stays with WebviewPage.
    if (m_view)
        layout->addWidget(m_view);
    m_done = auth_widgets::text(QStringLiteral("본인 인증이 완료되었습니다."), AuthText::title, true, Qt::AlignCenter);
    m_done->setObjectName(QStringLiteral("doneText"));
    layout->addWidget(m_done);
    refresh();
}

void WebviewSubpage::refresh()
{
    // Rounds to the nearest whole pixel, halves upwards: 412.5 becomes 413.
    setFixedHeight(static_cast<int>(std::lround(m_state->contentViewportHeight())));
    const bool done = m_state->isCertified();
    if (m_view)
        m_view->setVisible(!done);
    m_done->setVisible(done);
}

} // namespace vav_auth
