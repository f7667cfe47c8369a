#pragma once

#include "account/src/presentation/view/page_modify.h"
#include "toolkit/route_transition.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vav_auth {

class StateModifyPage;

// The button beside the e-mail field: its frame colour and its text change over 400 ms.
class AnimatedStateButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kChangeMs = 400;

    explicit AnimatedStateButton(QWidget *parent = nullptr);

    void setState(const QString &text, const QColor &textColor, const QColor &frame);
    // How far the last change has gone: 0 just begun, 1 done.
    double progress() const { return m_change.value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_oldText;
    QColor m_oldTextColor;
    QColor m_oldFrame;
    QColor m_textColor;
    QColor m_frame;
    toolkit::RouteTransition m_change;
    bool m_initialized = false;
};

// The form: the member's fields in their fixed order, shown by the domestic flag, the
// review flag and the mode, each read from the presenter at every redraw.
class ModifySubpage : public QWidget
{
    Q_OBJECT
public:
    // Which sections show, by what the account state knows.
    struct Sections
    {
        bool birthdayAndGender = false;
        bool phone = false;
        bool church = false;
        // "dup": the duplicate check (at home), "recert": the re-certification (abroad), ""
        // while the domestic flag is undecided.
        QString emailButton;
    };
    static Sections sectionsFor(std::optional<bool> domestic, bool review, bool churchVisible);

    ModifySubpage(StateModifyPage *state, bool allowPhoneRecert = false, QWidget *parent = nullptr);

    void refresh();

private:
    struct Checked
    {
        QLineEdit *field;
        QLabel *error;
        bool typed = false;
    };
    void addChecked(Checked &checked);

    StateModifyPage *m_state;
    bool m_allowPhoneRecert;
    QWidget *m_birthdayRow;
    QWidget *m_genderRow;
    QRadioButton *m_male;
    QRadioButton *m_female;
    QWidget *m_phoneRow;
    QWidget *m_churchRow;
    QComboBox *m_region;
    QLabel *m_emailHint;
    AnimatedStateButton *m_emailButton;
    Checked m_name{};
    Checked m_dispName{};
    Checked m_pwd{};
    Checked m_pwdConfirm{};
    Checked m_email{};
    QLineEdit *m_church = nullptr;
};

} // namespace vav_auth
