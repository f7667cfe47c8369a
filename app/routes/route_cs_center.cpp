/*
 * Builds a settings page of four button rows and gives each its action: two push further screens,
 * one opens a web page and one copies text. The screens are opened by coroutines that the clicks
 * start without waiting for them. After construction a queued call looks at the pending link in
 * the shared GotoManager and may open the FAQ by the same path as a click.
 */
#include "app/routes/route_cs_center.h"

#include "app/managers/manager_goto.h"
#include "app/managers/sign_in_service.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/outside_open.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/route_faq.h"
#include "app/routes/route_one_to_one_list.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/copy_to_clipboard.h"
#include "app/widgets/kit/login_gate.h"
#include "platform/app_config.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RouteCSCenter::RouteCSCenter(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_context(context)
    , m_goto(context.get<GotoManager>())
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_faq = row(QStringLiteral("자주 묻는 질문"));
    m_questions = row(QStringLiteral("1:1 문의"));
    m_privacy = row(QStringLiteral("개인정보처리방침"));
    // With a subtitle the row gets a second label and a minimum height of 68 instead of 56.
    m_email = row(QStringLiteral("이메일 주소"), platform::config().helpDeskEmail);
    m_faq->setObjectName(QStringLiteral("csFaq"));
    m_questions->setObjectName(QStringLiteral("csQuestions"));
    m_privacy->setObjectName(QStringLiteral("csPrivacy"));
    m_email->setObjectName(QStringLiteral("csEmail"));
    for (QPushButton *entry : {m_faq, m_questions, m_privacy, m_email})
        column->addWidget(entry);
    // Replaces the style sheet set in row(), so the last row has no line under it.
    m_email->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; }"));
    column->addStretch();
    settingspage::build(this, QStringLiteral("고객센터"), rows);

    connect(m_faq, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(openFaq(), tag()); });
    connect(m_questions, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(openQuestions(), tag()); });
    connect(m_privacy, &QPushButton::clicked, this, [this] {
        const QUrl page = platform::AppConfig::join(platform::config().memberServiceOrigin, QString::fromLatin1(kPrivacyPath));
        toolkit::fireAndForget(outside::openPage(m_context.get<DialogPresenter>(), this, page), tag());
    });
    connect(m_email, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(copyToClipboard(this, platform::config().helpDeskEmail), tag());
    });
    // Once the centre is drawn, a link to the FAQ goes on to it.
    QMetaObject::invokeMethod(
        this, [this] { followLink(); }, Qt::QueuedConnection);
}

QPushButton *RouteCSCenter::row(const QString &title, const QString &subtitle)
{
    auto *entry = new QPushButton;
    entry->setCursor(Qt::PointingHandCursor);
    entry->setMinimumHeight(subtitle.isEmpty() ? 56 : 68);
    entry->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; border-bottom: 1px solid @line; background: white; }"));
    auto *column = new QVBoxLayout(entry);
    column->setContentsMargins(15, 8, 15, 8);
    column->setSpacing(2);
    // Without a subtitle the second entry is null and is skipped, which leaves the title alone in
    // the column.
    for (QLabel *text : {titleText(title), subtitle.isEmpty() ? nullptr : subTitleText(subtitle)}) {
        if (!text)
            continue;
        // Mouse events pass through the labels to the button beneath, so a press on the text
        // counts as a press on the row.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(text);
    }
    return entry;
}

void RouteCSCenter::followLink()
{
    if (m_goto.screen() != QLatin1String(RouteFaq::kLinkScreen))
        return;
    // Read before openFaq(), which starts running at the call: the FAQ clears a link with an entry
    // itself, and the answer must not depend on how far it has got.
    const bool withEntry = m_goto.id().has_value();
    toolkit::fireAndForget(openFaq(), tag());
    if (!withEntry)
        m_goto.clear();
}

QCoro::Task<void> RouteCSCenter::openFaq()
{
    // The route's builder captures its own copy of the context, so it does not reach back into
    // this screen when it runs.
    const toolkit::AppContext context = m_context;
    auto *route = new toolkit::PageRoute([context] { return new RouteFaq(context); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
}

QCoro::Task<void> RouteCSCenter::openQuestions()
{
    auto alive = lifeGuard();
    // The questions are the member's own: a signed-out listener is asked to log in first.
    auto asking = LoginGate::goOn(this, &m_context.get<SignInService>());
    const bool signedIn = co_await std::move(asking);
    // The screen may have been closed while the login question was open; the guard must be tested
    // before m_context is touched again. A listener who does not log in stays on this page.
    if (!alive || !signedIn)
        co_return;
    const toolkit::AppContext context = m_context;
    auto *route = new toolkit::PageRoute([context] { return new RouteOneToOneList(context); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
}
