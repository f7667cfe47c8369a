#pragma once

#include "app/widgets/writing/to_dj_write.h"

#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class SignInService;

// The sending of one text page: the checks, the write, its messages. One send runs at a time.
class PanelTextWriteController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTitleMax = 18;
    static constexpr int kBodyMax = 600;

    PanelTextWriteController(const ToDjWriteTarget &target, WriteType type, SignInService *signIn, QObject *parent = nullptr);
    ~PanelTextWriteController() override;

    // The fields (text-editing controllers); the page places them.
    CountedLineEdit *titleField() const { return m_title; }
    CountedTextEdit *bodyField() const { return m_body; }
    int textType() const { return m_textType; }
    // "<n> / 18".
    QString getTitleCountText() const;

    // Sends the text as typed: signed out the login question (nothing sent); an empty title
    // or body its message; on "SUC" the message, then sent(); otherwise the reason, the text
    // kept.
    QCoro::Task<void> submit(QPointer<QWidget> page);

Q_SIGNALS:
    void sent(const ToDjTextInfo &info);

private:
    ToDjWriteTarget m_target;
    int m_textType;
    SignInService *m_signIn;
    QPointer<CountedLineEdit> m_title;
    QPointer<CountedTextEdit> m_body;
    bool m_sending = false;
};

// The ordinary or secret page of the writing sheet: title with its counter, body, "보내기".
class PanelTextWrite : public QWidget
{
    Q_OBJECT
public:
    PanelTextWrite(const ToDjWriteTarget &target, WriteType type, SignInService *signIn, QWidget *parent = nullptr);
    PanelTextWriteController &controller() const { return *m_controller; }
    QLabel *titleCounter() const { return m_counter; }
    QPushButton *sendButton() const { return m_send; }

Q_SIGNALS:
    void sent(const ToDjTextInfo &info);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    PanelTextWriteController *m_controller;
    QLabel *m_counter;
    QPushButton *m_send;
};
