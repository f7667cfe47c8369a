/*
 * Builds the login form and passes what the member does on to the presenter. The two fields are
 * bound to the presenter's text controllers, so tryLogin() takes no arguments. Enter leads from
 * the ID to the password and from there to the same login call as the button. The logo label stays
 * empty in the constructor and gets its picture in resizeEvent, where the window's width is known.
 */
#include "account/src/presentation/view/page_login.h"

#include "account/src/presentation/presenter/state_login.h"
#include "account/src/presentation/view/auth_palette.h"
#include "account/src/presentation/view/auth_widgets.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vav_auth {

namespace {

constexpr int kLogoMaxWidth = 300;

// The text goes into the HTML as it stands, so it may hold markup and has to be escaped beforehand
// if it is not a fixed literal. The style follows the colour, and an empty one adds nothing.
QString highlighted(const QString &text, const QString &style = {})
{
    return QStringLiteral("<span style=\"color:%1;%2\">%3</span>").arg(auth_palette::css(AuthColor::highlight), style, text);
}

} // namespace

LoginPage::LoginPage(std::function<void()> callback, QWidget *parent)
    : AuthPage(QStringLiteral("로그인"), parent)
    , m_callback(std::move(callback))
    , m_state(new StateLoginPage(this))
{
    setObjectName(QStringLiteral("LoginPage"));
    using namespace auth_widgets;
    QVBoxLayout *col = column();

    m_logo = new QLabel;
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setAlignment(Qt::AlignCenter);
    col->addWidget(m_logo);
    col->addWidget(richText(highlighted(QStringLiteral("회원가입"), auth_palette::fontSizeCss(AuthText::headline) + QStringLiteral(";font-weight:bold;"))
                                + QStringLiteral("을 하시면<br>") + highlighted(QStringLiteral("VAV"))
                                + QStringLiteral("의 dod, 다온, 하람 앱을<br>회원으로서 이용하실 수 있습니다."),
                            AuthText::field));
    col->addSpacing(12);

    m_id = addField(col, {QStringLiteral("idField"), QStringLiteral("아이디"), QStringLiteral("아이디를 입력해 주세요"), 20});
    m_password = addField(col, {QStringLiteral("pwdField"), QStringLiteral("비밀번호"), QStringLiteral("비밀번호를 입력해 주세요"), 20,
                                false, true});
    // The ID has a second listener beside its controller: the presenter hears of a changed text
    // through onIdTextChanged. The password is only bound.
    bindField(m_id, &m_state->idController, [this](const QString &text) { m_state->onIdTextChanged(text); });
    bindField(m_password, &m_state->pwdController);
    connect(m_id, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(Qt::TabFocusReason); });
    // One lambda serves both Enter in the password field and the button, so both ways in behave
    // alike.
    const auto tryLogin = [this] { toolkit::fireAndForget(m_state->tryLogin(), QStringLiteral("LoginPage")); };
    connect(m_password, &QLineEdit::returnPressed, this, tryLogin);

    auto *findID = linkButton(QStringLiteral("아이디 찾기"), QStringLiteral("findIdLink"));
    connect(findID, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(m_state->findID(), QStringLiteral("LoginPage")); });
    col->addWidget(findID, 0, Qt::AlignHCenter);

    auto *login = blackButton(QStringLiteral("로그인"), QStringLiteral("loginButton"));
    connect(login, &QPushButton::clicked, this, tryLogin);
    col->addWidget(login);
    col->addSpacing(8);
    col->addWidget(richText(QStringLiteral("회원가입과 비밀번호찾기는 ")
                                + highlighted(QStringLiteral("모바일 앱"), QStringLiteral("font-weight:bold;"))
                                + QStringLiteral("에서 가능합니다."),
                            AuthText::label));

    setPresenter(m_state);
}

void LoginPage::resizeEvent(QResizeEvent *event)
{
    AuthPage::resizeEvent(event);
    // At most half the window's width, never wider than 300.
    const QWidget *windowWidget = window();
    // A window 500 wide gives 250, one 800 wide gives 300. The lower bound of 1 keeps a window
    // narrower than 2 from asking for an empty picture.
    const int width = std::min(kLogoMaxWidth, std::max(1, windowWidget->width() / 2));
    const QSize size(width, static_cast<int>(width / auth_widgets::imageAspect(QStringLiteral("vav_logo"))));
    // Skips loading the picture again when its size stays the same, as on every resize of a window
    // wider than 600. The size is compared without the screen's pixel ratio, since the pixmap may
    // hold more pixels than it covers. The first resize finds an empty pixmap and so draws.
    if (m_logo->pixmap().deviceIndependentSize().toSize() != size)
        m_logo->setPixmap(auth_widgets::image(QStringLiteral("vav_logo"), size, this));
}

} // namespace vav_auth
