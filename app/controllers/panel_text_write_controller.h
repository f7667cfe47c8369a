#pragma once

#include "app/models/model_to_dj_write.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class DialogPresenter;
class SignInService;

// The sending of one text page: its title and body as typed, the checks, the write, its
// messages. One send runs at a time. The page draws the fields and keeps the texts here.
class PanelTextWriteController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTitleMax = 18;
    static constexpr int kBodyMax = 600;

    // dialogs outlives the controller.
    PanelTextWriteController(const ToDjWriteTarget &target, WriteType type, SignInService *signIn, DialogPresenter &dialogs,
                             QObject *parent = nullptr);

    // The texts as typed (at first those of the text being edited).
    const QString &title() const { return m_title; }
    const QString &body() const { return m_body; }
    void setTitle(const QString &title) { m_title = title; }
    void setBody(const QString &body) { m_body = body; }
    int textType() const { return m_textType; }
    // "<n> / 18".
    QString getTitleCountText() const;

    // Sends the text as typed: signed out the login question (nothing sent); an empty title
    // or body its message, then the empty field is asked for (fieldNeeded); when it was made
    // the message, then sent(), or sentWhileTyping() when the texts changed meanwhile; when
    // that cannot be known the listener is told so and the next press of the same text reads
    // it back before it sends; otherwise the reason, the text kept.
    QCoro::Task<void> submit(QPointer<QWidget> page);

Q_SIGNALS:
    void sent(const ToDjTextInfo &info);
    // The text was made while the listener typed on: the page stays with what they typed, a
    // new text's page taking what was sent off its fields (takeSent).
    void sentWhileTyping(const ToDjTextInfo &info, bool takeSent);
    // The title (or else the body) must be typed before the text can go.
    void fieldNeeded(bool title);

private:
    ToDjWriteTarget m_target;
    int m_textType;
    SignInService *m_signIn;
    DialogPresenter *m_dialogs;
    QString m_title;
    QString m_body;
    bool m_sending = false;
};
