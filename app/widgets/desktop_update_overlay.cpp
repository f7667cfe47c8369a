#include "app/widgets/desktop_update_overlay.h"

#include "app/services/desktop_updater.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

DesktopUpdateOverlay::DesktopUpdateOverlay(DesktopUpdater &updater, QWidget *parent)
    : QWidget(parent)
    , m_updater(&updater)
    , m_dialog(dialog_parts::card(12))
    , m_message(nullptr)
    , m_later(dialog_parts::textButton(QStringLiteral("나중에 하기")))
    , m_update(dialog_parts::textButton(QStringLiteral("업데이트")))
{
    setObjectName(QStringLiteral("updateOverlay"));
    m_dialog->setParent(this);
    m_dialog->setObjectName(QStringLiteral("dialogCard"));
    m_later->setObjectName(QStringLiteral("updateLaterButton"));
    m_update->setObjectName(QStringLiteral("updateInstallButton"));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 24, 20, 20);
    dialog_parts::addMessage(body, DialogIcon::question, 30, QString());
    m_message = qobject_cast<QLabel *>(body->itemAt(body->count() - 1)->widget()); // the message is added last
    m_message->setObjectName(QStringLiteral("updateMessage"));
    auto *layout = static_cast<QVBoxLayout *>(m_dialog->layout());
    layout->addLayout(body);
    layout->addWidget(dialog_parts::divider());
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(m_later, 1);
    buttons->addWidget(dialog_parts::divider(Qt::Vertical, 20), 0, Qt::AlignVCenter);
    buttons->addWidget(m_update, 1);
    layout->addLayout(buttons);

    connect(m_later, &QPushButton::clicked, this, &DesktopUpdateOverlay::onLater);
    connect(m_update, &QPushButton::clicked, this, &DesktopUpdateOverlay::onUpdate);
    connect(&updater, &DesktopUpdater::changed, this, &DesktopUpdateOverlay::sync);
    sync();
}

QString DesktopUpdateOverlay::message(const QString &version)
{
    return QStringLiteral("dod 업데이트 안내\n\n새로운 버전(v") + version
        + QStringLiteral(")의 앱이 출시되었습니다!\n\n지금 바로 업데이트하셔서 사용성과 성능이 개선된 새로운 버전의 dod를 즐겨보세요!");
}

void DesktopUpdateOverlay::sync()
{
    const bool show = m_updater && m_updater->status() == UpdateStatus::readyToInstall;
    if (show && !isVisible())
        m_busy = false; // a fresh dialog takes a press again
    if (show && m_message)
        m_message->setText(message(m_updater->newestVersion()));
    setVisible(show);
    setAttribute(Qt::WA_TransparentForMouseEvents, !show);
    if (show) {
        raise();
        placeDialog();
    }
}

void DesktopUpdateOverlay::placeDialog()
{
    const int inset = std::clamp((width() - dialog_parts::kDialogWidth) / 2, 0, width());
    const int dialogWidth = std::max(0, width() - 2 * inset);
    m_dialog->setFixedWidth(dialogWidth);
    m_dialog->adjustSize();
    const int h = m_dialog->heightForWidth(dialogWidth) > 0 ? m_dialog->heightForWidth(dialogWidth) : m_dialog->sizeHint().height();
    m_dialog->setGeometry(inset, std::max(0, (height() - h) / 2), dialogWidth, h);
}

void DesktopUpdateOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeDialog();
}

void DesktopUpdateOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 191));
}

void DesktopUpdateOverlay::onLater()
{
    if (m_busy || !m_updater)
        return;
    m_updater->dismiss();
}

void DesktopUpdateOverlay::onUpdate()
{
    if (m_busy || !m_updater)
        return;
    m_busy = true;
    toolkit::fireAndForget(m_updater->install(), QStringLiteral("DesktopUpdater"));
}
