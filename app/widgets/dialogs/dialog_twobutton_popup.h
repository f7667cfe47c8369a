#pragma once

#include "app/widgets/dialogs/dialog_parts.h"

#include <QCoroTask>
#include <QWidget>

class QPushButton;

// An action sheet rising from the bottom: two choices (the public picture with the first
// text, the private picture with the second) and, apart from them, "취소".
class TwobuttonPopup : public QWidget
{
    Q_OBJECT
public:
    TwobuttonPopup(const QString &firstText, const QString &secondText, QWidget *parent = nullptr);
    QPushButton *firstButton() const { return m_first; }
    QPushButton *secondButton() const { return m_second; }
    QPushButton *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void firstTapped();
    void secondTapped();
    void cancelTapped();

private:
    QPushButton *m_first;
    QPushButton *m_second;
    QPushButton *m_cancel;
};

// Note the order: the first text, both actions, then the second text. A choice closes the
// sheet and then runs its action; "취소" closes it and then runs onCancel; a tap on the
// barrier closes it and runs nothing. Completes when the sheet has closed.
QCoro::Task<void> showTwobuttonPopup(QPointer<QWidget> context, QString firstText, DialogAction firstAction, DialogAction secondAction,
                                     QString secondText, DialogAction onCancel = {});
