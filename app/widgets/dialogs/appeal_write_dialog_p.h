/*
 * Declares the form that AppealWriteDialog puts below its title, joining a text field and a send
 * button to the controller that handles the text.
 */
#pragma once

#include "app/controllers/panel_appeal_write_controller.h"
#include "app/widgets/dialogs/appeal_write_dialog.h"
#include "app/widgets/dialogs/bottom_sheet.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class SignInService;

// The form: the text field (at most 600 characters, with its counter) and "보내기".
class PanelAppealWrite : public QWidget
{
    Q_OBJECT
public:
    PanelAppealWrite(int programId, int channel, SignInService &signIn, DialogPresenter &dialogs, QWidget *parent = nullptr);

    // The reference is good only as long as the form lives.
    PanelAppealWriteController &controller() { return m_controller; }
    QPlainTextEdit *field() const { return m_field; }
    QPushButton *sendButton() const { return m_send; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Held by value, so each form has its own controller and text, and both end with it.
    PanelAppealWriteController m_controller;
    CountedTextEdit *m_field;
    QPushButton *m_send;
};
