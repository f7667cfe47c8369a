#pragma once

#include "app/managers/chat_info.h"
#include "app/models/write_result.h"
#include "platform/scheduler.h"
#include "toolkit/app_context.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include <memory>
#include <optional>

class AppSettingManager;
class ChatInfoManager;
class ControlEmojiContainerMessenger;
class MyBlockedInfoProvider;
class MyDataManager;
class OnairProgramProvider;
class DialogCloser;
class DialogPresenter;
class SignInService;
class StationManager;

// The logic of one chat board: the line being written (text, mode, emoji), the checks and
// the write request of a send, the report and hiding of other listeners' lines, the appeal
// of a writing block, and the scroll position that holds new lines back.
//
// The board's view attaches its text field (focus) and follows scrollToNewest; the
// controller works without them too (tests drive it directly).
class PanelBoardController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static const QString kBlockedMessage;
    // A write that failed, and a check that got no answer from the server.
    static const QString kSendFailedMessage;
    // A line told as not sent (or not known to have gone) whose own echo came after all.
    static const QString kSentAfterAllMessage;
    static constexpr int kScrollStep = 90;
    static constexpr int kUpdateScrollMs = 200;
    static constexpr int kFocusCloseDelayMs = 500;

    // Reads the chat service, the emoji messenger, the blocked flag provider, the station
    // manager, the programme on air, the personal data, the settings and the sign-in service
    // from context.
    explicit PanelBoardController(const toolkit::AppContext &context, QObject *parent = nullptr);
    ~PanelBoardController() override;

    ChatInfoManager &chat() const { return *m_chat; }
    ControlEmojiContainerMessenger &emojiMessenger() const { return *m_emoji; }
    MyBlockedInfoProvider &blockedInfo() const { return *m_blocked; }
    SignInService &signIn() const { return *m_signIn; }
    // The text being written.
    QTextDocument *textController() { return &m_text; }

    int whisper() const { return m_whisper; }
    void setWhisper(int value);
    bool isScrollTop() const { return m_isScrollTop; }
    bool isSending() const { return m_isSending; }
    qint64 lastSendSecond() const { return m_lastSendSecond; }
    // The channel and the programme on air of it.
    int currentChannel() const;
    int onairProgramId() const;
    // The programme of the chat the board shows (the chat's own, as its server names it; the
    // programme on air until it has named one): a line goes there.
    int chatProgramId() const;
    QString noticeChat() const;

    // The text field whose focus the board moves; its focus changes are followed.
    void attachTextField(QWidget *field);
    bool textFieldHasFocus() const;
    void requestTextFieldFocus();
    void dropTextFieldFocus();

    // Scrolls the list to the newest line (when one is attached), notifies.
    void update();
    QCoro::Task<void> checkUserWritePermission(QPointer<QWidget> context);
    // True when a write request was made, to the chat the board shows at the press
    // (chatProgramId). A line whose answer was lost is looked for in the programme's chat and
    // among the member's own lines the feed brought (PostReadBack): found, it is shown once and
    // what was sent is taken off the field as for "SUC" (what was typed meanwhile stays); not
    // found, the failure is told and the text stays; not readable, the listener is told it is
    // not known whether it went. Either way the member's next press of the same line reads it
    // back before it sends, and the line's own echo, whenever it comes, settles it: what was
    // sent leaves the field and kSentAfterAllMessage is told. No second line is sent until that
    // has ended; the "전송중입니다" of a press meanwhile closes when it ends.
    QCoro::Task<bool> sendText(QPointer<QWidget> context);
    void resetInputData();
    QCoro::Task<void> onClickMode(QPointer<QWidget> context);
    QCoro::Task<void> onOpenEmojiBtn(QPointer<QWidget> context);
    void onEmojiPreviewClose();
    void onCatchTextFieldFocus();
    void doLostFocus();
    QCoro::Task<void> onClickChat(QPointer<QWidget> context, ChatInfo line);
    // Reports the line (ReportFlow::send: a refusal or an unknown outcome is told there); none
    // when the listener declined to report again a line whose earlier report got no answer.
    QCoro::Task<std::optional<WriteResult>> submitUserBlocked(int reason, ChatInfo line, QPointer<QWidget> context);
    QCoro::Task<void> onClickAppealButton(QPointer<QWidget> context);

    // The list's scroll position (offset from the newest line at minimum): away from the
    // newest line new lines are held back, at it they are shown.
    void onScrollPositionChanged(int offset, int minimum, int maximum);

Q_SIGNALS:
    // The attached list scrolls to its newest line in durationMs.
    void scrollToNewest(int durationMs);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Asks the server for the blocked flag; false when no answer came.
    QCoro::Task<bool> refreshBlocked(QPointer<PanelBoardController> self);
    void storeMyChat(TalkType talkType, const QString &text, int emoClass, int emoCode);
    // A line told as not sent, or not known to have gone, came back from the feed.
    void onLateEcho(const ChatInfo &line);
    // Takes what a line made sent off the input: the text at the field's start and the emoji,
    // unless another was picked meanwhile. An input left empty is reset.
    void takeSentInput(const QString &text, int emoClass, int emoCode);

    ChatInfoManager *m_chat;
    ControlEmojiContainerMessenger *m_emoji;
    MyBlockedInfoProvider *m_blocked;
    StationManager *m_stations;
    OnairProgramProvider *m_onair;
    MyDataManager *m_myData;
    AppSettingManager *m_settings;
    SignInService *m_signIn;
    DialogPresenter *m_dialogs;

    QTextDocument m_text;
    QPointer<QWidget> m_textField;
    platform::ScheduledTimer m_focusTimer;
    int m_whisper = 0;
    bool m_isScrollTop = true;
    bool m_isSending = false;
    // Closes the "전송중입니다" notices of the send running.
    std::shared_ptr<DialogCloser> m_sendEnded;
    // What the lines awaiting a late echo sent, by their content key, and where they were sent
    // from.
    struct SentLine
    {
        QString text;
        int emoClass = 0;
        int emoCode = 0;
        TalkType talkType = TalkType::talkOnly;
        QPointer<QWidget> context;
    };
    QHash<QString, SentLine> m_awaitingEcho;
    // The whole second of the monotonic clock of the last send: the pause between two sends
    // stays two seconds when the wall clock is set back meanwhile. None before the first.
    qint64 m_lastSendSecond = -2;
};
