#pragma once

#include "app/widgets/dialogs/dialog_parts.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class QPushButton;

// A question with two buttons in one row: the second on the left, the first on the right.
class TwobuttonDialog : public QWidget
{
    Q_OBJECT
public:
    TwobuttonDialog(DialogIcon icon, const QString &message, const QString &firstText, const QString &secondText,
                    QWidget *parent = nullptr);
    QPushButton *firstButton() const { return m_first; }
    QPushButton *secondButton() const { return m_second; }

Q_SIGNALS:
    void firstTapped();
    void secondTapped();

private:
    QPushButton *m_first;
    QPushButton *m_second;
};

struct TwobuttonDialogOptions
{
    bool barrierDismissible = false;
    DialogIcon icon = DialogIcon::none;
    DialogTapAction onTapFirstAction = {};
    DialogTapAction onTapSecondAction = {};
};

// 0 for the first button, 1 for the second, nothing when dismissed without a button or not
// shown (context not mounted). Callers take only 0 as consent.
QCoro::Task<std::optional<int>> showTwobuttonDialog(QPointer<QWidget> context, QString firstText, QString secondText, QString message,
                                                    TwobuttonDialogOptions options = {});

// The question with "확인" and "취소", closed also by a tap beside it: true only for "확인".
QCoro::Task<bool> askToConfirm(QPointer<QWidget> context, QString question);
