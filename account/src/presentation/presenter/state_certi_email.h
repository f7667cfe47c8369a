#pragma once

#include "account/src/data/model/model_enums.h"
#include "account/src/presentation/presenter/state_page.h"
#include "account/src/presentation/presenter/text_field_controller.h"
#include "platform/scheduler.h"

#include <QColor>

#include <optional>

namespace vav_auth {

// The e-mail certification's presenter: a duplicate check of the typed address, a
// certification mail, and the check that its link was clicked, as a machine of button
// states. The page closes only through goBackModify, with the account state's certified
// flag at that moment.
class StateCertiEmail : public StatePage
{
    Q_OBJECT
public:
    static constexpr qint64 kResendLockMs = 30000;
    static constexpr qint64 kFieldGuardMs = 1000;
    static constexpr qint64 kAfterAvailableMs = 200;
    static constexpr qint64 kLayoutCheckMs = 100;

    explicit StateCertiEmail(QWidget *context);

    TextFieldController emailController;

    EmailButtonState buttonState() const { return m_buttonState; }
    bool fieldGuardHeld() const { return !m_fieldGuard.isCompleted(); }
    bool resendLockHeld() const { return !m_resendLock.isCompleted(); }
    bool isCertified() const;

    // The main button beside the field.
    QCoro::Task<void> emailButtonTap();
    QCoro::Task<void> sendEmail();
    QCoro::Task<void> retrySendEmail();
    // "인증 확인".
    QCoro::Task<void> confirmEmail();
    // An edit of the address by the member.
    void emailFieldChanged(const QString &text);
    static std::optional<QString> validateEmail(const QString &text);
    // The frame colour of the main button, the page's primary colour being primary.
    QColor emailButtonColor(const QColor &primary) const;

    // The back action: closes the page with true at once when certified; otherwise asks.
    QCoro::Task<bool> onWillPop() override;
    // Closes the page with the certified flag.
    bool goBackModify();

    // The form's height: the body's larger dimension, taken once it is laid out, less its
    // margins and the "다음으로 진행" button while that shows; 100 before.
    double contentViewportHeight() const;
    // The page tells the body's size once it exists; the first size is kept.
    void measureBody(const QSize &size);
    bool bodyMeasured() const { return m_measuredHeight.has_value(); }

private:
    void setButtonState(EmailButtonState state);

    EmailButtonState m_buttonState = EmailButtonState::normal;
    toolkit::Completer<> m_fieldGuard;
    toolkit::Completer<> m_resendLock;
    std::optional<double> m_measuredHeight;
};

} // namespace vav_auth
