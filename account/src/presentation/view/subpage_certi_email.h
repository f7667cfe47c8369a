#pragma once

#include "account/src/data/model/model_enums.h"
#include "account/src/presentation/view/auth_palette.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vav_auth {

class StateCertiEmail;

// The e-mail certification's form, drawn from its presenter's state at the height the
// presenter gives: the address, the main button with its state's label and frame, the sent
// notice and "인증 확인" after a send, and only "이메일 인증이 완료되었습니다." once certified.
class CertiEmailSubpage : public QWidget
{
    Q_OBJECT
public:
    CertiEmailSubpage(StateCertiEmail *state, QWidget *parent = nullptr);

    // The main button's label for a button state.
    struct ButtonLabel
    {
        QString text;
        QColor color;
        int pixelSize = auth_palette::pixelSize(AuthText::button);
    };
    static ButtonLabel emailButton(EmailButtonState state, const QColor &primary);

    // Redraws from the presenter's state.
    void refresh();

private:
    StateCertiEmail *m_state;
    QWidget *m_form;
    QLabel *m_done;
    QLineEdit *m_email;
    QLabel *m_error;
    QLabel *m_notice;
    QPushButton *m_button;
    QPushButton *m_confirm;
    bool m_typed = false;
};

} // namespace vav_auth
