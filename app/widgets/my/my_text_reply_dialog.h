#pragma once

#include "app/controllers/my_text_reply_controller.h"
#include "app/models/model_my_text.h"
#include "app/models/model_reply.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CountedLineEdit;
class CountedTextEdit;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ReplyRow;
class SignInService;

// What became of a text while its dialog was open: the list that opened it drops the text only
// when it was deleted, and shows an edit that was saved.
struct MyTextOutcome
{
    bool deleted = false;
    std::optional<ModelMyText> edited;
};

// One of the listener's own "to DJ" texts: title and body (editable after "수정", saved after
// a confirmation), deletion, its replies with a new-reply field and the deletion of the
// listener's own replies. One request runs at a time; a message is shown only while the
// dialog is. Its controller holds the text and its replies and asks the server.
class MyTextReplyDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTitleMax = 18;
    static constexpr int kBodyMax = 600;
    static constexpr int kReplyMax = 100;
    static const QString kWriteFailed;
    static const QString kTextDeleteFailed;
    static const QString kReplyDeleteFailed;

    MyTextReplyDialog(const ModelMyText &text, SignInService *signIn, QWidget *parent = nullptr);
    ~MyTextReplyDialog() override;

    MyTextReplyController &controller() const { return *m_controller; }
    const ModelMyText &text() const { return m_controller->text(); }
    const MyTextOutcome &outcome() const { return m_outcome; }
    const QList<ModelReply> &replies() const { return m_controller->replies(); }
    bool isEditing() const { return m_editing; }
    bool isBusy() const { return m_controller->isBusy(); }

    CountedLineEdit *titleField() const { return m_title; }
    CountedTextEdit *bodyField() const { return m_body; }
    QLabel *titleCounter() const { return m_titleCounter; }
    CountedLineEdit *replyField() const { return m_reply; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *modifyButton() const { return m_modify; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *closeButton() const { return m_close; }
    QLabel *replyCount() const { return m_replyCount; }
    QList<ReplyRow *> replyRows() const;

Q_SIGNALS:
    void closeRequested();
    void outcomeChanged(const MyTextOutcome &outcome);

private:
    QCoro::Task<void> getReplyList();
    QCoro::Task<void> sendReply();
    QCoro::Task<void> onRemoveReply(ModelReply reply);
    QCoro::Task<void> onRemoveText();
    QCoro::Task<void> onModifyText();
    // The question of a write, asked over the dialog.
    MyTextReplyController::Confirm asking(const QString &question);
    void setEditing(bool editing);
    void onTitleEdited(const QString &title);
    void rebuildReplies();

    std::unique_ptr<MyTextReplyController> m_controller;
    MyTextOutcome m_outcome;
    QString m_lastTitle;
    bool m_editing = false;

    QPushButton *m_close;
    CountedLineEdit *m_title;
    QLabel *m_titleCounter;
    QPushButton *m_modify;
    QPushButton *m_delete;
    QPushButton *m_save;
    CountedTextEdit *m_body;
    QLabel *m_replyCount;
    CountedLineEdit *m_reply;
    QPushButton *m_send;
    QWidget *m_replyHost;
    QVBoxLayout *m_replyRows;
};

// Shows the dialog of text in a bottom sheet on the root navigator (90 % of the height);
// completes when the sheet has closed, however it closed, with what became of the text.
QCoro::Task<MyTextOutcome> showMyTextReplyDialog(QPointer<QWidget> context, ModelMyText text, SignInService *signIn);
