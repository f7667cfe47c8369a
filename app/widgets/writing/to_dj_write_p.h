/*
 * Declares the page used for both ordinary and secret texts; the WriteType given at construction
 * goes to the controller and tells them apart. The page owns the widgets, while the controller
 * holds the title and body and does the sending. Its outcome leaves the page through one of two
 * signals.
 */
#pragma once

#include "app/controllers/panel_text_write_controller.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/writing/to_dj_write.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class SignInService;

// The ordinary or secret page of the writing sheet: title with its counter, body, "보내기".
class PanelTextWrite : public QWidget
{
    Q_OBJECT
public:
    PanelTextWrite(const ToDjWriteTarget &target, WriteType type, SignInService *signIn, DialogPresenter &dialogs,
                   QWidget *parent = nullptr);
    // The controller is a child of the page, so this reference is valid only as long as the page
    // lives.
    PanelTextWriteController &controller() const { return *m_controller; }
    CountedLineEdit *titleField() const { return m_title; }
    CountedTextEdit *bodyField() const { return m_body; }
    QLabel *titleCounter() const { return m_counter; }
    QPushButton *sendButton() const { return m_send; }

Q_SIGNALS:
    void sent(const ToDjTextInfo &info);
    // Emitted after the fields have been dealt with, so a receiver sees them in their final state.
    void sentKeptOpen(const ToDjTextInfo &info);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    PanelTextWriteController *m_controller;
    CountedLineEdit *m_title;
    CountedTextEdit *m_body;
    QLabel *m_counter;
    QPushButton *m_send;
};
