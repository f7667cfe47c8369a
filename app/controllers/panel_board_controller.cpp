#include "app/controllers/panel_board_controller.h"

#include "app/apis/api_base.h"
#include "app/apis/api_get_info_chat.h"
#include "app/apis/api_write_chat.h"
#include "app/apis/api_write_outcome.h"
#include "app/controllers/control_emoji_container_messenger.h"
#include "app/controllers/report_flow.h"
#include "app/managers/manager_app_setting.h"
#include "app/managers/manager_auth.h"
#include "app/managers/manager_chat_info.h"
#include "app/managers/manager_my_blocked_info.h"
#include "app/managers/manager_my_data.h"
#include "app/managers/manager_onair_program_provider.h"
#include "app/managers/manager_station.h"
#include "app/managers/sign_in_service.h"
#include "app/models/model_json.h"
#include "app/models/model_my_chat.h"
#include "app/models/model_program.h"
#include "app/models/model_talk.h"
#include "app/navigation/dialog_presenter.h"
#include "app/services/post_read_back.h"
#include "app/services/reply_service.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/sent_text.h"

#include <QDateTime>
#include <QEvent>
#include <QPlainTextDocumentLayout>

#include <algorithm>
#include <stdexcept>

const QString PanelBoardController::kBlockedMessage =
    QStringLiteral("채팅이 차단된 사용자입니다.\n채팅 공지사항 확인 후 이의신청을 통해 문의 바랍니다.");
const QString PanelBoardController::kSendFailedMessage = QStringLiteral("전송에 실패했습니다. 잠시 후 다시 시도해주세요");
const QString PanelBoardController::kSentAfterAllMessage = QStringLiteral("전송하지 못했다고 알려 드린 채팅이 늦게 전송되었습니다.");

namespace {

constexpr auto kTag = "PanelBoardController";

// Shows a one-button message without waiting for it.
void tellOnly(DialogPresenter &dialogs, const QPointer<QWidget> &context, const QString &message, DialogIcon icon = DialogIcon::none)
{
    if (!context)
        return;
    DialogPresenter::Look look;
    look.icon = icon;
    toolkit::fireAndForget(dialogs.inform(context, message, look), QString::fromLatin1(kTag));
}

// The lines of a chat reply (of the programme place names) as a read-back compares them. A line
// that cannot be read may be the one sent, unless it plainly names another author: then nothing
// can be told (it throws).
QList<PostedEntry> postedLines(const APIResponse<QJsonObject> &response, int me, const QString &place)
{
    if (!response.success || !response.value)
        throw APIRequestFailed(QStringLiteral("APIGetInfoChat"), response.errorType);
    QList<PostedEntry> entries;
    for (const QJsonValue &value : response.value->value(QLatin1String("Talk")).toArray()) {
        std::optional<ChatInfo> line;
        try {
            line = ChatInfo::fromTalk(ModelTalk::fromJson(jsonread::toObject(value, QStringLiteral("Talk"))));
        } catch (const JsonTypeError &) {
        }
        if (line) {
            entries.append(PostedEntry{line->talkID, line->userNo, line->contentKey(), place});
            continue;
        }
        const QJsonValue author = value.toObject().value(QLatin1String("userNo"));
        if (author.isDouble() && author.toInteger() != me)
            continue;
        throw std::runtime_error("a chat line that may be the member's cannot be read");
    }
    return entries;
}

TalkType talkTypeOf(int emoClass, int emoCode, const QString &text)
{
    if (emoClass != 0 && emoCode != 0)
        return text.isEmpty() ? TalkType::emoOnly : TalkType::talkWithEmo;
    return TalkType::talkOnly;
}

} // namespace

PanelBoardController::PanelBoardController(const toolkit::AppContext &context, QObject *parent)
    : ChangeNotifier(parent)
    , m_chat(&context.get<ChatInfoManager>())
    , m_emoji(&context.get<ControlEmojiContainerMessenger>())
    , m_blocked(&context.get<MyBlockedInfoProvider>())
    , m_stations(&context.get<StationManager>())
    , m_onair(&context.get<OnairProgramProvider>())
    , m_myData(&context.get<MyDataManager>())
    , m_settings(&context.get<AppSettingManager>())
    , m_signIn(&context.get<SignInService>())
    , m_dialogs(&context.get<DialogPresenter>())
{
    // The text field is a plain-text editor, which takes only a document of its own layout.
    m_text.setDocumentLayout(new QPlainTextDocumentLayout(&m_text));
    toolkit::fireAndForget(m_chat->getInitBoardList(), QString::fromLatin1(kTag));
    connect(m_chat, &ChatInfoManager::lateEcho, this, &PanelBoardController::onLateEcho);
    update();
}

