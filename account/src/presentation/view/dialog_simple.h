#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

namespace vav_auth {

// One button of a package dialog and the answer it gives.
struct DialogChoice
{
    QString label;
    bool answer = false;
    bool red = false;
};

// The account package's dialog: a message in a white card with one or two buttons, drawn
// over a barrier on the root navigator. A tap on the barrier or the back key dismisses it.
// A button's object name is "dialogYes" when it answers true, "dialogNo" otherwise.
class SimpleDialog : public QWidget
{
    Q_OBJECT
public:
    SimpleDialog(const QString &message, const QList<DialogChoice> &choices, QWidget *parent = nullptr);

    QString message() const;
    QPushButton *button(bool answer) const;

Q_SIGNALS:
    void answered(bool answer);
};

// The one-button message "확인". Completes when the dialog has closed, however it closed;
// at once when context is gone or has no navigator.
QCoro::Task<void> showSimpleDialog(QWidget *context, QString message);

// A question with two buttons. Completes with the answer of the button pressed, or with
// nothing when the dialog was dismissed (or could not be shown).
QCoro::Task<std::optional<bool>> showChoiceDialog(QWidget *context, QString message, DialogChoice first, DialogChoice second);

} // namespace vav_auth
