#include "app/controllers/panel_appeal_write_controller.h"

#include "app/apis/api_write_appeal.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_auth_sign_in.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/one_tap.h"
#include "app/utils/logger.h"

#include <QPlainTextDocumentLayout>

namespace {

constexpr auto kTag = "PanelAppealWriteController";

} // namespace

PanelAppealWriteController::PanelAppealWriteController(int programId, int channel, SignInService &signIn, DialogPresenter &dialogs,
                                                       QObject *parent)
    : ChangeNotifier(parent)
    , m_programId(programId)
    , m_channel(channel)
    , m_signIn(&signIn)
    , m_dialogs(&dialogs)
{
    // The text field is a plain-text editor, which takes only a document of its own layout.
    m_text.setDocumentLayout(new QPlainTextDocumentLayout(&m_text));
}

QCoro::Task<void> PanelAppealWriteController::submit(QPointer<QWidget> context)
{
    // One appeal per press: a quick second press finds the first still on its way.
    std::optional<OneTap> hold = OneTap::take(this);
    if (!hold)
        co_return;
    QPointer<PanelAppealWriteController> self(this);
    if (m_field && m_field->hasFocus())
        m_field->clearFocus();
    if (!m_signIn->isSignin()) {
        // Signing in here only prepares the next try; this one sends nothing.
        auto asking = m_dialogs->signInToGoOn(context, m_signIn);
        co_await std::move(asking);
        co_return;
    }
    const QString text = m_text.toPlainText();
    if (text.isEmpty()) {
        auto telling = m_dialogs->tell(context, QStringLiteral("내용을 입력해 주십시오."), DialogIcon::none);
        if (m_field)
            m_field->setFocus(Qt::OtherFocusReason);
        co_await std::move(telling);
        co_return;
    }
    const int ch = m_channel;
    const int pid = m_programId;
    QString result;
    try {
        APIWriteAppeal api;
        auto sending = api.getModel(ch, text, pid, AuthManager::userNo());
        const ModelRoziziReturn answer = co_await std::move(sending);
        result = answer.result;
    } catch (const std::exception &) {
        // No answer: the sheet stays with its text, without a message.
        Logger::warning(kTag, QStringLiteral("appeal ended without an answer"));
        co_return;
    }
    Logger::debug(kTag, result);
    if (!self || !context)
        co_return;
    if (result == QLatin1String("SUC")) {
        auto telling = m_dialogs->tell(context, QStringLiteral("작성이 완료되었습니다."), DialogIcon::none);
        co_await std::move(telling);
        if (self && context)
            Q_EMIT sent();
        co_return;
    }
    co_await m_dialogs->tell(context, QStringLiteral("작성에 실패하였습니다. 잠시 후 다시 시도해 주십시오.\n사유: ") + result,
                             DialogIcon::none);
}
