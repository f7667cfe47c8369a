#pragma once

#include "app/navigation/route_state_base.h"
#include "toolkit/app_context.h"

#include <QCoroTask>

class GotoManager;
class QPushButton;

// The customer-service centre: the FAQ, the listener's one-to-one questions (after a login
// question when signed out), the privacy policy in the browser and the help desk's e-mail
// address, copied on a tap. A pending "faq" link opens the FAQ once the centre is shown; a
// link without an entry is cleared here, one with an entry by the FAQ.
class RouteCSCenter : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr auto kPrivacyPath = "/mobile/policy/privacy.asp";

    explicit RouteCSCenter(const toolkit::AppContext &context, QWidget *parent = nullptr);

    QPushButton *faqRow() const { return m_faq; }
    QPushButton *questionsRow() const { return m_questions; }
    QPushButton *privacyRow() const { return m_privacy; }
    QPushButton *emailRow() const { return m_email; }

    QCoro::Task<void> openFaq();
    QCoro::Task<void> openQuestions();

private:
    QPushButton *row(const QString &title, const QString &subtitle = {});
    void followLink();

    toolkit::AppContext m_context;
    GotoManager &m_goto;
    QPushButton *m_faq;
    QPushButton *m_questions;
    QPushButton *m_privacy;
    QPushButton *m_email;
};
