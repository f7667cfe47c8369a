/*
 * Shows the questions the controller holds as expandable rows, with an ask button floating over
 * them. load() is the one way in: the constructor, a retry and a newly written question all start
 * it, and it ends in showRows(), which rebuilds the rows from the controller's list. Links and
 * delete buttons inside a row lead back to followAnswerLink() and deleteQuestion(). The coroutines
 * hold a life guard and stop after a wait if the page has gone. The button belongs to no layout,
 * so it is placed by hand on each resize and show.
 */
#include "app/routes/route_one_to_one_list.h"

#include "app/controllers/controller_floating_bottom_panel.h"
#include "app/controllers/controller_route_one_to_one_list.h"
#include "app/managers/manager_goto.h"
#include "app/navigation/dialog_presenter.h"
#include "app/navigation/outside_open.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/route_main.h"
#include "app/routes/route_one_to_one_ask.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/cs/answer_rich_text.h"
#include "app/widgets/dialogs/dialog_before_onetooneask.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/expandable_row.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr auto kDeleteAsset = ":/assets/images/ic_setting/ic_delete.png";

QLabel *stateBadge(bool answered)
{
    auto *badge = new QLabel(answered ? QStringLiteral("답변완료") : QStringLiteral("대기"));
    badge->setObjectName(QStringLiteral("questionState"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedWidth(70);
    // Lets presses on the badge reach the row header beneath it.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setStyleSheet(answered ? RoziziTheme::sheet(u"QLabel { color: white; background: @accent; @small; border-radius: 4px; padding: 2px; }")
                                  : RoziziTheme::sheet(u"QLabel { color: @textSubtitle; background: @surfaceMuted; @small; border-radius: 4px; padding: 2px; }"));
    return badge;
}

} // namespace

// The two managers are kept as references taken from the context, so they have to outlive the
// page; the context itself is not kept.
RouteOneToOneList::RouteOneToOneList(const toolkit::AppContext &context, QWidget *parent)
    : RouteStateBase(parent)
    , m_goto(context.get<GotoManager>())
    , m_dialogs(context.get<DialogPresenter>())
    , m_controller(std::make_unique<RouteOneToOneListController>())
    , m_content(new AsyncContent)
    , m_rows(new QWidget)
    , m_ask(new QPushButton(QStringLiteral("문의하기"), this))
{
    m_rows->setObjectName(QStringLiteral("questionRows"));
    // The column returned here is the one showRows() empties and fills again.
    m_rowColumn = settingspage::rowList(m_content, m_rows, kScrollStep);
    m_content->setEmptyText(QStringLiteral("문의 내역이 없습니다."));
    connect(m_content, &AsyncContent::retryRequested, this, [this] { toolkit::fireAndForget(load(), tag()); });
    settingspage::build(this, QStringLiteral("1:1 문의"), m_content);

    m_ask->setObjectName(QStringLiteral("askButton"));
    m_ask->setCursor(Qt::PointingHandCursor);
    m_ask->setFixedHeight(kButtonHeight);
    m_ask->setStyleSheet(RoziziTheme::sheet(u"QPushButton { background: black; color: white; border: none; border-radius: 30px;"
                                            " @titleSemibold; padding: 0 40px; }"));
    // The button is a direct child of the page, like the content built above, and has to be raised
    // to stay on top of it.
    m_ask->raise();
    connect(m_ask, &QPushButton::clicked, this, [this] {
        // The form is passed as a function that makes it, so none exists until that function is
        // called. m_goto is a reference, so &m_goto is the address of the manager, not of a member
        // of this page.
        toolkit::fireAndForget(showBeforeOneToOneAskDialog(this, &m_goto, [] { return new RouteOneToOneAsk; }), tag());
    });
    // A question sent from the form shows when the list is back.
    connect(m_controller.get(), &RouteOneToOneListController::questionWritten, this, [this] { toolkit::fireAndForget(load(), tag()); });
    toolkit::fireAndForget(load(), tag());
}

// Placed here because deleting the controller needs its full type, which the header only declares.
RouteOneToOneList::~RouteOneToOneList() = default;

