#pragma once

#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/writing/to_dj_write.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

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
