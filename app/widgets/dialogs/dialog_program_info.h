#pragma once

#include "app/models/model_program.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

// The programme's name, introduction, air time and staff in white over a darkened window,
// with a "닫기" button.
class ProgramInfoDialog : public QWidget
{
    Q_OBJECT
public:
    explicit ProgramInfoDialog(const ModelProgram &program, QWidget *parent = nullptr);

    // The four texts under their headings, in order.
    QList<QLabel *> texts() const { return m_texts; }
    QPushButton *closeButton() const { return m_close; }
    // It covers the whole window; the route bounds it to the navigator.
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

Q_SIGNALS:
    void closeTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The texts lie on the barrier: a tap anywhere but on the button closes, as a tap on
    // the barrier does.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<QLabel *> m_texts;
    QPushButton *m_close;
    QWidget *m_closeIndent;
};

// Shows the programme's information on the root navigator; a tap outside its texts closes
// it. Completes when it has closed.
QCoro::Task<void> showProgramInfoDialog(QPointer<QWidget> context, ModelProgram program);
