/*
 * Lists the users the listener has blocked, each with a button to unblock, under a switch that
 * hides them in the chat. The controller holds the data and the load state, and the page redraws
 * itself from there. follow handles the controller's own changes, while a second connection
 * handles changes of the blocked list; both end in showRows when there is a result to show. The
 * constructor makes these connections before it starts the first load.
 */
#include "app/routes/route_all_menu_blocked_user.h"

#include "app/controllers/controller_route_all_menu_blocked_user.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/control_switches.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/tiles/tile_record.h"
#include "toolkit/app_context.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/others_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

// Makes a new line on each call, since a widget can stand in one place only.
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
    // The switch's callback holds a guarded pointer, not this. It is a coroutine, and its capture
    // is read only before the wait; afterwards it needs just its local task.
    QPointer<RouteAllMenuBlockedUserController> controller(m_controller.get());
    m_hideSwitch = new TwoStateSwitch(false, [controller](bool value) -> QCoro::Task<std::optional<bool>> {
        if (!controller)
            co_return std::nullopt;
        auto storing = controller->setHideUser(value);
        co_return co_await std::move(storing);
    });
    m_hideSwitch->setObjectName(QStringLiteral("hideUserSwitch"));
    explanationRow->addWidget(m_hideSwitch);
    m_hideRow = new ExpandableRow(QStringLiteral("채팅창에서 닉네임 가리기"), explanation);

    m_rows->setObjectName(QStringLiteral("blockedRows"));
    m_rowColumn = settingspage::rowList(m_content, m_rows, kScrollStep);
    m_content->setEmptyText(QStringLiteral("차단한 유저가 없습니다."));
    connect(m_content, &AsyncContent::retryRequested, this, [this] { toolkit::fireAndForget(m_controller->load(), tag()); });

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_hideRow);
    column->addWidget(divider());
    column->addWidget(m_content, 1);
    settingspage::build(this, QStringLiteral("차단 목록"), body);

    connect(m_controller.get(), &toolkit::ChangeNotifier::changed, this, &RouteAllMenuBlockedUser::follow);
    // The list is the member's data's: an accepted unblock changes it there.
    connect(&m_controller->blockedUsers(), &toolkit::ChangeNotifier::changed, this, [this] {
        // While a load is running or has failed, a change of the list must not replace what the
        // page shows for that state.
        const LoadState state = m_controller->state();
        if (state == LoadState::ready || state == LoadState::empty)
            showRows();
    });
    // Started after the connections, so that no change made by the load is missed.
    toolkit::fireAndForget(m_controller->load(), tag());
}

RouteAllMenuBlockedUser::~RouteAllMenuBlockedUser() = default;

void RouteAllMenuBlockedUser::follow()
{
    // Set on every change of the controller, so the switch goes back to the controller's value if
    // it shows another one.
    m_hideSwitch->setValue(m_controller->hideUser());
    const LoadState state = m_controller->state();
    // An empty result goes through showRows too, which clears the rows of an earlier list. In the
    // other states the old rows stay and only the state is passed on.
    if (state == LoadState::ready || state == LoadState::empty)
        showRows();
    else
        m_content->setState(state);
}

void RouteAllMenuBlockedUser::showRows()
{
    settingspage::clearRows(m_rowColumn);
    // Keeps its own list for the loop. Each user adds a row and a divider, so three users make six
    // widgets, with a line under the last row as well.
    const QList<ModelBlockedUser> users = m_controller->blockedUsers().items();
    for (const ModelBlockedUser &user : users) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("blockedUser%1").arg(user.hideUserNo));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(15, 10, 15, 10);
        QLabel *name = toolkit::others_text::label(user.hideDispName, 1);
        name->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @subtitle; }"));
        line->addWidget(name, 1);
        QPushButton *button = rowActionButton(QStringLiteral("차단 해제"));
        button->setObjectName(QStringLiteral("unblockButton"));
        line->addWidget(button);
        // The user is captured by value, so the button still knows whom to unblock after the list
        // has changed.
        connect(button, &QPushButton::clicked, this,
                [this, user] { toolkit::fireAndForget(m_controller->unblock(QPointer<QWidget>(this), user), tag()); });
        m_rowColumn->addWidget(row);
        m_rowColumn->addWidget(divider());
    }
    m_rowColumn->addStretch();
    // Set last, when the rows for this state are already in place.
    m_content->setState(m_controller->state());
}

// Reads the numbers from the controller's list, not from the widgets. In any state but ready the
// answer is empty, even if the controller still holds users.
QList<int> RouteAllMenuBlockedUser::shownUsers() const
{
    QList<int> numbers;
    if (m_content->state() != LoadState::ready)
        return numbers;
    for (const ModelBlockedUser &user : m_controller->blockedUsers().items())
        numbers.append(user.hideUserNo);
    return numbers;
}
