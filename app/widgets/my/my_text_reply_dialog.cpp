/*
 * Shows one text with its replies and turns the buttons into coroutines that have the controller
 * write. Each write hands the controller a callback for the answer, and all but a new reply also a
 * question to confirm first. The answer is "SUC", some other string, or nothing when the result is
 * unknown; the callback then updates the field, the edit state or m_outcome, or picks a message.
 * The callbacks do not touch the reply rows: these are rebuilt from the controller's list when it
 * tells of a change. The function at the end puts the dialog in a sheet and returns the last
 * outcome it signalled.
 */
#include "app/widgets/my/my_text_reply_dialog.h"

#include "app/controllers/board_date.h"
#include "app/models/write_outcome.h"
#include "app/models/write_result.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/bottom_sheet.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "app/widgets/replies/reply_row.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/sent_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr auto kTag = "MyTextReplyDialog";
constexpr int kDialogScrollStep = 100;

const QString kGreyButtonStyle = RoziziTheme::sheet(u"QPushButton { border: none; color: @textHint; @caption; }");

QPushButton *textButton(const QString &text, const QString &style, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(RoziziTheme::sheet(u"QWidget { background: @line; }"));
    return line;
}

// What a write that was not done tells: failed, with the server's reason when it gave one
// (a write read back and found not made has none); not sure when neither its answer nor a
// read-back came (none).
QString failureText(const QString &failed, const std::optional<QString> &result)
{
    WriteResult removed;
    // An empty string is still an answer and counts as refused, without a reason; only a missing
    // one counts as unknown.
    removed.outcome = result ? WriteOutcome::refused : WriteOutcome::unknown;
    removed.reason = result.value_or(QString());
    return removed.told(failed);
}

} // namespace

const QString MyTextReplyDialog::kWriteFailed = QStringLiteral("작성에 실패하였습니다. 잠시 후 다시 시도해 주십시오.");
const QString MyTextReplyDialog::kTextDeleteFailed = QStringLiteral("게시글 삭제에 실패했습니다. 잠시 후 다시 시도해주시기 바랍니다.");
const QString MyTextReplyDialog::kReplyDeleteFailed = QStringLiteral("댓글 삭제에 실패했습니다. 잠시후 다시 시도해주시길 바랍니다.");

