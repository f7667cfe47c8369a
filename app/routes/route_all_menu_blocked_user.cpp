#include "app/routes/route_all_menu_blocked_user.h"

#include "app/controllers/controller_route_all_menu_blocked_user.h"
#include "app/managers/manager_my_data.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_switches.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/tiles/tile_record.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/others_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(RoziziTheme::sheet(u"QWidget { background: @line; }"));
    return line;
}

} // namespace

RouteAllMenuBlockedUser::RouteAllMenuBlockedUser(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_myData(context.get<MyDataManager>())
    , m_controller(std::make_unique<RouteAllMenuBlockedUserController>(context))
    , m_content(new AsyncContent)
    , m_rows(new QWidget)
{
    auto *explanation = new QWidget;
    auto *explanationRow = new QHBoxLayout(explanation);
    explanationRow->setContentsMargins(15, 8, 15, 8);
    auto *text = new QLabel(QStringLiteral("차단한 사용자를 채팅창에서 완전히 가립니다."));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    explanationRow->addWidget(text, 1);
    QPointer<RouteAllMenuBlockedUser> self(this);
    m_hideSwitch = new TwoStateSwitch(false, [self](bool value) -> QCoro::Task<std::optional<bool>> {
        if (!self)
            co_return std::nullopt;
        auto storing = self->m_controller->setHideUser(value);
        co_await std::move(storing);
        co_return value;
    });
    m_hideSwitch->setObjectName(QStringLiteral("hideUserSwitch"));
    explanationRow->addWidget(m_hideSwitch);
    m_hideRow = new ExpandableRow(QStringLiteral("채팅창에서 닉네임 가리기"), explanation);

    m_rows->setObjectName(QStringLiteral("blockedRows"));
    m_rowColumn = settingspage::rowList(m_content, m_rows, kScrollStep);
    m_content->setEmptyText(QStringLiteral("차단한 유저가 없습니다."));
    connect(m_content, &AsyncContent::retryRequested, this, [this] { toolkit::fireAndForget(load(), tag()); });

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_hideRow);
    column->addWidget(divider());
    column->addWidget(m_content, 1);
    settingspage::build(this, QStringLiteral("차단 목록"), body);

    // The list is the member's data's: an accepted unblock changes it there.
    connect(&m_myData.blockedUsers(), &toolkit::ChangeNotifier::changed, this, [this] {
        if (m_content->state() == LoadState::ready || m_content->state() == LoadState::empty)
            showRows();
    });
    toolkit::fireAndForget(load(), tag());
}

RouteAllMenuBlockedUser::~RouteAllMenuBlockedUser() = default;

QCoro::Task<void> RouteAllMenuBlockedUser::load()
{
    auto alive = lifeGuard();
    m_content->setState(LoadState::loading);
    auto reading = m_controller->hideUser();
    const bool hide = co_await std::move(reading);
    if (!alive)
        co_return;
    m_hideSwitch->setValue(hide);
    auto fetching = m_myData.blockedUsers().load();
    const std::optional<QList<ModelBlockedUser>> loaded = co_await std::move(fetching);
    if (!alive)
        co_return;
    if (!loaded) {
        // The block list the app holds stays as it was; only this page shows the failure.
        m_content->setState(LoadState::error);
        co_return;
    }
    showRows();
}

void RouteAllMenuBlockedUser::showRows()
{
    settingspage::clearRows(m_rowColumn);
    const QList<ModelBlockedUser> users = m_myData.blockedUsers().items();
    for (const ModelBlockedUser &user : users) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("blockedUser%1").arg(user.hideUserNo));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(15, 10, 15, 10);
        QLabel *name = toolkit::others_text::label(user.hideDispName);
        name->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @subtitle; }"));
        line->addWidget(name, 1);
        QPushButton *button = rowActionButton(QStringLiteral("차단 해제"));
        button->setObjectName(QStringLiteral("unblockButton"));
        line->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, user] { toolkit::fireAndForget(unblock(user), tag()); });
        m_rowColumn->addWidget(row);
        m_rowColumn->addWidget(divider());
    }
    m_rowColumn->addStretch();
    m_content->setState(users.isEmpty() ? LoadState::empty : LoadState::ready);
}

QList<int> RouteAllMenuBlockedUser::shownUsers() const
{
    QList<int> numbers;
    if (m_content->state() != LoadState::ready)
        return numbers;
    for (const ModelBlockedUser &user : m_myData.blockedUsers().items())
        numbers.append(user.hideUserNo);
    return numbers;
}

QCoro::Task<void> RouteAllMenuBlockedUser::unblock(ModelBlockedUser user)
{
    auto alive = lifeGuard();
    auto asking = askToConfirm(this, toolkit::others_text::isolated(user.hideDispName) + QStringLiteral("님을 차단 해제하시겠습니까?"));
    const bool confirmed = co_await std::move(asking);
    if (!alive || !confirmed)
        co_return;
    // A refused request, or one found not made, keeps the row and says so.
    auto removing = m_controller->unblock(user.hideUserNo);
    const WriteResult shown = co_await std::move(removing);
    if (!alive || shown.done())
        co_return;
    OnebuttonDialogOptions told;
    told.icon = DialogIcon::exclamation;
    auto telling = showOnebuttonDialog(this, shown.told(QString::fromUtf8(kUnblockFailedText)), told);
    co_await std::move(telling);
}