const QList<ModelCSQuestion> &RouteOneToOneList::questions() const
{
    return m_controller->questions();
}

QList<ExpandableRow *> RouteOneToOneList::rows() const
{
    // Looked up in the widget tree, so there is no second list of rows to keep in step with
    // showRows().
    return m_rows->findChildren<ExpandableRow *>();
}

QCoro::Task<void> RouteOneToOneList::load()
{
    auto alive = lifeGuard();
    m_content->setState(LoadState::loading);
    auto loading = m_controller->load();
    const bool loaded = co_await std::move(loading);
    if (!alive)
        co_return;
    // A failed load leaves the rows of the last one as they are and only changes the state; a
    // retry comes back through load().
    if (!loaded) {
        m_content->setState(LoadState::error);
        co_return;
    }
    showRows();
}

// Builds the column anew each time, the room at its foot and the stretch included, so nothing
// carries over from the previous list.
void RouteOneToOneList::showRows()
{
    settingspage::clearRows(m_rowColumn);
    const QList<ModelCSQuestion> &questions = m_controller->questions();
    for (int i = 0; i < questions.size(); ++i) {
        ExpandableRow *row = questionRow(questions.at(i));
        // A line goes under each row but the last: with three questions, rows 0 and 1 get one and
        // row 2 does not. The selector goes by object name, which keeps the border off the widgets
        // inside the row.
        if (i + 1 < questions.size())
            row->setStyleSheet(RoziziTheme::sheet(u"#ExpandableRow { border-bottom: 1px solid @line; }"));
        m_rowColumn->addWidget(row);
    }
    // Room for the last row to scroll clear of the button.
    m_rowColumn->addSpacing(kButtonHeight + 10);
    // Takes up the spare height, so that a short list stays at the top instead of spreading out.
    m_rowColumn->addStretch();
    m_content->setState(questions.isEmpty() ? LoadState::empty : LoadState::ready);
    m_ask->raise();
}

// Builds the body first (text, delete button and, if answered, the answer), then wraps it in the
// row and puts the badge into the row's header.
ExpandableRow *RouteOneToOneList::questionRow(const ModelCSQuestion &question)
{
    auto *body = new QWidget;
    auto *margin = new QVBoxLayout(body);
    margin->setContentsMargins(15, 0, 15, 12);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("questionBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(RoziziTheme::sheet(u"#questionBox { background: @surfaceFaint; border-radius: 8px; }"));
    margin->addWidget(box);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 12, 12, 12);
    auto *text = new toolkit::BoundedLabel(answertext::questionText(question.question), 0);
    text->setObjectName(QStringLiteral("questionText"));
    text->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @body; }"));
    column->addWidget(text);
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("deleteQuestion"));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setIcon(assetIcon(QString::fromLatin1(kDeleteAsset)));
    remove->setIconSize(QSize(20, 20));
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("삭제"));
    column->addWidget(remove, 0, Qt::AlignRight);
    // The question is captured by value: a reload replaces the controller's list, and a reference
    // into it would be left dangling.
    connect(remove, &QToolButton::clicked, this, [this, question] { toolkit::fireAndForget(deleteQuestion(question), tag()); });
    // Status 1 means answered. The badge below makes the same test, so the two have to change
    // together.
    if (question.csStatus == 1) {
        auto *label = new QLabel(QStringLiteral("답변"));
        label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @title; }"));
        column->addWidget(label);
        auto *answer = new QWidget;
        answer->setObjectName(QStringLiteral("answerBox"));
        answer->setAttribute(Qt::WA_StyledBackground);
        answer->setStyleSheet(RoziziTheme::sheet(u"#answerBox { background: @lineLight; border-radius: 8px; }"));
        auto *views = new QVBoxLayout(answer);
        views->setContentsMargins(12, 12, 12, 12);
        // A link tapped after the page has gone finds a null pointer and does nothing.
        QPointer<RouteOneToOneList> self(this);
        const AnswerLinkTap onTap = [self](const ModelGotoLink &link) {
            if (self)
                self->followAnswerLink(link);
        };
        for (QWidget *view : answerRichText(question, onTap))
            views->addWidget(view);
        column->addWidget(answer);
    }

    auto *row = new ExpandableRow(question.title, body, nullptr, 1);
    // Has the style sheet's background and border drawn for a QWidget subclass; the dividing line
    // set in showRows() is such a border.
    row->setAttribute(Qt::WA_StyledBackground);
    row->setProperty("itemID", question.itemID);
    // Index 0 puts the badge ahead of the title. The badge is made only if the header has a
    // horizontal layout, so none is left without a parent.
    if (auto *line = qobject_cast<QHBoxLayout *>(row->header()->layout()))
        line->insertWidget(0, stateBadge(question.csStatus == 1));
    return row;
}