MyTextReplyDialog::MyTextReplyDialog(const ModelMyText &text, SignInService *signIn, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_unique<MyTextReplyController>(text, signIn))
    , m_lastTitle(text.title)
{
    setObjectName(QStringLiteral("myTextReplyDialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);

    auto *closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(0, 0, 8, 0);
    closeRow->addStretch(1);
    m_close = textButton(QStringLiteral("✕"), RoziziTheme::sheet(u"QPushButton { border: none; @headline; color: @textStrong; }"), this);
    m_close->setObjectName(QStringLiteral("sheetClose"));
    m_close->setFixedSize(40, 40);
    closeRow->addWidget(m_close);
    layout->addLayout(closeRow);
    // The dialog only asks to be closed; the sheet that holds it does the closing.
    connect(m_close, &QPushButton::clicked, this, &MyTextReplyDialog::closeRequested);

    auto *scroll = new FastScrollArea(kDialogScrollStep, this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("myTextReplyBody"));
    body->setStyleSheet(QStringLiteral("#myTextReplyBody { background: white; }"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    m_title = new CountedLineEdit(kTitleMax, body);
    m_title->setObjectName(QStringLiteral("myTextTitle"));
    m_title->setText(text.title);
    m_title->setFrame(false);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLineEdit { border: none; background: white; @titleHeavy; }"));
    titleRow->addWidget(m_title, 1);
    // Filled by setEditing and onTitleEdited, unlike the counters of the body and the reply, which
    // come from the fields themselves.
    m_titleCounter = new QLabel(body);
    m_titleCounter->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
    titleRow->addWidget(m_titleCounter);
    column->addLayout(titleRow);
    // Connected after the first setText, so that filling in the stored title does not count as an
    // edit.
    connect(m_title, &QLineEdit::textChanged, this, &MyTextReplyDialog::onTitleEdited);

    auto *author = new QHBoxLayout;
    author->setSpacing(6);
    const QString when = BoardDate::dateAndTime(text.regDate);
    for (const QString &part : {text.dispName, when}) {
        auto *label = new toolkit::BoundedLabel(part, 1, body);
        label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
        author->addWidget(label);
    }
    author->addStretch(1);
    m_modify = textButton(QStringLiteral("수정"), kGreyButtonStyle, body);
    m_delete = textButton(QStringLiteral("삭제"), kGreyButtonStyle, body);
    m_save = textButton(QStringLiteral("수정하기"), RoziziTheme::sheet(u"QPushButton { border: none; color: @dangerBright; @caption; }"), body);
    m_modify->setObjectName(QStringLiteral("myTextModify"));
    m_delete->setObjectName(QStringLiteral("myTextDelete"));
    m_save->setObjectName(QStringLiteral("myTextSave"));
    for (QPushButton *button : {m_modify, m_delete, m_save})
        author->addWidget(button);
    column->addLayout(author);
    connect(m_modify, &QPushButton::clicked, this, [this] {
        // While a request runs the tap is ignored, so the texts do not become editable in the
        // middle of a deletion, for example.
        if (m_controller->isBusy())
            return;
        setEditing(true);
        m_title->setFocus();
    });
    // A slot cannot await, so the task is handed to fireAndForget, here and for the other buttons.
    connect(m_save, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onModifyText(), QString::fromLatin1(kTag)); });
    connect(m_delete, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(onRemoveText(), QString::fromLatin1(kTag)); });

    column->addWidget(divider(body));
    m_body = new CountedTextEdit(kBodyMax, body);
    m_body->setObjectName(QStringLiteral("myTextBody"));
    m_body->setPlainText(text.content);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setMinimumHeight(150);
    m_body->setStyleSheet(RoziziTheme::sheet(u"QPlainTextEdit { background: white; @body; }"));
    column->addWidget(m_body);
    auto *bodyCounter = m_body->counterLabel();
    bodyCounter->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
    column->addWidget(bodyCounter, 0, Qt::AlignRight);
    column->addWidget(divider(body));

    auto *replyLine = new QHBoxLayout;
    auto *icon = new AssetIcon(QStringLiteral("assets/images/ic_programhome/ic_reply.png"), QSize(25, 25), std::nullopt, body);
    icon->setObjectName(QStringLiteral("myTextReplyIcon"));
    replyLine->addWidget(icon);
    m_replyCount = new QLabel(QStringLiteral("0"), body);
    replyLine->addWidget(m_replyCount);
    m_reply = new CountedLineEdit(kReplyMax, body);
    m_reply->setObjectName(QStringLiteral("myTextReplyField"));
    m_reply->setPlaceholderText(QStringLiteral("새로운 댓글을 남겨보세요"));
    m_reply->setStyleSheet(RoziziTheme::sheet(u"QLineEdit { border: 1px solid @lineStrong; border-radius: 4px; padding: 6px; @body; }"
                                              "QLineEdit:focus { border-color: @accentBright; }"));
    replyLine->addWidget(m_reply, 1);
    auto *replyCounter = m_reply->counterLabel();
    replyCounter->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
    replyLine->addWidget(replyCounter);
    m_send = textButton(QStringLiteral("➤"), RoziziTheme::sheet(u"QPushButton { border: none; @large; color: @accentBright; }"), body);
    m_send->setObjectName(QStringLiteral("myTextReplySend"));
    m_send->setFixedSize(36, 36);
    replyLine->addWidget(m_send);
    column->addLayout(replyLine);
    connect(m_send, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(sendReply(), QString::fromLatin1(kTag)); });
    // Enter and the send button share sendReply, whose busy check turns away a second send while a
    // request runs.
    connect(m_reply, &QLineEdit::returnPressed, this, [this] { toolkit::fireAndForget(sendReply(), QString::fromLatin1(kTag)); });

    // The rows have a host of their own, so replyRows can find them as its direct children and a
    // rebuild leaves the rest of the column alone.
    m_replyHost = new QWidget(body);
    m_replyRows = new QVBoxLayout(m_replyHost);
    m_replyRows->setContentsMargins(0, 0, 0, 0);
    m_replyRows->setSpacing(0);
    column->addWidget(m_replyHost);
    column->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    // Comes after all the fields and buttons are made, since it sets the state of most of them.
    setEditing(false);
    // Called once directly, because the connection below brings only later changes.
    rebuildReplies();
    // The replies shown are the controller's model: each answer kept and each reply deleted.
    connect(&m_controller->replyList(), &toolkit::ChangeNotifier::changed, this, &MyTextReplyDialog::rebuildReplies);
    // A text without replies asks for none, even when the server holds some.
    if (text.cntReply > 0)
        toolkit::fireAndForget(getReplyList(), QString::fromLatin1(kTag));
}

