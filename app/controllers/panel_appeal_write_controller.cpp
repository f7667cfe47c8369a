#include "app/controllers/panel_appeal_write_controller.h"

#include "app/apis/api_write_appeal.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_auth_sign_in.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/one_tap.h"
#include "app/services/write_read_back.h"
#include "app/utils/logger.h"

#include <QPlainTextDocumentLayout>

namespace {

constexpr auto kTag = "PanelAppealWriteController";

} // namespace

const QString PanelAppealWriteController::kFailed = QStringLiteral("작성에 실패하였습니다. 잠시 후 다시 시도해 주십시오.");
const QString PanelAppealWriteController::kUnsure = QStringLiteral("서버의 응답이 없어 이의신청이 접수되었는지 확인하지 못했습니다.\n작성한 내용은 그대로 두었습니다.");
const QString PanelAppealWriteController::kAskAgain = QStringLiteral("앞서 보낸 이의신청이 접수되었는지 확인하지 못했습니다.\n다시 보내시겠습니까?");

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
    // Nothing reads an appeal back: after one that got no answer, the listener decides
    // whether to send again.
    const QString key = QStringLiteral("appeal/%1/%2").arg(ch).arg(pid);
    const int member = AuthManager::userNo();
    if (WriteReadBack::inDoubt(member, key)) {
        auto asking = m_dialogs->confirm(context, kAskAgain);
        const bool again = co_await std::move(asking);
        if (!self || !again)
            co_return;
    }
    auto sending = WriteReadBack::answerOf([](int channel, QString objection, int programme, int userNo) -> QCoro::Task<QString> {
        APIWriteAppeal api;
        const ModelRoziziReturn answer = co_await api.getModel(channel, objection, programme, userNo);
        co_return answer.result;
    }(ch, text, pid, member));
    const WriteAnswer answer = co_await std::move(sending);
    auto settling = WriteReadBack::settle(answer, {QStringLiteral("SUC")}, {});
    const WriteResult appealed = co_await std::move(settling);
    WriteReadBack::remember(member, key, appealed.outcome);
    Logger::debug(kTag, answer.reason());
    if (!self || !context)
        co_return;
    if (appealed.done()) {
        auto telling = m_dialogs->tell(context, QStringLiteral("작성이 완료되었습니다."), DialogIcon::none);
        co_await std::move(telling);
        if (self && context)
            Q_EMIT sent();
        co_return;
    }
    // The sheet stays with its text.
    co_await m_dialogs->tellNotDone(context, appealed, kFailed, DialogIcon::none, kUnsure);
}
