/*
 * Sends one text page through a single coroutine, submit(), which signs in, checks, sends and
 * reports in that order. m_sending marks a run in progress, and a second call returns at once.
 * Each wait can outlive the controller, so a QPointer is checked after each one before a member is
 * touched.
 */
#include "app/controllers/panel_text_write_controller.h"

#include "app/controllers/to_dj_send.h"
#include "app/navigation/dialog_presenter.h"

PanelTextWriteController::PanelTextWriteController(const ToDjWriteTarget &target, WriteType type, SignInService *signIn,
                                                   DialogPresenter &dialogs, QObject *parent)
    : QObject(parent)
    , m_target(target)
    , m_textType(int(type))
    , m_signIn(signIn)
    , m_dialogs(&dialogs)
    , m_title(target.modifyTitle.value_or(QString()))
    , m_body(target.modifyBody.value_or(QString()))
{
}

QString PanelTextWriteController::getTitleCountText() const
{
    return QStringLiteral("%1 / %2").arg(m_title.size()).arg(kTitleMax);
}

QCoro::Task<void> PanelTextWriteController::submit(QPointer<QWidget> page)
{
    if (m_sending)
        co_return;
    QPointer<PanelTextWriteController> self(this);
    // Set before the first wait, so a second press during the sign-in question is dropped too.
    m_sending = true;
    auto gate = m_dialogs->signInOrStop(page, m_signIn);
    const bool signedIn = co_await std::move(gate);
    if (!self)
        co_return;
    m_sending = signedIn;
    if (!signedIn)
        co_return;
    // Copied after the sign-in, so typing done during it still counts. The copies are what is sent
    // and what the fields are compared with afterwards.
    const QString title = m_title;
    const QString body = m_body;
    if (title.isEmpty() || body.isEmpty()) {
        const bool noTitle = title.isEmpty();
        auto telling = m_dialogs->tell(page, noTitle ? QStringLiteral("제목을 입력해 주십시오.") : QStringLiteral("내용을 입력해 주십시오."),
                                       DialogIcon::none);
        co_await std::move(telling);
        if (!self)
            co_return;
        // Stays set until the message is closed, and is cleared before the signal so that its
        // receiver can submit again.
        m_sending = false;
        Q_EMIT fieldNeeded(noTitle);
        co_return;
    }
    ToDjSend send;
    send.textType = m_textType;
    send.title = title;
    send.body = body;
    send.doneText = QStringLiteral("작성이 완료되었습니다.");
    send.failText = QStringLiteral("작성에 실패하였습니다. 잠시 후 다시 시도해 주십시오.");
    auto sending = sendToDj(m_dialogs, page, m_target, send);
    const PostOutcome posted = co_await std::move(sending);
    if (!self)
        co_return;
    m_sending = false;
    if (posted.done()) {
        ToDjTextInfo info;
        info.title = title;
        info.body = body;
        // The sheet closes only when nothing was typed while the text went.
        if (m_title == title && m_body == body)
            Q_EMIT sent(info);
        else
            Q_EMIT sentWhileTyping(info, !m_target.modifyTextId);
    }
}
