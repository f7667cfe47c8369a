/*
 * Sends a typed question and tells the listener how it went. A press on the button starts send(),
 * which checks the fields, awaits the controller and reports through a dialog. m_busy covers that
 * whole run: send() sets it, and while the page lives it is cleared once the dialog has closed, by
 * tell() for refusals and failures and by send() itself for success. The page can be gone after a
 * wait, so the life guard is asked before members are used again.
 */
#include "app/routes/route_one_to_one_ask.h"

#include "app/controllers/controller_route_one_to_one_ask.h"
#include "app/navigation/rozizi_navigator.h"
#include "app/routes/settings_page.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/fast_scroll_area.h"
#include "platform/app_config.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/sent_text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSent = QStringLiteral("문의글을 전송하였습니다.");
const QString kNotSent = QStringLiteral("전송에 실패하였습니다.\n이메일로 문의해주세요.");

} // namespace

RouteOneToOneAsk::RouteOneToOneAsk(QWidget *parent)
    : RouteStateBase(parent)
    , m_controller(std::make_unique<RouteOneToOneAskController>())
    , m_title(new CountedLineEdit(kTitleLength))
    , m_body(new CountedTextEdit(kBodyLength))
    , m_send(new QPushButton(QStringLiteral("보내기")))
{
    // The fields and the button were made without a parent; adding them to this column hands them
    // to form, which then owns them.
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(15, 10, 15, 20);
    column->setSpacing(0);
    m_title->setObjectName(QStringLiteral("questionTitle"));
    m_title->setPlaceholderText(QStringLiteral("제목을 적어주세요."));
    m_title->setMinimumHeight(44);
    column->addWidget(m_title);
    column->addSpacing(8);
    m_body->setObjectName(QStringLiteral("questionBody"));
    m_body->setPlaceholderText(QStringLiteral("자세한 내용을 적어주세요."));
    m_body->setMinimumHeight(240);
    column->addWidget(m_body);
    column->addSpacing(12);
    QLabel *email = subTitleText(platform::config().helpDeskEmail);
    email->setObjectName(QStringLiteral("helpDeskEmail"));
    column->addWidget(email);
    column->addSpacing(16);
    m_send->setObjectName(QStringLiteral("sendQuestion"));
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setFixedHeight(60);
    m_send->setStyleSheet(RoziziTheme::sheet(u"QPushButton { background: black; color: white; border: none; border-radius: 8px;"
                                             " @titleSemibold; }"));
    column->addWidget(m_send);
    column->addStretch();
    settingspage::build(this, QStringLiteral("1:1 문의"), settingspage::scrolling(form, 80));
    connect(m_send, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(send(), tag()); });
}

// Defined here, where the controller's type is complete: the header only declares it, and
// unique_ptr needs the full type to delete it.
RouteOneToOneAsk::~RouteOneToOneAsk() = default;

// Clears m_busy on behalf of send(), so a path that ends in tell() can return straight after it.
// The message is taken by value because the coroutine outlives the call that started it.
QCoro::Task<void> RouteOneToOneAsk::tell(QString message, DialogIcon icon)
{
    auto alive = lifeGuard();
    OnebuttonDialogOptions options;
    options.icon = icon;
    auto telling = showOnebuttonDialog(this, message, options);
    co_await std::move(telling);
    if (alive)
        m_busy = false;
}

QCoro::Task<void> RouteOneToOneAsk::send()
{
    // A press during a send or its message is dropped, not queued.
    if (m_busy)
        co_return;
    m_busy = true;
    auto alive = lifeGuard();
    // A title of blanks counts as written.
    if (m_title->text().isEmpty()) {
        auto telling = tell(QStringLiteral("제목을 작성해주세요."));
        co_await std::move(telling);
        co_return;
    }
    const QString body = m_body->toPlainText();
    if (body.isEmpty()) {
        auto telling = tell(QStringLiteral("내용을 작성해주세요."));
        co_await std::move(telling);
        co_return;
    }
    // Title and text are copied before the wait because the fields can be edited while the
    // controller sends; the copies are what the fields are compared with afterwards.
    const QString title = m_title->text();
    auto writing = m_controller->send(title, body);
    const WriteOutcome sent = co_await std::move(writing);
    if (!alive)
        co_return;
    if (sent != WriteOutcome::done) {
        // The question stays; a question whose outcome is not known is read back by the next
        // press before it is sent again.
        // "Not sure" is told as everywhere: a plain message with "확인".
        auto telling = sent == WriteOutcome::unknown ? tell(QString::fromUtf8(kUnsurePostText), DialogIcon::none) : tell(kNotSent);
        co_await std::move(telling);
        co_return;
    }
    // Only what was sent leaves the form: what was typed meanwhile stays, and so does the form.
    // The title stays for a question that goes on.
    const bool bodyLeft = !toolkit::sent_text::take(m_body, body);
    // Compared before the message opens: with "A" sent and "AB" in the field by now, the form will
    // stay open.
    const bool titleChanged = m_title->text() != title;
    OnebuttonDialogOptions options;
    options.icon = DialogIcon::greyCheck;
    auto telling = showOnebuttonDialog(this, kSent, options);
    co_await std::move(telling);
    if (!alive)
        co_return;
    // Freed before the check below, since a form that stays open has to take the next press.
    m_busy = false;
    if (!bodyLeft && !titleChanged)
        RoziziNavigator::pop(this);
}
