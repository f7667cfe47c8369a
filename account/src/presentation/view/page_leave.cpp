/*
 * Builds the page on which a member agrees to the notices and leaves the service. The constructor
 * stacks picture, greeting, notices, check box and button in the base class's column. A toggled
 * check box reports to the presenter, refresh() carries the presenter's answer back, and the
 * button starts the presenter's tryLeave(), so the agreement itself lives in the presenter.
 */
#include "account/src/presentation/view/page_leave.h"

#include "account/src/presentation/presenter/state_leave.h"
#include "account/src/presentation/view/auth_palette.h"
#include "account/src/presentation/view/auth_widgets.h"
#include "toolkit/fire_and_forget.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vav_auth {

namespace {

constexpr int kImageWidth = 200;

// The line has no parent yet; the layout it is added to gives it one. Two calls are needed for two
// lines, as a widget sits in one place only.
QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("QFrame { color: %1; }").arg(auth_palette::css(AuthColor::rule)));
    return line;
}

} // namespace

LeavePage::LeavePage(QWidget *parent)
    : AuthPage(QStringLiteral("회원 탈퇴"), parent)
    , m_state(new StateLeavePage(this))
{
    setObjectName(QStringLiteral("LeavePage"));
    using namespace auth_widgets;
    QVBoxLayout *col = column();

    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("leaveImage"));
    picture->setAlignment(Qt::AlignCenter);
    // The height follows from the picture's own aspect, cut to whole pixels: at an aspect of 1.5,
    // 200 wide gives 133 high.
    const QSize size(kImageWidth, static_cast<int>(kImageWidth / imageAspect(QStringLiteral("img_leave"))));
    picture->setPixmap(image(QStringLiteral("img_leave"), size, this));
    col->addWidget(picture);

    const QString name = StateLeavePage::appName(m_state->appType());
    QString greeting;
    // Without an app name the highlighted part is left out and the greeting starts with the second
    // span. The name is escaped because the label reads its text as HTML.
    if (!name.isEmpty()) {
        greeting = QStringLiteral("<span style=\"color:%1;font-weight:bold;%2;\">%3</span>")
                       .arg(auth_palette::css(AuthColor::highlight), auth_palette::fontSizeCss(AuthText::display), name.toHtmlEscaped());
    }
    greeting += QStringLiteral("<span style=\"%1;\"> 앱을<br></span>"
                               "<span style=\"%2;\">이용해 주신 회원님께 감사드립니다.</span>")
                    .arg(auth_palette::fontSizeCss(AuthText::title), auth_palette::fontSizeCss(AuthText::button));
    auto *thanks = richText(greeting, AuthText::button);
    thanks->setObjectName(QStringLiteral("greeting"));
    col->addWidget(thanks);

    col->addWidget(divider());
    for (const QString &notice : {QStringLiteral("- 회원 탈퇴시 탈퇴와 동시에 입력하신 개인정보는\n모두 즉시 삭제됩니다."),
                                  QStringLiteral("- 탈퇴후 기존 정보의 복구 또한 불가능하게 됩니다."),
                                  QStringLiteral("- dod, 다온, 하람 앱에서 모두 탈퇴합니다.")})
        col->addWidget(text(notice, AuthText::body));
    col->addWidget(divider());

    auto *agreement = new QHBoxLayout;
    agreement->addWidget(text(QStringLiteral("위의 내용을 확인하였습니다."), AuthText::field), 1);
    m_agree = new QCheckBox;
    m_agree->setObjectName(QStringLiteral("agreeCheck"));
    m_agree->setStyleSheet(choiceControlsSheet());
    connect(m_agree, &QCheckBox::toggled, m_state, &StateLeavePage::agreeChanged);
    agreement->addWidget(m_agree);
    col->addLayout(agreement);

    auto *leave = blackButton(QStringLiteral("탈퇴하기"), QStringLiteral("leaveButton"));
    // setStyleSheet replaces the whole sheet, so the larger font is appended to the one
    // blackButton set.
    leave->setStyleSheet(leave->styleSheet() + QStringLiteral("QPushButton { %1; }").arg(auth_palette::fontSizeCss(AuthText::display)));
    connect(leave, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(m_state->tryLeave(), QStringLiteral("LeavePage")); });
    col->addWidget(leave);

    // Comes last because refresh() reads m_agree, which must exist by then.
    setPresenter(m_state);
}

void LeavePage::refresh()
{
    // setChecked emits toggled, which calls agreeChanged with the value agreed() has just given.
    // Nothing is sent when the two already match.
    if (m_agree->isChecked() != m_state->agreed())
        m_agree->setChecked(m_state->agreed());
}

} // namespace vav_auth
