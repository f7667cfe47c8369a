/*
 * Puts a fixed set of rules, two in-app links and two buttons on a card and shows it as a modal on
 * the root navigator. The widget itself only emits signals; showBeforeOneToOneAskDialog connects
 * them to closing the route and, for the confirm button and the links, to a follow-up task started
 * once the close was accepted. The follow-ups test the caller's context again when they run, since
 * it may have been destroyed while the dialog was up. The task returned to the caller waits for
 * the dialog's route, not for the follow-up.
 */
#include "app/widgets/dialogs/dialog_before_onetooneask.h"

#include "app/managers/manager_goto.h"
#include "app/models/model_goto_link.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"BeforeOneToOneAskDialog"_s;
constexpr int kSideInset = 40;

// Our own fixed text as rich text: escaped, its line breaks kept.
QString html(const QString &text)
{
    // The escape has to run before the line breaks are replaced; the other way round it would
    // escape the inserted break tags as well and show them as text.
    return text.toHtmlEscaped().replace(u"\n"_s, u"<br>"_s);
}

QString link(const QString &target, const QString &text)
{
    // The two-string arg() fills both places in one pass, so a percent sign and digit inside
    // target are not taken for a placeholder. Only text is escaped: target goes into the quoted
    // attribute as it is and must hold no double quote.
    return RoziziTheme::sheet(u"<a href=\"%1\" style=\"color:@linkDeep; text-decoration:none;\">%2</a>").arg(target, html(text));
}

} // namespace

const QString BeforeOneToOneAskDialog::kNotice =
    u"산업안전보건법 제41조 및 동법 시행령, 시행규칙에 따라 고객응대 근로자 보호조치를 시행하고 있습니다. 1:1 문의를 작성하기 전에 다음 내용을 확인해주시기 바랍니다."_s;
const QString BeforeOneToOneAskDialog::kFaqLink = u"goto:?screen=faq"_s;
const QString BeforeOneToOneAskDialog::kTipsLink = u"goto:?screen=cstips"_s;

BeforeOneToOneAskDialog::BeforeOneToOneAskDialog(QWidget *parent)
    : QWidget(parent)
    , m_rules(new QLabel)
    , m_cancel(dialog_parts::textButton(u"취소"_s))
    , m_confirm(dialog_parts::textButton(u"확인"_s))
{
    m_cancel->setObjectName(u"oneToOneCancel"_s);
    m_cancel->setMinimumWidth(72);
    m_confirm->setMinimumWidth(72);
    m_confirm->setObjectName(u"oneToOneConfirm"_s);
    m_rules->setObjectName(u"oneToOneRules"_s);

    auto *notice = new QLabel(kNotice);
    notice->setTextFormat(Qt::PlainText);
    notice->setWordWrap(true);
    notice->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @bodyBold; }"));

    const QString rules = html(u"\n① 욕설, 폭언 등은 하지 말아 주세요.\n\n② "_s) + link(kFaqLink, u"자주 묻는 질문"_s) + html(u"과 "_s)
                          + link(kTipsLink, u"이용팁"_s)
                          + html(u"을 먼저 확인해 주세요.\n\n③ 중복 문의, 무의미한 문자열, 욕설 등을 포함한 1:1 문의는 예고 없이 삭제될 수 있습니다.\n\n④ 문의량이 많아 문의 내용에 따라 답변이 다소 늦어질 수 있습니다. 양해 부탁 드립니다."_s);
    m_rules->setTextFormat(Qt::RichText);
    m_rules->setText(rules);
    m_rules->setWordWrap(true);
    m_rules->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external links off, an activated link is not handed to the desktop but emitted through
    // linkActivated with its href, here kFaqLink or kTipsLink unchanged.
    m_rules->setOpenExternalLinks(false);
    m_rules->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @large; }"));
    connect(m_rules, &QLabel::linkActivated, this, &BeforeOneToOneAskDialog::linkTapped);

    auto *text = new QWidget;
    auto *textLayout = new QVBoxLayout(text);
    textLayout->setContentsMargins(24, 24, 24, 8);
    textLayout->addWidget(notice);
    textLayout->addWidget(m_rules);
    auto *scroll = new QScrollArea;
    scroll->setWidget(text);
    // The inner widget follows the viewport's width, so the labels wrap to it and only the height
    // scrolls; the horizontal bar is off for that reason.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    scroll->setMinimumHeight(360);

    const auto layouts = dialog_parts::fillWithCard(this, QMargins(0, 0, 0, 0));
    layouts.body->addWidget(scroll);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    // The buttons go below the body and outside the scroll area, so they stay in view however far
    // the rules are scrolled.
    layouts.card->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &BeforeOneToOneAskDialog::cancelTapped);
    connect(m_confirm, &QPushButton::clicked, this, &BeforeOneToOneAskDialog::confirmTapped);
}

QCoro::Task<void> showBeforeOneToOneAskDialog(QPointer<QWidget> context, GotoManager *gotoManager,
                                              std::function<QWidget *()> askForm)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    if (!navigator) {
        Logger::error(kTag, u"no navigator to show the dialog on"_s);
        co_return;
    }
    // Guarded, because the link is followed only after the dialog has closed and the manager may
    // be destroyed before that.
    const QPointer<GotoManager> links(gotoManager);
    // The action is handed the dialog but ignores it, as the dialog is on its way out by then; the
    // form is pushed from the caller's context instead.
    const DialogTapAction openForm = [context, askForm](QPointer<QWidget>) -> QCoro::Task<void> {
        if (!context || !dialog_parts::rootNavigator(context))
            co_return;
        auto *form = new toolkit::PageRoute(askForm);
        auto pushed = RoziziNavigator::push(context.data(), form, true);
        co_await std::move(pushed);
    };
    // Builds a separate action for each tapped link. The target is copied into the action, which
    // may outlive the string reference the signal delivered.
    const auto follow = [context, links](QString target) -> DialogTapAction {
        return [context, links, target](QPointer<QWidget>) -> QCoro::Task<void> {
            if (!context || !links || !dialog_parts::rootNavigator(context))
                co_return;
            const ModelGotoLink link = ModelGotoLink::fromScheme(target);
            auto following = links->goto_(context.data(), link);
            co_await std::move(following);
        };
    };

    toolkit::ModalRoute::Options options;
    options.barrierDismissible = false;
    // Unlike dialogRoute, this has no upper limit: the card takes the navigator's width less 40 on
    // either side. A width of 400 gives 320, and anything below 80 gives 0 rather than a negative
    // width.
    options.contentWidth = [](int navigatorWidth) { return std::max(0, navigatorWidth - 2 * kSideInset); };
    auto *route = new toolkit::ModalRoute(
        [openForm, follow]() -> QWidget * {
            auto *dialog = new BeforeOneToOneAskDialog;
            QObject::connect(dialog, &BeforeOneToOneAskDialog::cancelTapped, dialog, [dialog] { dialog_parts::closeDialog(dialog); });
            QObject::connect(dialog, &BeforeOneToOneAskDialog::confirmTapped, dialog,
                             [dialog, openForm] { dialog_parts::closeThenRun(dialog, {}, openForm); });
            QObject::connect(dialog, &BeforeOneToOneAskDialog::linkTapped, dialog,
                             [dialog, follow](const QString &target) { dialog_parts::closeThenRun(dialog, {}, follow(target)); });
            return dialog;
        },
        options);
    // Refuses every back request. The buttons and links are not held up by this, since they close
    // the dialog through removeRoute in closeDialog.
    route->setWillPop([] { return false; });
    auto shown = navigator->push(route);
    co_await shown;
}