PanelBoardController::~PanelBoardController() = default;

void PanelBoardController::setWhisper(int value)
{
    m_whisper = value;
    notifyListeners();
}

int PanelBoardController::currentChannel() const
{
    return m_stations->currentChannelIndex();
}

int PanelBoardController::onairProgramId() const
{
    return m_onair->onairProgram().pid;
}

int PanelBoardController::chatProgramId() const
{
    // The server's chat names its programme in every reply: at the top of the hour it moves
    // on before the programme heard (behind live) does.
    const int pid = m_chat->pid();
    return pid > 0 ? pid : onairProgramId();
}

QString PanelBoardController::noticeChat() const
{
    return m_onair->onairProgram().noticeChat;
}

void PanelBoardController::attachTextField(QWidget *field)
{
    if (m_textField)
        m_textField->removeEventFilter(this);
    m_textField = field;
    if (field)
        field->installEventFilter(this);
}

bool PanelBoardController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textField && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        onCatchTextFieldFocus();
    return ChangeNotifier::eventFilter(watched, event);
}

bool PanelBoardController::textFieldHasFocus() const
{
    return m_textField && m_textField->hasFocus();
}

void PanelBoardController::requestTextFieldFocus()
{
    if (m_textField)
        m_textField->setFocus(Qt::OtherFocusReason);
}

void PanelBoardController::dropTextFieldFocus()
{
    if (m_textField && m_textField->hasFocus())
        m_textField->clearFocus();
}

void PanelBoardController::update()
{
    // The list scrolls only when a view listens.
    Q_EMIT scrollToNewest(kUpdateScrollMs);
    Logger::requestBuild(kTag, QStringLiteral("boardList Changed"));
    notifyListeners();
}

QCoro::Task<bool> PanelBoardController::refreshBlocked(QPointer<PanelBoardController> self)
{
    if (!self)
        co_return false;
    const int ch = currentChannel();
    const int pid = onairProgramId();
    MyBlockedInfoProvider *blocked = m_blocked;
    bool answered = true;
    try {
        co_await blocked->update(ch, pid);
    } catch (const APIRequestFailed &) {
        answered = false;
    }
    if (!answered)
        Logger::warning(kTag, QStringLiteral("the blocked check got no answer"));
    co_return answered;
}

QCoro::Task<void> PanelBoardController::checkUserWritePermission(QPointer<QWidget> context)
{
    QPointer<PanelBoardController> self(this);
    auto loginCheck = m_dialogs->signInToGoOn(context, m_signIn);
    const bool signedIn = co_await std::move(loginCheck);
    if (!self || !signedIn)
        co_return;
    if (context) {
        // Without the server's answer the check ends here, as the flag cannot be trusted; the
        // listener is told rather than left with a tap that did nothing.
        const bool answered = co_await refreshBlocked(self);
        if (!self)
            co_return;
        if (!answered) {
            tellOnly(*m_dialogs, context, kSendFailedMessage);
            co_return;
        }
    }
    if (m_blocked->isBlocked()) {
        dropTextFieldFocus();
        tellOnly(*m_dialogs, context, kBlockedMessage);
    }
    update();
}

