#include "app/routes/route_all_menu.h"

#include "app/managers/manager_auth.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QLayout>
#include <QPushButton>

namespace {

constexpr auto kTag = "RouteAllMenu";

} // namespace

RouteAllMenu::RouteAllMenu(QWidget *parent)
    : RoutePlaceholder(QStringLiteral("전체"), parent)
    , m_memberData(new QPushButton(QStringLiteral("회원정보 변경")))
{
    m_memberData->setObjectName(QStringLiteral("memberDataEntry"));
    layout()->addWidget(m_memberData);
    connect(m_memberData, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(openMemberData(), QString::fromLatin1(kTag)); });
    showMember();
}

void RouteAllMenu::showMember()
{
    setDetail(AuthManager::isSignin() ? AuthManager::dispName() : QString());
}

QCoro::Task<void> RouteAllMenu::openMemberData()
{
    auto alive = lifeGuard();
    QWidget *context = this;
    // The account package's pages stand on the root navigator, above the tabs.
    const AuthManager::PagePusher pushPage = [context](std::unique_ptr<QWidget> page) -> QCoro::Task<QVariant> {
        toolkit::Navigator *root = toolkit::Navigator::rootOf(context);
        if (!root)
            return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
        QWidget *built = page.release();
        return root->push(new toolkit::PageRoute([built] { return built; }));
    };
    auto modifying = AuthManager::modify(pushPage);
    co_await std::move(modifying);
    if (!alive)
        co_return;
    showMember();
}
