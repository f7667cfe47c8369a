/*
 * Lists the tips, opens a tapped tip on its own page and follows a pending link to a tip. load
 * asks the controller for the entries and switches the content between loading, error, empty and
 * ready; a retry request runs it again. After a successful load showRows builds the rows, and
 * followLink runs from the event loop, using the same openTip as a tap. load and followLink hold a
 * life guard and test it after a wait before touching members again. RouteOneTip shows the date
 * and picture of one tip.
 */
#include "app/routes/route_tips_list.h"

#include "app/controllers/cs_list_controller.h"
#include "app/controllers/reports.h"
#include "app/managers/manager_goto.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/route_tips_list_p.h"
#include "app/routes/settings_page.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "toolkit/app_context.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "RouteTipsList";

} // namespace

RouteTipsList::RouteTipsList(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_goto(context.get<GotoManager>())
    , m_controller(std::make_unique<CsListController>(CsListController::List::tips))
    , m_content(new AsyncContent)
    , m_rows(new QWidget)
{
    m_rows->setObjectName(QStringLiteral("tipRows"));
    // Must come before load() is started, because showRows fills the column returned here.
    m_rowColumn = settingspage::rowList(m_content, m_rows, kScrollStep);
    connect(m_content, &AsyncContent::retryRequested, this, [this] { toolkit::fireAndForget(load(), tag()); });
    settingspage::build(this, QStringLiteral("이용팁"), m_content);
    toolkit::fireAndForget(load(), tag());
}

// Defined here, where CsListController is a complete type, which the unique pointer needs to
// delete it.
RouteTipsList::~RouteTipsList() = default;

const QList<ModelCSQuestion> &RouteTipsList::tips() const
{
    return m_controller->entries();
}

QCoro::Task<void> RouteTipsList::load()
{
    auto alive = lifeGuard();
    m_content->setState(LoadState::loading);
    auto loading = m_controller->load();
    const bool loaded = co_await std::move(loading);
    // The page may have been closed during the wait; members such as m_content must not be touched
    // then.
    if (!alive)
        co_return;
    if (!loaded) {
        m_content->setState(LoadState::error);
        co_return;
    }
    showRows();
    // Once the list has been drawn, a pending link to a tip opens it.
    QPointer<RouteTipsList> self(this);
    QMetaObject::invokeMethod(
        this, [self] {
            if (self)
                toolkit::fireAndForget(self->followLink(), QString::fromLatin1(kTag));
        },
        Qt::QueuedConnection);
}

void RouteTipsList::showRows()
{
    // load can run more than once; without this the new rows would follow the old ones and the old
    // stretch.
    settingspage::clearRows(m_rowColumn);
    const QList<ModelCSQuestion> &tips = m_controller->entries();
    for (const ModelCSQuestion &tip : tips) {
        Logger::debug(kTag, QStringLiteral("list view making.. data : ")
                                + QString::fromUtf8(QJsonDocument(tip.toJson()).toJson(QJsonDocument::Compact)));
        auto *row = new QPushButton;
        row->setObjectName(QStringLiteral("tipRow"));
        row->setProperty("itemID", tip.itemID);
        row->setCursor(Qt::PointingHandCursor);
        row->setMinimumHeight(56);
        row->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; border-bottom: 1px solid @line; background: white; }"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(15, 8, 15, 8);
        QLabel *title = titleText(tip.title);
        // Lets the mouse through to the row button beneath, so hover and click on the title count
        // for the whole row.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(title, 1);
        RoziziImageView::Options arrow;
        arrow.path = QString::fromLatin1(kNextAsset);
        arrow.width = 25;
        auto *next = new RoziziImageView(arrow);
        next->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(next);
        // Each row captures its own copy of the tip, so a tap does not depend on the controller's
        // list, which a new load may change.
        connect(row, &QPushButton::clicked, this, [this, tip] { toolkit::fireAndForget(openTip(tip), tag()); });
        m_rowColumn->addWidget(row);
    }
    m_rowColumn->addStretch();
    m_content->setState(tips.isEmpty() ? LoadState::empty : LoadState::ready);
}

QList<QPushButton *> RouteTipsList::rows() const
{
    return m_rows->findChildren<QPushButton *>(QStringLiteral("tipRow"));
}

QCoro::Task<void> RouteTipsList::openTip(ModelCSQuestion tip)
{
    Reports::viewCount(Reports::Viewed::tips, tip.itemID);
    auto *route = new toolkit::PageRoute([tip] { return new RouteOneTip(tip); });
    auto pushing = RoziziNavigator::push(this, route);
    co_await std::move(pushing);
}

QCoro::Task<void> RouteTipsList::followLink()
{
    auto alive = lifeGuard();
    QPointer<GotoManager> links(&m_goto); // the service outlives the page
    // Only a link to the tips is this page's; another screen's link stays for that screen.
    if (m_goto.screen() != QLatin1String(kLinkScreen))
        co_return;
    if (const std::optional<qint64> id = m_goto.id()) {
        // A copy, because opening a tip waits in the middle of the loop and a reload could change
        // the controller's list meanwhile.
        const QList<ModelCSQuestion> tips = m_controller->entries();
        for (const ModelCSQuestion &tip : tips) {
            if (tip.itemID != *id)
                continue;
            auto opening = openTip(tip);
            co_await std::move(opening);
            if (!alive)
                co_return;
        }
    }
    // Also reached when the link has no id or its id is not in the list, so such a link is dropped
    // as well. A hidden or destroyed page leaves the link in place.
    if (alive && links && isVisible())
        links->clear();
}

RouteOneTip::RouteOneTip(const ModelCSQuestion &tip, QWidget *parent)
    : QWidget(parent)
    , m_tip(tip)
{
    setObjectName(QStringLiteral("RouteOneTip"));
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(15, 10, 15, 10);
    column->setSpacing(0);
    auto *date = new QLabel(tip.modDate);
    date->setObjectName(QStringLiteral("tipDate"));
    date->setTextFormat(Qt::PlainText);
    date->setAlignment(Qt::AlignRight);
    date->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textMeta; @caption; }"));
    column->addWidget(date);
    column->addSpacing(16);
    RoziziImageView::Options picture;
    picture.path = tip.img;
    auto *image = new RoziziImageView(picture);
    image->setObjectName(QStringLiteral("tipPicture"));
    column->addWidget(image);
    // Takes the spare height, so the date and picture stay at the top of a tall window.
    column->addStretch();
    settingspage::build(this, tip.title, settingspage::scrolling(page, RouteTipsList::kScrollStep));
}