QCoro::Task<bool> PanelBoardController::sendText(QPointer<QWidget> context)
{
    QPointer<PanelBoardController> self(this);
    // The line goes to the chat the board shows at the press, whatever changes while the checks
    // below wait for the server.
    const int ch = currentChannel();
    const int pid = chatProgramId();
    const int station = m_chat->currentStationIndex();
    auto loginCheck = m_dialogs->signInToGoOn(context, m_signIn);
    const bool signedIn = co_await std::move(loginCheck);
    if (!self || !signedIn)
        co_return false;
    if (context) {
        // Without the server's answer nothing is sent, as the flag cannot be trusted; the text
        // stays and the listener is told.
        const bool answered = co_await refreshBlocked(self);
        if (!self)
            co_return false;
        if (!answered) {
            tellOnly(*m_dialogs, context, kSendFailedMessage);
            co_return false;
        }
    }
    if (m_blocked->isBlocked()) {
        dropTextFieldFocus();
        tellOnly(*m_dialogs, context, kBlockedMessage);
        co_return false;
    }

    // Built apart from the awaits (see the README on coroutine shapes).
    const DialogPresenter::Look plain;
    const QString text = m_text.toPlainText().trimmed();
    const int emoClass = m_emoji->emoClass();
    const int emoCode = m_emoji->emoCode();
    const TalkType talkType = talkTypeOf(emoClass, emoCode, text);
    if (talkType != TalkType::emoOnly && text.isEmpty()) {
        auto asking = m_dialogs->inform(context, QStringLiteral("채팅을 입력해 주십시오."), plain);
        co_await std::move(asking);
        if (self)
            requestTextFieldFocus();
        co_return false;
    }
    if (m_isSending) {
        // Closes by itself when the send ends.
        DialogPresenter::Look busy;
        busy.closer = m_sendEnded;
        auto telling = m_dialogs->inform(context, QStringLiteral("전송중입니다"), busy);
        co_await std::move(telling);
        co_return false;
    }
    const qint64 second = platform::clock().monotonicMsecs() / 1000;
    if (second <= m_lastSendSecond + 1) {
        auto telling = m_dialogs->inform(context, QStringLiteral("반복된 채팅은 제한됩니다"), plain);
        co_await std::move(telling);
        co_return false;
    }

    m_isSending = true;
    m_lastSendSecond = second;
    const std::shared_ptr<DialogCloser> sendEnded = std::make_shared<DialogCloser>();
    m_sendEnded = sendEnded;
    const int whisper = m_whisper;
    const int me = AuthManager::userNo();
    const ChatPostType postType = whisper == 1 ? ChatPostType::secret : ChatPostType::normal;
    // Shown as everybody will read it: as it goes on the wire.
    const ChatInfo mine = ChatInfo::makeMyText(postType, emoClass, emoCode, talkType, APIBase::wireText(text));
    // The chat outlives this controller: the line it expects is settled even when the screen
    // went meanwhile.
    const QPointer<ChatInfoManager> chat(m_chat);
    chat->expectOwnLine(mine);
    // Sent again, it stands for a line of its content that waited for a late echo.
    m_awaitingEcho.remove(mine.contentKey());
    // Without a readable answer the programme's chat is read back; the send stays busy until
    // it has told whether the line is there.
    PostReadBack::Post post;
    post.kind = QStringLiteral("chat");
    post.sent.userNo = me;
    post.sent.text = mine.contentKey();
    // A line whose outcome stayed unknown is read back by the next press of it on this
    // programme's chat only.
    post.sent.place = QStringLiteral("%1/%2/%3").arg(station).arg(ch).arg(pid);
    post.readBack = [ch, pid, station, me, place = post.sent.place, chat]() -> QCoro::Task<QList<PostedEntry>> {
        APIGetInfoChat api;
        auto reading = api.getData(ch, pid, station);
        const APIResponse<QJsonObject> response = co_await std::move(reading);
        QList<PostedEntry> entries = postedLines(response, me, place);
        // The read-back gives the newest lines only: in a busy chat the member's line may have
        // scrolled out of them, but its echo from the feed counts as well.
        if (chat && chat->pid() == pid) {
            for (const ChatInfo &seen : chat->ownLinesSeen()) {
                if (seen.userNo == me)
                    entries.append(PostedEntry{seen.talkID, seen.userNo, seen.contentKey(), place});
            }
        }
        co_return entries;
    };
    // What the chat held before: the lines shown, and the member's lines of this content shown
    // at once and still waiting for their echo (made, so not this one). A chat that shows no
    // line of the server's is read first.
    QList<qint64> shown;
    int waiting = 0;
    for (const QList<ChatInfo> *lines : {&chat->boardList(), &chat->tempList()}) {
        for (const ChatInfo &line : *lines) {
            if (line.talkID > 0)
                shown.append(line.talkID);
            else if (line.talkID < 0 && line.contentKey() == post.sent.text)
                ++waiting;
        }
    }
    if (shown.isEmpty())
        post.before = [readBack = post.readBack, waiting]() { return PostReadBack::baselineOf(readBack, waiting); };
    else
        post.before = [before = PostBaseline::of(shown, waiting)]() { return PostReadBack::ready(before); };
    post.write = [ch, emoClass, emoCode, pid, text, talkType, me, whisper]() -> QCoro::Task<WriteAnswer> {
        WriteAnswer answer;
        try {
            APIWriteChat api;
            auto writing = api.getModel(ch, emoClass, emoCode, pid, text, int(talkType), me, whisper);
            const ModelRoziziReturn written = co_await std::move(writing);
            answer.result = written.result;
        } catch (const std::exception &error) {
            answer = WriteAnswer::unreadable(QString::fromUtf8(error.what()));
        }
        co_return answer;
    };
    const QString place = post.sent.place;
    const qint64 newestShown = shown.isEmpty() ? 0 : *std::max_element(shown.cbegin(), shown.cend());
    auto posting = PostReadBack::run(std::move(post));
    const PostOutcome posted = co_await std::move(posting);
    // Not made after a lost answer, or not known: the line's own echo may still come, and then
    // settles it.
    const bool echoMaySettle = !posted.done() && (posted.unknown() || posted.reason.isEmpty());
    if (chat) {
        if (posted.done()) {
            // A line found by the read-back is shown as that entry: its echo is then a repeat.
            ChatInfo made = mine;
            if (posted.entryId > 0)
                made.talkID = posted.entryId;
            chat->sendChatServer(made);
        } else {
            chat->forgetOwnLine(mine);
            if (echoMaySettle)
                chat->awaitLateEcho(mine, place, newestShown);
        }
    }
    sendEnded->close();
    if (!self)
        co_return true;
    m_isSending = false;
    if (echoMaySettle)
        m_awaitingEcho.insert(mine.contentKey(), SentLine{text, emoClass, emoCode, talkType, context});

    if (posted.done()) {
        takeSentInput(text, emoClass, emoCode);
        storeMyChat(talkType, text, emoClass, emoCode);
        Logger::info(kTag, QStringLiteral("게시판 글 발송 완료"));
    } else if (posted.unknown()) {
        // The text stays, and the next press reads the line back before it is sent again.
        tellOnly(*m_dialogs, context, QString::fromUtf8(kUnsurePostText));
        Logger::info(kTag, QStringLiteral("게시판 글 발송 여부 모름"));
    } else {
        // Refused, or not found on the server: the text stays for another try. A refusal with
        // a reason of the server's own is told with it, never left untold.
        const bool noReason = posted.reason.isEmpty() || posted.reason == QLatin1String("ERR");
        tellOnly(*m_dialogs, context, noReason ? kSendFailedMessage : kSendFailedMessage + QStringLiteral("\n사유: ") + posted.reason);
        Logger::info(kTag, QStringLiteral("게시판 글 발송 실패 ") + posted.reason);
    }
    update();
    co_return true;
}

