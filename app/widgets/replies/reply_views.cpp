#include "app/widgets/replies/reply_views.h"

#include "app/controllers/tile_reply_controller.h"
#include "app/widgets/kit/async_content.h"
#include "toolkit/fire_and_forget.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "ReplyViewBase";

} // namespace

ReplyViewBase::ReplyViewBase(const toolkit::AppContext &context, ReplyKind kind, ReplyTarget target,
                             std::optional<int> reqSize, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_unique<TileReplyController>(context, kind, std::move(target), reqSize))
{
    m_options.isBlocked = [controller = m_controller.get()](const ModelReply &reply) {
        return controller->isBlocked(reply);
    };
    m_host = new QWidget;
    m_listHost = new QVBoxLayout(m_host);
    m_listHost->setContentsMargins(0, 0, 0, 0);
    m_content = new AsyncContent(nullptr, this);
    m_content->bind(&m_controller->loader());
    m_input = new TextFieldArea(this);
    connect(m_input, &TextFieldArea::sendRequested, this, [this](const QString &text) {
        toolkit::fireAndForget(m_controller->sendBtnCallback(QPointer<QWidget>(this), text), QString::fromLatin1(kTag));
    });
    connect(m_input, &TextFieldArea::focusGained, this, [this] {
        if (!m_controller->onCatchTextFieldFocus(QPointer<QWidget>(this)))
            m_input->field()->clearFocus();
    });
    connect(m_input, &TextFieldArea::inertTapped, this, [this] {
        toolkit::fireAndForget(m_controller->checkLogin(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
    connect(m_controller.get(), &TileReplyController::inputSent, m_input, &TextFieldArea::takeSent);
    connect(m_controller.get(), &TileReplyController::changed, this, &ReplyViewBase::rebuild);
    // A listener hidden or shown again on another screen shows so here while the replies are up.
    connect(&m_controller->blockedUsers(), &toolkit::ChangeNotifier::changed, this, &ReplyViewBase::rebuild);
}

ReplyViewBase::~ReplyViewBase()
{
    // The rows hold the controller: they go first, and nothing rebuilds meanwhile.
    disconnect(m_controller.get(), nullptr, this, nullptr);
    disconnect(&m_controller->blockedUsers(), nullptr, this, nullptr);
    delete m_content;
    delete m_input;
}

void ReplyViewBase::rebuild()
{
    const bool empty = m_controller->isReplyEmpty();
    m_input->setEmptyList(empty);
    m_input->setInputAllowed(m_controller->isSignedIn());
    auto *list = new TileReplyNormalView(*m_controller, variant(), m_options);
    // The old rows go after the event that may have come from one of them.
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    m_listHost->addWidget(list);
    m_list = list;
    // A board's empty list shows only the input.
    if (variant() != TileReplyNormalView::Variant::podcast)
        m_content->setVisible(m_controller->loader().state() != LoadState::empty);
}
