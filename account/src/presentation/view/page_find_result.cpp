/*
 * Shows a found ID in a framed label under the given title, with a centred sentence above it; the
 * constructor builds it all once and hands its presenter to the base class last.
 */
#include "account/src/presentation/view/page_find_result.h"

#include "account/src/presentation/presenter/state_find_result.h"
#include "account/src/presentation/view/auth_palette.h"
#include "account/src/presentation/view/auth_widgets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vav_auth {

// m_userID keeps the ID for userID(), the label gets the same text, and nothing here changes
// either one later.
FindResultPage::FindResultPage(const QString &title, const QString &userID, QWidget *parent)
    : AuthPage(title, parent)
    , m_userID(userID)
    , m_state(new StateFindResultPage(this))
{
    setObjectName(QStringLiteral("FindResultPage"));
    QVBoxLayout *col = column();
    col->addSpacing(20);
    col->addWidget(auth_widgets::text(QStringLiteral("가입하신 아이디는 아래의 내용과 같습니다."), AuthText::field, false, Qt::AlignCenter));
    col->addSpacing(12);
    // The ID comes from the server: plain text.
    auto *found = auth_widgets::text(userID, AuthText::hero, true, Qt::AlignCenter);
    found->setObjectName(QStringLiteral("foundId"));
    // Lets the member select and copy the ID with the mouse.
    found->setTextInteractionFlags(Qt::TextSelectableByMouse);
    found->setMinimumHeight(64);
    found->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 10px; padding: 12px; }").arg(auth_palette::css(AuthColor::surface)));
    col->addWidget(found);
    setPresenter(m_state);
}

} // namespace vav_auth