void PanelBoardController::onLateEcho(const ChatInfo &line)
{
    const auto it = m_awaitingEcho.constFind(line.contentKey());
    if (it == m_awaitingEcho.cend())
        return;
    const SentLine sent = *it;
    m_awaitingEcho.erase(it);
    Logger::info(kTag, QStringLiteral("게시판 글 늦게 발송 확인"));
    takeSentInput(sent.text, sent.emoClass, sent.emoCode);
    storeMyChat(sent.talkType, sent.text, sent.emoClass, sent.emoCode);
    tellOnly(*m_dialogs, sent.context, kSentAfterAllMessage);
    update();
}

void PanelBoardController::takeSentInput(const QString &text, int emoClass, int emoCode)
{
    // An emoji picked while the line went is the next line's.
    if (m_emoji->emoClass() == emoClass && m_emoji->emoCode() == emoCode)
        m_emoji->emojiSettingClear();
    const bool emptied = toolkit::sent_text::take(&m_text, text);
    if (emptied && (m_emoji->emoClass() == 0 || m_emoji->emoCode() == 0)) {
        resetInputData();
        return;
    }
    Logger::requestBuild(kTag, QStringLiteral("보낸 입력만 지움"));
    notifyListeners();
}

void PanelBoardController::storeMyChat(TalkType talkType, const QString &text, int emoClass, int emoCode)
{
    const ModelProgram &program = m_onair->onairProgram();
    ModelMyChat chat;
    chat.textID = 0;
    chat.textType = int(talkType);
    chat.station = m_stations->currentStationIndex();
    chat.ch = m_stations->currentChannelIndex();
    chat.progID = program.pid;
    chat.progName = program.pName;
    // On Korea's clock, as the server stamps the texts and replies it is sorted among.
    chat.regDate = ModelMyChat::stampFor(QDateTime::fromMSecsSinceEpoch(platform::clock().nowMsecsSinceEpoch(), Qt::UTC));
    // Double quotes would break the stored line's text form.
    chat.content = QString(text).remove(QLatin1Char('"'));
    chat.userID = AuthManager::isSignin() ? AuthManager::userID() : QString();
    chat.dispName = AuthManager::dispName();
    chat.blocked = 0;
    // The picture is what an emoji-only line sent: the history shows it.
    if (talkType != TalkType::talkOnly) {
        chat.emoClass = emoClass;
        chat.emoCode = emoCode;
    }
    toolkit::fireAndForget(m_myData->addMyChat(chat), QString::fromLatin1(kTag));
}