MyTextReplyDialog::~MyTextReplyDialog() = default;

QList<ReplyRow *> MyTextReplyDialog::replyRows() const
{
    return m_replyHost->findChildren<ReplyRow *>(Qt::FindDirectChildrenOnly);
}

// Switches between reading and editing: the title and the body take input and show their counters
// only while editing, when m_save stands in place of m_modify and m_delete. The texts themselves
// are not reset, and the reply field works in both states.
void MyTextReplyDialog::setEditing(bool editing)
{
    m_editing = editing;
    m_title->setReadOnly(!editing);
    m_body->setReadOnly(!editing);
    m_titleCounter->setVisible(editing);
    m_body->counterLabel()->setVisible(editing);
    m_modify->setVisible(!editing);
    m_delete->setVisible(!editing);
    m_save->setVisible(editing);
    // The 18 is kTitleMax written out, here and in onTitleEdited, so the three must change
    // together.
    m_titleCounter->setText(QString::number(m_lastTitle.size()) + QStringLiteral("/18"));
}

// Lengths are in QString units (UTF-16), so most emoji take at least 2 of the 18.
void MyTextReplyDialog::onTitleEdited(const QString &title)
{
    Logger::info(kTag, QStringLiteral("확인합니다 : ") + QString::number(title.size()));
    // The field itself never takes more than the limit; this keeps the last title it took.
    if (title.size() <= kTitleMax)
        m_lastTitle = title;
    else
        m_title->setText(m_lastTitle);
    // When a title that is too long is put back, setText runs this slot again from within; both
    // runs then write the same count.
    m_titleCounter->setText(QString::number(m_lastTitle.size()) + QStringLiteral("/18"));
}

// Drops all rows and makes them again in the order of the controller's list, so that the rows and
// the count agree with it after each change.
void MyTextReplyDialog::rebuildReplies()
{
    // Deleted at once rather than later, so replyRows does not return old rows beside the new
    // ones. The loop runs over a list of its own, which the deletions do not change.
    for (ReplyRow *row : replyRows())
        delete row;
    const QList<ModelReply> &replies = m_controller->replies();
    // Counts the replies the controller holds, which can differ from the text's cntReply until
    // they are loaded.
    m_replyCount->setText(QString::number(replies.size()));
    ReplyRowOptions options;
    for (const ModelReply &reply : replies) {
        // Only this copy gets the prefix; the ownership test and the deletion use the reply as the
        // controller holds it.
        ModelReply shown = reply;
        shown.dispName = QStringLiteral("닉네임 : ") + reply.dispName;
        auto *row = new ReplyRow(shown, m_controller->isOwn(reply), options, m_replyHost);
        row->setCursor(Qt::ArrowCursor);
        if (row->deleteButton()) {
            // The reply is copied into the lambda and again into the coroutine's parameter, so a
            // deletion under way does not depend on this row or on the list entry, both of which a
            // rebuild may replace.
            connect(row, &ReplyRow::deleteTapped, this, [this, reply] {
                toolkit::fireAndForget(onRemoveReply(reply), QString::fromLatin1(kTag));
            });
        }
        m_replyRows->addWidget(row);
    }
}

