/*
 * Draws the e-mail certification form and forwards typing and taps to its presenter. The view
 * keeps no copy of the certification state: refresh() reads the button state again and derives the
 * label, the notice, the confirm button and the visible half from it. Its own memory is m_typed,
 * which holds back the address error until the first edit. The sending and confirming tasks are
 * started without waiting, so this class does not see their results.
 */
#include "account/src/presentation/view/subpage_certi_email.h"

#include "account/src/presentation/presenter/state_certi_email.h"
#include "account/src/presentation/view/auth_palette.h"
#include "account/src/presentation/view/auth_widgets.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vav_auth {

namespace {

} // namespace

// Maps a state to the label alone; the frame colour comes separately from the presenter. The
// primary colour is used in the normal state only, the others take theirs from the palette of the
// account package. certiPassed has no button and falls through to a default label with empty text
// and an invalid colour.
CertiEmailSubpage::ButtonLabel CertiEmailSubpage::emailButton(EmailButtonState state, const QColor &primary)
{
    switch (state) {
    case EmailButtonState::normal: return {QStringLiteral("중복 확인"), primary, auth_palette::pixelSize(AuthText::button)};
    case EmailButtonState::dupNotPassed:
        return {QStringLiteral("중복 확인"), auth_palette::color(AuthColor::failed), auth_palette::pixelSize(AuthText::button)};
    case EmailButtonState::dupPassed:
        return {QStringLiteral("인증메일 발송"), auth_palette::color(AuthColor::passed), auth_palette::pixelSize(AuthText::body)};
    case EmailButtonState::certiSended:
        return {QStringLiteral("재전송"), auth_palette::color(AuthColor::passed), auth_palette::pixelSize(AuthText::body)};
    case EmailButtonState::certiPassed: break;
    }
    return {};
}

CertiEmailSubpage::CertiEmailSubpage(StateCertiEmail *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("CertiEmailSubpage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_form = new QWidget;
    auto *form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(10);
    form->addWidget(auth_widgets::text(QStringLiteral("안전한 회원가입을 위해 이메일을 사용하여 인증을 진행하고 있습니다."), AuthText::field));
    form->addSpacing(8);
    m_email = auth_widgets::addField(form, {QStringLiteral("emailField"), QStringLiteral("이메일 주소"), QString(), 50});
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_error = auth_widgets::text(QString(), AuthText::caption);
    m_error->setObjectName(QStringLiteral("emailError"));
    m_error->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(auth_palette::css(AuthColor::failed)));
    // Hidden rather than just blank, because a hidden widget takes no room in the layout.
    m_error->hide();
    form->addWidget(m_error);
    // Order matters: the presenter hears of the new text before refresh() asks it for the button
    // state, so the redraw reflects the edit just made.
    auth_widgets::bindField(m_email, &state->emailController, [this](const QString &text) {
        m_typed = true;
        m_state->emailFieldChanged(text);
        refresh();
    });
    // Return only leaves the field; it neither checks the address nor sends a mail.
    connect(m_email, &QLineEdit::returnPressed, m_email, [this] { m_email->clearFocus(); });

    auto *row = new QHBoxLayout;
    m_notice = auth_widgets::text(QStringLiteral("인증메일을 발송했습니다. 해당 이메일에서 '인증링크'를 누른 뒤, 현재 화면으로 돌아오셔서 하단 '인증 "
                                                 "확인' 버튼을 눌러주세요."),
                                  AuthText::caption);
    m_notice->setObjectName(QStringLiteral("sentNotice"));
    row->addWidget(m_notice, 1);
    row->addStretch(0);
    m_button = new QPushButton;
    m_button->setObjectName(QStringLiteral("emailButton"));
    m_button->setFixedSize(110, 44);
    m_button->setCursor(Qt::PointingHandCursor);
    // The tap carries no state along: what it does is left to the presenter, the same source the
    // label was drawn from.
    connect(m_button, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(m_state->emailButtonTap(), QStringLiteral("CertiEmailSubpage")); });
    row->addWidget(m_button, 0, Qt::AlignTop | Qt::AlignRight);
    form->addLayout(row);
    form->addStretch(1);
    m_confirm = auth_widgets::blackButton(QStringLiteral("인증 확인"), QStringLiteral("confirmButton"));
    connect(m_confirm, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(m_state->confirmEmail(), QStringLiteral("CertiEmailSubpage")); });
    form->addWidget(m_confirm);
    layout->addWidget(m_form);

    m_done = auth_widgets::text(QStringLiteral("이메일 인증이 완료되었습니다."), AuthText::title, true, Qt::AlignCenter);
    m_done->setObjectName(QStringLiteral("doneText"));
    layout->addWidget(m_done);
    // Needs every widget above to exist, as it sets the visibility of both the form and the
    // completion text.
    refresh();
}

void CertiEmailSubpage::refresh()
{
    // Set ahead of the early return below, so the presenter's height applies to the completed view
    // as well.
    setFixedHeight(static_cast<int>(std::lround(m_state->contentViewportHeight())));
    const EmailButtonState state = m_state->buttonState();
    const bool done = state == EmailButtonState::certiPassed;
    m_form->setVisible(!done);
    m_done->setVisible(done);
    // The form is hidden by now, so nothing in it needs drawing. Returning here also keeps
    // emailButton() from being asked for certiPassed, which would give an empty label.
    if (done)
        return;

    // Read on each refresh instead of being stored, so a changed widget palette is picked up by
    // the next redraw.
    const QColor primary = palette().color(QPalette::Highlight);
    const ButtonLabel label = emailButton(state, primary);
    m_button->setText(label.text);
    // The frame (%1) and the text (%2) are coloured independently: the first from the presenter,
    // the second from the label.
    m_button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 2px solid %1; border-radius: 6px;"
                                           " color: %2; %3; font-weight: bold; }")
                                .arg(m_state->emailButtonColor(primary).name(), label.color.name(),
                                     auth_palette::fontSizeCss(label.pixelSize)));
    // The notice and the confirm button belong to certiSended alone; when the state moves to
    // anything else, both disappear again.
    const bool sent = state == EmailButtonState::certiSended;
    m_notice->setVisible(sent);
    m_confirm->setVisible(sent);

    // Before the first edit no check runs, so an empty form shows no error. The text is cleared
    // along with hiding the label, leaving no old message behind.
    const std::optional<QString> problem = m_typed ? StateCertiEmail::validateEmail(m_email->text()) : std::nullopt;
    m_error->setText(problem.value_or(QString()));
    m_error->setVisible(problem.has_value());
}

} // namespace vav_auth