void PanelBoardController::resetInputData()
{
    m_emoji->emojiSettingClear();
    m_text.clear();
    Logger::requestBuild(kTag, QStringLiteral("입력 데이터 초기화"));
    doLostFocus();
    notifyListeners();
}

QCoro::Task<void> PanelBoardController::onClickMode(QPointer<QWidget> context)
{
    QPointer<PanelBoardController> self(this);
    const auto setter = [self](int value) -> DialogAction {
        return [self, value]() -> QCoro::Task<void> {
            if (self)
                self->setWhisper(value);
            co_return;
        };
    };
    const DialogAction normal = setter(0);
    const DialogAction secret = setter(1);
    const DialogAction cancel = setter(0);
    co_await m_dialogs->offerTwo(context, QStringLiteral("일반"), normal, secret, QStringLiteral("비밀"), cancel);
}

QCoro::Task<void> PanelBoardController::onOpenEmojiBtn(QPointer<QWidget> context)
{
    QPointer<PanelBoardController> self(this);
    auto loginCheck = m_dialogs->signInToGoOn(context, m_signIn);
    const bool signedIn = co_await std::move(loginCheck);
    if (!self || !signedIn)
        co_return;
    if (textFieldHasFocus()) {
        m_emoji->openEmojiContainer();
        Logger::info(kTag, QStringLiteral("이모지 선택창 열림"));
        dropTextFieldFocus();
    } else if (m_emoji->isOpen()) {
        m_emoji->closeEmojiContainer();
        Logger::info(kTag, QStringLiteral("이모지 선택창 닫힘"));
    } else {
        m_emoji->openEmojiContainer();
        Logger::info(kTag, QStringLiteral("이모지 선택창 열림"));
    }
}

void PanelBoardController::onEmojiPreviewClose()
{
    m_emoji->emojiSettingClear();
}

void PanelBoardController::onCatchTextFieldFocus()
{
    if (!textFieldHasFocus())
        return;
    m_focusTimer = platform::scheduler().singleShot(
        kFocusCloseDelayMs,
        [this] {
            if (m_emoji->isOpen())
                m_emoji->closeEmojiContainer();
            notifyListeners();
        },
        this);
}

void PanelBoardController::doLostFocus()
{
    dropTextFieldFocus();
    if (m_emoji->isOpen())
        m_emoji->closeEmojiContainer();
}