QCoro::Task<void> MyTextReplyDialog::getReplyList()
{
    // What is kept shows through the model; a failed load leaves the rows shown.
    auto loading = m_controller->loadReplies();
    co_await std::move(loading);
}

// Asks nothing yet: the question is put when the controller calls the returned function. That
// function copies the question but holds a plain pointer to the dialog, so it may be called only
// while the dialog exists.
MyTextReplyController::Confirm MyTextReplyDialog::asking(const QString &question)
{
    return [this, question] { return askToConfirm(this, question); };
}

// Sends the typed reply without a question. Only "SUC" takes the text out of the field and loads
// the replies again; after a refusal or an unknown result the field is left as it is.
QCoro::Task<void> MyTextReplyDialog::sendReply()
{
    if (m_controller->isBusy())
        co_return;
    // The same copy is sent and later taken out of the field, which stays editable while the
    // request runs.
    const QString comment = m_reply->text();
    // Spaces alone count as blank, yet a reply with spaces around it goes to the controller as
    // typed, since only the test trims.
    if (comment.trimmed().isEmpty()) {
        co_await showNobuttonDialog(this, MyTextReplyController::blankReply());
        co_return;
    }
    // A coroutine lambda reads its captures from the lambda object, not from its own frame, so the
    // object must outlive the call. This local does: it lives until the write awaited below has
    // finished. The same holds for the other answered lambdas.
    auto answered = [this, comment](std::optional<QString> result) -> QCoro::Task<void> {
        if (!result) {
            // Whether it was made is not known: the text stays, and the next send of it reads
            // it back first.
            co_await showOnebuttonDialog(this, QString::fromUtf8(kUnsurePostText));
            co_return;
        }
        if (*result != QStringLiteral("SUC")) {
            // The text stays in the field to be sent again.
            co_await showNobuttonDialog(this, failureText(kWriteFailed, result));
            co_return;
        }
        // The load suspends, and the dialog may be deleted before it resumes; self is then null
        // and m_reply is left untouched.
        QPointer<MyTextReplyDialog> self(this);
        // Only what was sent leaves the field: what was typed meanwhile stays.
        toolkit::sent_text::take(m_reply, comment);
        // The new reply is not added by hand: the list is asked for again, and its change brings
        // the rows up to date through rebuildReplies.
        auto loading = getReplyList();
        co_await std::move(loading);
        if (self)
            m_reply->clearFocus();
    };
    auto running = m_controller->writeReply(comment, answered);
    co_await std::move(running);
}

QCoro::Task<void> MyTextReplyDialog::onRemoveReply(ModelReply reply)
{
    auto answered = [this](std::optional<QString> result) -> QCoro::Task<void> {
        // An empty optional equals no string, so an unknown result fails this test too and reaches
        // failureText, which words it as not sure.
        if (result == QStringLiteral("SUC")) {
            auto loading = getReplyList();
            co_await std::move(loading);
            co_return;
        }
        co_await showOnebuttonDialog(this, failureText(kReplyDeleteFailed, result));
    };
    auto running = m_controller->removeReply(reply.replyID, asking(QStringLiteral("댓글을 삭제하시겠습니까?")), answered);
    co_await std::move(running);
}

