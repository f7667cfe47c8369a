#include "app/routes/route_faq.h"

#include "app/controllers/cs_list_controller.h"
#include "app/controllers/pending_link.h"
#include "app/controllers/reports.h"
#include "app/managers/manager_goto.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/expandable_row.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "toolkit/app_context.h"
#include "toolkit/bounded_text.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QWidget *answerBox(const QString &answer)
{
    auto *box = new QWidget;
    auto *margin = new QVBoxLayout(box);
    margin->setContentsMargins(15, 0, 15, 12);
    // A run without a place to break gets places to break, which a copy leaves out.
    auto *text = new QLabel(toolkit::bounded_text::breakable(answer));
    text->setObjectName(QStringLiteral("faqAnswer"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    toolkit::bounded_text::copyWithoutBreaks(text);
    text->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @title; background: @surfaceGrey; border-radius: 8px; padding: 12px; }"));
    margin->addWidget(text);
    return box;
}

} // namespace

RouteFaq::RouteFaq(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_goto(context.get<GotoManager>())
    , m_controller(std::make_unique<CsListController>(CsListController::List::faq))
    , m_content(new AsyncContent)
    , m_rows(new QWidget)
{
    m_rows->setObjectName(QStringLiteral("faqRows"));
    m_rowColumn = settingspage::rowList(m_content, m_rows, kScrollStep);
    m_scroll = qobject_cast<FastScrollArea *>(m_content->content());
    connect(m_content, &AsyncContent::retryRequested, this, [this] { toolkit::fireAndForget(load(), tag()); });
    settingspage::build(this, QStringLiteral("자주 묻는 질문"), m_content);
    toolkit::fireAndForget(load(), tag());
}

RouteFaq::~RouteFaq() = default;

QList<ExpandableRow *> RouteFaq::rows() const
{
    return m_rows->findChildren<ExpandableRow *>();
}

QCoro::Task<void> RouteFaq::load()
{
    auto alive = lifeGuard();
    m_content->setState(LoadState::loading);
    auto loading = m_controller->load();
    const bool loaded = co_await std::move(loading);
    if (!alive)
        co_return;
    if (!loaded) {
        m_content->setState(LoadState::error);
        co_return;
    }
    // Only a link to the FAQ names one of its entries; another screen's link stays pending.
    const std::optional<PendingLink::Target> link = PendingLink::take(m_goto, QString::fromLatin1(kLinkScreen));
    showRows(link ? link->id : std::nullopt);
}

void RouteFaq::showRows(std::optional<qint64> targetID)
{
    settingspage::clearRows(m_rowColumn);
    const QList<ModelCSQuestion> &entries = m_controller->entries();
    int target = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (targetID && entries.at(i).itemID == *targetID)
            target = i; // of several, the last
    }
    for (int i = 0; i < entries.size(); ++i) {
        const ModelCSQuestion &entry = entries.at(i);
        auto *row = new ExpandableRow(QStringLiteral("Q. ") + entry.question, answerBox(entry.answer));
        row->setProperty("itemID", entry.itemID);
        row->setStyleSheet(i + 1 < entries.size() ? RoziziTheme::sheet(u"#ExpandableRow { border-bottom: 1px solid @line; }") : QString());
        row->setAttribute(Qt::WA_StyledBackground);
        row->setExpanded(i == target);
        const qint64 itemID = entry.itemID;
        connect(row, &ExpandableRow::expandedChanged, this, [this, itemID](bool expanded) {
            stopFollowing();
            if (expanded)
                Reports::viewCount(Reports::Viewed::faq, itemID);
        });
        m_rowColumn->addWidget(row);
    }
    m_rowColumn->addStretch();
    m_content->setState(entries.isEmpty() ? LoadState::empty : LoadState::ready);
    if (target > 0)
        bringToTop(target);
}

void RouteFaq::bringToTop(int row)
{
    // The rows get their places only when the list is laid out: the entry goes to the top
    // as soon as the range lets it. The list follows it until it is there, or until the
    // listener scrolls or opens or closes an entry: an entry near the end never gets to the
    // top, and every later change of the range would pull the list back down to it.
    stopFollowing();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const auto scroll = [this, row, bar] {
        if (!m_following)
            return;
        {
            const QScopedValueRollback<bool> ours(m_scrollingToEntry, true);
            m_scroll->scrollToRow(row);
        }
        QLayoutItem *item = m_rowColumn->itemAt(row);
        if (!item || bar->value() == item->geometry().top())
            stopFollowing();
    };
    m_following = true;
    m_followRange = connect(bar, &QScrollBar::rangeChanged, this, scroll);
    m_followScroll = connect(bar, &QScrollBar::valueChanged, this, [this] {
        if (!m_scrollingToEntry)
            stopFollowing();
    });
    QMetaObject::invokeMethod(this, scroll, Qt::QueuedConnection);
}

void RouteFaq::stopFollowing()
{
    m_following = false;
    disconnect(m_followRange);
    disconnect(m_followScroll);
}