QCoro::Task<void> PanelBoardController::onClickChat(QPointer<QWidget> context, ChatInfo line)
{
    QPointer<PanelBoardController> self(this);
    if (line.isBlocked) {
        DialogPresenter::Look look;
        look.barrierDismissible = true;
        auto asking = m_dialogs->ask(context, QStringLiteral("차단 해제"), QStringLiteral("취소"), QStringLiteral("차단을 해제하시겠습니까?"),
                                     look);
        const std::optional<int> answer = co_await std::move(asking);
        if (!self || answer != 0)
            co_return;
        auto showing = m_chat->unblockUserChat(line);
        const WriteResult shown = co_await std::move(showing);
        if (self && context && !shown.done())
            tellOnly(*m_dialogs, context, shown.told(QString::fromUtf8(kUnblockFailedText)), DialogIcon::none);
        co_return;
    }
    if (line.userNo == AuthManager::userNo())
        co_return;

    auto reading = m_settings->hideUser();
    const bool hideUser = co_await std::move(reading);
    if (!self || !context)
        co_return;
    const DialogAction report = [self, context, line]() -> QCoro::Task<void> {
        if (!self)
            co_return;
        auto choosing = self->m_dialogs->chooseReportReason(context, &self->signIn());
        const int reason = co_await std::move(choosing);
        if (!self || reason == -1 || !context)
            co_return;
        auto submitting = self->submitUserBlocked(reason, line, context);
        const std::optional<WriteResult> reported = co_await std::move(submitting);
        // A refusal was told; without an answer the listener was told so, and the line is
        // hidden as they asked.
        if (!self || !reported || reported->outcome == WriteOutcome::refused)
            co_return;
        if (reported->done())
            tellOnly(*self->m_dialogs, context, QStringLiteral("신고하였습니다."), DialogIcon::redCheck);
        toolkit::fireAndForget(self->chat().blockUserChat(line), QString::fromLatin1(kTag));
        self->notifyListeners();
    };
    const DialogAction hide = [self, context, line, hideUser]() -> QCoro::Task<void> {
        if (!self)
            co_return;
        // The line goes at once; the member's hidden users, which the lines follow, decide.
        auto hiding = self->chat().hideUserText(line);
        self->notifyListeners();
        const WriteResult hidden = co_await std::move(hiding);
        if (!self || !context)
            co_return;
        if (hidden.done())
            tellOnly(*self->m_dialogs, context, hideUser ? QStringLiteral("해당 사용자를 가렸습니다.") : QStringLiteral("해당 채팅을 가렸습니다."),
                     DialogIcon::redCheck);
        else
            tellOnly(*self->m_dialogs, context, hidden.told(QStringLiteral("가리기에 실패하였습니다. 잠시 후 다시 시도해 주십시오.")), DialogIcon::none);
        self->notifyListeners();
    };
    co_await m_dialogs->offerTwo(context, QStringLiteral("신고하기"), report, hide, QStringLiteral("가리기"), {});
}

QCoro::Task<std::optional<WriteResult>> PanelBoardController::submitUserBlocked(int reason, ChatInfo line, QPointer<QWidget> context)
{
    ReplyService::Report report;
    report.kind = ReplyService::ReportKind::chat;
    report.ch = currentChannel();
    report.pid = onairProgramId();
    report.problemText = line.talkText;
    report.authorUserNo = line.userNo;
    auto sending = ReportFlow::send(m_dialogs, context, report, reason);
    co_return co_await std::move(sending);
}

QCoro::Task<void> PanelBoardController::onClickAppealButton(QPointer<QWidget> context)
{
    QPointer<PanelBoardController> self(this);
    auto sheet = m_dialogs->writeAppeal(context, currentChannel(), onairProgramId(), m_signIn);
    co_await std::move(sheet);
    if (!self)
        co_return;
    // The appeal may have changed the block.
    const bool answered = co_await refreshBlocked(self);
    Q_UNUSED(answered);
    if (self)
        update();
}

void PanelBoardController::onScrollPositionChanged(int offset, int minimum, int maximum)
{
    const bool away = offset != minimum || offset > maximum;
    if (away) {
        if (!m_chat->boardList().isEmpty())
            m_chat->setIsScrollTop(false);
    } else {
        m_chat->setIsScrollTop(true);
        m_chat->clearTempList();
    }
    if (m_chat->isScrollTop() != m_isScrollTop) {
        m_isScrollTop = m_chat->isScrollTop();
        notifyListeners();
    }
}