void RouteOneToOneList::followAnswerLink(const ModelGotoLink &link)
{
    switch (link.type()) {
    case GotoLinkType::none:
    case GotoLinkType::img:
        return;
    case GotoLinkType::external:
        // Only a web page is opened: the answer's text comes from the server.
        toolkit::fireAndForget(outside::openPage(m_dialogs, this, QUrl(link.link())), tag());
        return;
    // Every link type not named above is left to the manager.
    default:
        toolkit::fireAndForget(m_goto.goto_(this, link), tag());
    }
}

// Asks, deletes, then tells the result, with a wait at each step. The question is a copy because
// the row whose button started this may be replaced in the meantime.
QCoro::Task<void> RouteOneToOneList::deleteQuestion(ModelCSQuestion question)
{
    auto alive = lifeGuard();
    const QString message = QStringLiteral("다음 1:1 문의를 삭제하시겠습니까?\n\"%1\"").arg(question.title);
    auto asking = askToConfirm(this, message);
    const bool confirmed = co_await std::move(asking);
    // Declining ends here, before anything reaches the controller.
    if (!alive || !confirmed)
        co_return;
    auto deleting = m_controller->remove(question.itemID);
    const WriteResult deleted = co_await std::move(deleting);
    if (!alive)
        co_return;
    OnebuttonDialogOptions told;
    told.icon = deleted.done() ? DialogIcon::greyCheck : DialogIcon::exclamation;
    const QString result = deleted.done() ? QStringLiteral("삭제하였습니다.") : deleted.told(QStringLiteral("삭제에 실패하였습니다.\n잠시 후 다시 시도해 주십시오."));
    auto telling = showOnebuttonDialog(this, result, told);
    co_await std::move(telling);
    // Success leaves the page instead of loading it again; after a failure the list stays open as
    // it was.
    if (alive && deleted.done())
        RoziziNavigator::pop(this);
}

void RouteOneToOneList::resizeEvent(QResizeEvent *event)
{
    RouteStateBase::resizeEvent(event);
    placeAskButton();
}

// Centres the button 20 px above the page's foot, or above whatever covers that foot. On a page
// 400 by 800 with nothing covering it, a button 160 wide stands at x = 120, y = 800 - 0 - 60 - 20
// = 720.
void RouteOneToOneList::placeAskButton()
{
    // Inside the main screen the bottom bar and the floating panel lie over the page's foot.
    int covered = 0;
    // Climbs the parents up to the main screen; if there is none, covered stays 0.
    for (QWidget *holder = parentWidget(); holder; holder = holder->parentWidget()) {
        if (qobject_cast<RouteMain *>(holder)) {
            covered = RouteMain::kBottomBarHeight + RouteMain::kBottomBarRaise + int(FloatingBottomPanelController::kDockedSize);
            break;
        }
    }
    m_ask->adjustSize();
    const QSize size(m_ask->sizeHint().width(), kButtonHeight);
    m_ask->setGeometry(QRect(QPoint((width() - size.width()) / 2, height() - covered - size.height() - 20), size));
    m_ask->raise();
}

// Places the button again because the parents that placeAskButton() climbs can change without the
// page being resized.
void RouteOneToOneList::showEvent(QShowEvent *event)
{
    RouteStateBase::showEvent(event);
    placeAskButton();
}
