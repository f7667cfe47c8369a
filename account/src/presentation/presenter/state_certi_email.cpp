/*
 * Drives one main button through an e-mail certification. A tap on a new address runs a duplicate
 * check, a tap on a free one sends the mail, and a tap after that sends it again; confirmEmail
 * then moves the button to certiPassed, and an edit can put it back to normal. These steps share
 * m_buttonState, by which a tap chooses its action. Two completers serve as locks, one for edits
 * and one for resending. A QPointer to the presenter tells code that resumes after an await
 * whether it may still touch members.
 */
#include "account/src/presentation/presenter/state_certi_email.h"

#include "account/src/core/api_exception.h"
#include "account/src/domain/usecase/usecase.h"
#include "account/src/presentation/presenter/validators.h"
#include "account/src/presentation/view/auth_palette.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

#include <algorithm>

namespace vav_auth {

namespace {

constexpr auto kTag = "StateCertiEmail";

} // namespace

StateCertiEmail::StateCertiEmail(QWidget *context)
    : StateVerificationPage(context)
{
    // A new completer counts as held, since both lock tests negate isCompleted. Without these two
    // calls the first edit would be ignored and resendLockHeld would report a lock before any mail
    // was sent.
    m_fieldGuard.complete();
    m_resendLock.complete();
}

// A value means the address was refused; an empty optional means it passed.
std::optional<QString> StateCertiEmail::validateEmail(const QString &text)
{
    return validators::validateEmail(text);
}

void StateCertiEmail::setButtonState(EmailButtonState state)
{
    m_buttonState = state;
    notifyListeners();
}

QColor StateCertiEmail::emailButtonColor(const QColor &primary) const
{
    switch (m_buttonState) {
    case EmailButtonState::dupNotPassed: return auth_palette::color(AuthColor::failed);
    case EmailButtonState::dupPassed:
    case EmailButtonState::certiSended: return auth_palette::color(AuthColor::sent);
    case EmailButtonState::normal:
    case EmailButtonState::certiPassed: break;
    }
    return primary;
}

QCoro::Task<void> StateCertiEmail::emailButtonTap()
{
    QPointer<StateCertiEmail> self(this);
    switch (m_buttonState) {
    case EmailButtonState::dupPassed: {
        auto sending = sendEmail();
        co_await std::move(sending);
        co_return;
    }
    case EmailButtonState::certiSended: {
        auto resending = retrySendEmail();
        co_await std::move(resending);
        co_return;
    }
    case EmailButtonState::certiPassed:
        co_return;
    case EmailButtonState::normal:
    case EmailButtonState::dupNotPassed:
        break;
    }

    // Copied before the first await, so the text that was validated is also the text that is
    // checked for duplicates.
    const QString address = emailController.text();
    if (validateEmail(address)) {
        auto shown = showMessage(QStringLiteral("잘못된 이메일 형식입니다."));
        co_await std::move(shown);
        co_return;
    }
    unfocus();
    auto check = quietRequest(auth().emailDupCheck(address));
    const std::optional<DupCheckResultEnum> result = co_await std::move(check);
    if (!self || !result)
        co_return;

    // Every answer first turns the button to dupNotPassed, even for a free address. NoUser reaches
    // dupPassed only after the message and a further 200 ms, so a tap in between runs the check
    // again instead of sending.
    m_buttonState = EmailButtonState::dupNotPassed;
    QString message;
    switch (*result) {
    case DupCheckResultEnum::NoUser: message = QStringLiteral("사용 가능한 이메일 입니다."); break;
    case DupCheckResultEnum::Exist: message = QStringLiteral("이미 존재하는 이메일 입니다."); break;
    case DupCheckResultEnum::NeedParam:
    case DupCheckResultEnum::ERR:
        message = QStringLiteral("이메일 중복 확인 중 오류가 발생하였습니다. 처음부터 다시 시도하세요.");
        break;
    }
    auto shown = showMessage(message);
    co_await std::move(shown);
    if (!self)
        co_return;
    if (*result == DupCheckResultEnum::NoUser) {
        auto pause = platform::scheduler().sleep(kAfterAvailableMs);
        co_await std::move(pause);
        if (!self)
            co_return;
        // An edit meanwhile asked for a new check.
        if (m_buttonState == EmailButtonState::dupNotPassed)
            m_buttonState = EmailButtonState::dupPassed;
    }
    notifyListeners();
}

QCoro::Task<void> StateCertiEmail::sendEmail()
{
    QPointer<StateCertiEmail> self(this);
    toolkit::Completer<> busy = beginBusy();
    toolkit::Completer<> lock;
    m_resendLock = lock;
    // A send that never ends stops blocking the page after 30 s.
    platform::scheduler()
        .singleShot(
            kResendLockMs,
            [this, busy, lock]() mutable {
                // A send answered after 2 s has already ended busy, so the timer finds nothing to
                // do at 30 s. It holds the completers of its own send and so cannot release those
                // of a later one.
                if (busy.isCompleted())
                    return;
                lock.complete();
                endBusy(busy);
            },
            this)
        .detach();

    std::optional<QJsonObject> reply;
    QString message;
    try {
        auto sending = auth().sendCertiEmail(emailController.text());
        reply = co_await std::move(sending);
    } catch (const std::exception &e) {
        message = errorMessage(e);
    }
    if (!self)
        co_return;
    if (reply && reply->value(QStringLiteral("Result")).toString() == QLatin1String("SUC")) {
        m_buttonState = EmailButtonState::certiSended;
        message = QStringLiteral("인증메일을 발송했습니다. 먼저 해당 이메일에서 '인증링크'를 누른 뒤, 앱으로 돌아오셔서 하단 '인증 확인' 버튼을 "
                                 "눌러주세요.");
    } else if (reply) {
        // A missing SendEmailInfo or desc yields an undefined value, not an exception, and ends in
        // the general text. A refused send leaves m_buttonState alone, so the next tap tries to
        // send again.
        const QJsonValue reason = reply->value(QStringLiteral("SendEmailInfo")).toObject().value(QStringLiteral("desc"));
        message = reason.isString() ? QStringLiteral("전송에 실패하였습니다.\n") + reason.toString()
                                    : errorMessage(FormatException(QStringLiteral("통신후 데이터 처리 실패.")));
    }
    lock.complete();
    endBusy(busy);
    toolkit::fireAndForget(showMessage(message), QString::fromLatin1(kTag));
}

QCoro::Task<void> StateCertiEmail::retrySendEmail()
{
    if (resendLockHeld()) {
        auto shown = showMessage(QStringLiteral("메일 전송 후 30초 뒤 재시도할 수 있습니다."));
        co_await std::move(shown);
        co_return;
    }
    toolkit::Completer<> lock;
    m_resendLock = lock;
    platform::scheduler().singleShot(
                             kResendLockMs, [lock]() mutable { lock.complete(); }, this)
        .detach();
    auto sending = sendEmail();
    co_await std::move(sending);
}

QCoro::Task<void> StateCertiEmail::confirmEmail()
{
    QPointer<StateCertiEmail> self(this);
    auto check = busyRequest(auth().emailCertCheck());
    const std::optional<QJsonObject> reply = co_await std::move(check);
    if (!self || !reply)
        co_return;
    // The reply's content is not read here, only that one came; the certified flag decides.
    // Without it the button stays as it is, and the member can click the link and confirm again.
    if (isCertified()) {
        setButtonState(EmailButtonState::certiPassed);
        co_return;
    }
    auto shown = showMessage(QStringLiteral("메일에서 인증버튼이 눌리지 않았습니다."));
    co_await std::move(shown);
}

void StateCertiEmail::emailFieldChanged(const QString &)
{
    // Edits made while the guard runs end here: one at 0 ms starts it, one at 400 ms is dropped,
    // and one at 1100 ms starts the next if the button is still normal.
    if (fieldGuardHeld())
        return;
    if (m_buttonState == EmailButtonState::normal) {
        toolkit::Completer<> guard;
        m_fieldGuard = guard;
        platform::scheduler().singleShot(
                                 kFieldGuardMs, [guard]() mutable { guard.complete(); }, this)
            .detach();
        return;
    }
    unfocus();
    setButtonState(EmailButtonState::normal);
}

QCoro::Task<bool> StateCertiEmail::onWillPop()
{
    if (isCertified())
        co_return goBackModify();
    auto asked = askToGiveUp(QStringLiteral("이메일 재인증 과정을\n취소하고 돌아가시겠습니까?"));
    const bool closed = co_await std::move(asked);
    co_return closed;
}

} // namespace vav_auth