QCoro::Task<void> MyTextReplyDialog::onRemoveText()
{
    auto answered = [this](std::optional<QString> result) -> QCoro::Task<void> {
        if (result == QLatin1String("SUC")) {
            // An edit saved earlier stays in m_outcome, so after a save and then a deletion both
            // members are set; whoever reads the outcome must look at deleted first.
            m_outcome.deleted = true;
            // Signalled before the close request, so that the sheet's copy of the outcome already
            // says deleted when closing begins.
            Q_EMIT outcomeChanged(m_outcome);
            Q_EMIT closeRequested();
            co_return;
        }
        co_await showOnebuttonDialog(this, failureText(kTextDeleteFailed, result));
    };
    auto running = m_controller->removeText(asking(QStringLiteral("게시글을 삭제하시겠습니까?")), answered);
    co_await std::move(running);
}

// Saves the title and the body once confirmed. The controller gets the rewrite as a function, not
// as a value, and edit mode ends only when the fields still match what was saved.
QCoro::Task<void> MyTextReplyDialog::onModifyText()
{
    // The texts as they are when the listener says "yes"; until then they stay editable.
    auto edited = [this] {
        // Starts from the text the controller holds, so everything but the title and the body goes
        // along unchanged.
        ModelMyText rewrite = m_controller->text();
        rewrite.title = m_title->text();
        rewrite.content = m_body->toPlainText();
        return rewrite;
    };
    auto answered = [this](std::optional<QString> result) -> QCoro::Task<void> {
        if (result == QLatin1String("SUC")) {
            // Read from the controller, as the fields may have changed since the request went out.
            // This relies on the controller holding the saved text by the time it calls back.
            m_outcome.edited = m_controller->text();
            // Told at each save, not at closing; a later save replaces the earlier one in
            // m_outcome.
            Q_EMIT outcomeChanged(m_outcome);
            // Texts changed while the rewrite went stay open, to be saved in their turn.
            if (m_title->text() == m_outcome.edited->title && m_body->toPlainText() == m_outcome.edited->content)
                setEditing(false);
            // Edit mode is still on here if, say, the title "A" was saved while the field already
            // read "AB"; the next save then sends "AB".
            co_return;
        }
        // Not saved, or not known whether: the edit stays open with its texts, to be saved
        // again (which reads an unknown rewrite back first).
        if (!result) {
            co_await showOnebuttonDialog(this, QString::fromUtf8(kUnsurePostText));
            co_return;
        }
        // The result holds a string here, so failureText words it as refused, with that string as
        // the reason.
        co_await showNobuttonDialog(this, failureText(kWriteFailed, result));
    };
    auto running = m_controller->modifyText(asking(QStringLiteral("수정하시겠습니까?")), edited, answered);
    co_await std::move(running);
}

// The parameters are taken by value because the coroutine runs on after the caller's arguments may
// have gone. The QPointer also turns null if the widget is deleted.
QCoro::Task<MyTextOutcome> showMyTextReplyDialog(QPointer<QWidget> context, ModelMyText text, SignInService *signIn)
{
    // Shared with the sheet's connection, because the dialog and its own m_outcome may be gone
    // once the sheet has closed.
    auto outcome = std::make_shared<MyTextOutcome>();
    auto build = [text, signIn, outcome]() -> BottomSheet * {
        auto *sheet = new BottomSheet(0.9);
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        // The sheet is the dialog's parent and the context of both connections, so they end with
        // the sheet.
        auto *dialog = new MyTextReplyDialog(text, signIn, sheet);
        layout->addWidget(dialog);
        QObject::connect(dialog, &MyTextReplyDialog::closeRequested, sheet, [sheet] { bottom_sheet::closeSheet(sheet); });
        // Kept as it changes, so that a sheet closed by a drag or a tap outside tells it too.
        QObject::connect(dialog, &MyTextReplyDialog::outcomeChanged, sheet, [outcome](const MyTextOutcome &now) { *outcome = now; });
        return sheet;
    };
    auto showing = bottom_sheet::show(context, build, QString::fromLatin1(kTag));
    co_await std::move(showing);
    // A text neither saved nor deleted gives the default: deleted false and edited empty.
    co_return *outcome;
}
