/*
 * Puts the certification form and a button for moving on into the page's column, both redrawn from
 * one presenter. The presenter's notifications lead to refresh(), which updates the form and shows
 * the button only while the address is certified. A periodic check passes the body's size to the
 * presenter once, as soon as there is one.
 */
#include "account/src/presentation/view/page_certi_email.h"

#include "account/src/presentation/presenter/state_certi_email.h"
#include "account/src/presentation/view/auth_widgets.h"
#include "account/src/presentation/view/subpage_certi_email.h"
#include "platform/platform_services.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vav_auth {

CertiEmailPage::CertiEmailPage(QWidget *parent)
    : AuthPage(QStringLiteral("이메일 재인증"), parent)
    , m_state(new StateCertiEmail(this))
{
    setObjectName(QStringLiteral("CertiEmailPage"));
    QVBoxLayout *col = column();
    col->setContentsMargins(20, 24, 20, 24);
    col->setSpacing(0);
    m_subpage = new CertiEmailSubpage(m_state);
    col->addWidget(m_subpage);
    m_next = auth_widgets::blackButton(QStringLiteral("다음으로 진행"), QStringLiteral("nextButton"));
    connect(m_next, &QPushButton::clicked, m_state, &StateCertiEmail::goBackModify);
    col->addWidget(m_next);
    // refresh() uses the form and the button, so both must exist before the presenter can notify
    // the page.
    setPresenter(m_state);

    // The form's height follows the body, which has its size only once laid out.
    m_layoutCheck = platform::scheduler().periodic(
        StateCertiEmail::kLayoutCheckMs,
        [this] {
            if (!body()->isVisible() || body()->size().isEmpty())
                return;
            // Cancelling here makes this a single measurement; later resizes are not passed on by
            // this timer.
            m_layoutCheck.cancel();
            m_state->measureBody(body()->size());
        },
        this);
    refresh();
}

void CertiEmailPage::refresh()
{
    m_subpage->refresh();
    m_next->setVisible(m_state->isCertified());
}

} // namespace vav_auth
