/*
 * Covers its area with a translucent dark layer and an update question for as long as the
 * controller offers an install. The controller's changed signal drives sync(), which compares the
 * offer with the existence of the dialog and then builds or deletes it, so repeated signals never
 * stack dialogs. The two buttons lead back to the controller: one dismisses the offer, the other
 * starts an asynchronous install and locks the dialog through m_busy. That flag is cleared only
 * when sync() builds the next dialog.
 */
#include "app/widgets/desktop_update_overlay.h"

#include "app/controllers/desktop_update_controller.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/dialogs/dialog_onebutton.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

const QString DesktopUpdateOverlay::kInstallNotOpenedMessage =
    QStringLiteral("업데이트 설치 파일을 열지 못했습니다.\n앱을 재시작한 뒤 다시 시도해주세요.");
const QString DesktopUpdateOverlay::kOpeningText = QStringLiteral("여는 중…");

DesktopUpdateOverlay::DesktopUpdateOverlay(DesktopUpdateController &updater, QPointer<QWidget> dialogContext, QWidget *parent)
    : QWidget(parent)
    , m_updater(&updater)
    , m_dialogContext(std::move(dialogContext))
{
    setObjectName(QStringLiteral("updateOverlay"));
    connect(&updater, &DesktopUpdateController::changed, this, &DesktopUpdateOverlay::sync);
    // The offer may already stand before the connection is made, so the state is read once here;
    // without an offer this hides the overlay.
    sync();
}

QWidget *DesktopUpdateOverlay::dialog() const
{
    return m_dialog.data();
}

QPushButton *DesktopUpdateOverlay::laterButton() const
{
    return m_dialog ? m_dialog->secondButton() : nullptr;
}

QPushButton *DesktopUpdateOverlay::updateButton() const
{
    return m_dialog ? m_dialog->firstButton() : nullptr;
}

QString DesktopUpdateOverlay::message(const QString &version)
{
    return QStringLiteral("dod 업데이트 안내\n\n새로운 버전(v") + version
           + QStringLiteral(")의 앱이 출시되었습니다!\n\n지금 바로 업데이트하셔서 사용성과 성능이 개선된 새로운 버전의 dod를 즐겨보세요!");
}

void DesktopUpdateOverlay::sync()
{
    const bool show = m_updater && m_updater->offersInstall();
    if (show && !m_dialog) {
        // "나중에 하기" on the left, "업데이트" on the right; a new dialog takes a press again.
        const QString text = message(m_updater->newestVersion());
        m_dialog = new TwobuttonDialog(DialogIcon::question, text, QStringLiteral("업데이트"), QStringLiteral("나중에 하기"), this);
        m_dialog->secondButton()->setObjectName(QStringLiteral("updateLaterButton"));
        m_dialog->firstButton()->setObjectName(QStringLiteral("updateInstallButton"));
        // The message label is recognised by its text, which must equal the string given to the
        // dialog; without a match messageLabel() returns null.
        for (QLabel *label : m_dialog->findChildren<QLabel *>()) {
            if (label->text() == text)
                m_message = label;
        }
        m_busy = false;
        connect(m_dialog, &TwobuttonDialog::secondTapped, this, &DesktopUpdateOverlay::onLater);
        connect(m_dialog, &TwobuttonDialog::firstTapped, this, &DesktopUpdateOverlay::onUpdate);
        m_dialog->show();
    } else if (!show && m_dialog) {
        // The QPointer clears itself on delete, which lets the next offer pass the !m_dialog test
        // above.
        delete m_dialog;
    }
    setVisible(show);
    setAttribute(Qt::WA_TransparentForMouseEvents, !show);
    if (show) {
        raise();
        placeDialog();
    }
}

void DesktopUpdateOverlay::placeDialog()
{
    if (!m_dialog)
        return;
    // With a kDialogWidth of 300, a width of 500 gives an inset of 100 and a dialog 300 wide; a
    // width of 200 clamps the inset to 0 and the dialog takes all 200.
    const int inset = std::clamp((width() - dialog_parts::kDialogWidth) / 2, 0, width());
    const int dialogWidth = std::max(0, width() - 2 * inset);
    const int h = m_dialog->hasHeightForWidth() ? m_dialog->heightForWidth(dialogWidth) : m_dialog->sizeHint().height();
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
    painter.fillRect(rect(), RoziziTheme::color(ThemeColor::black75));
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
    // Set before the install starts, so that neither button acts again while it runs.
    m_busy = true;
    // Checking the installer again and the system's opener can take a while: the listener sees
    // the press taken until the window closes or the dialog goes.
    m_dialog->firstButton()->setText(kOpeningText);
    m_dialog->firstButton()->setEnabled(false);
    m_dialog->secondButton()->setEnabled(false);
    m_dialog->setCursor(Qt::BusyCursor);
    // The pointers are parameters, not captures: a coroutine keeps its parameters in its own
    // frame, while captures would die with this closure when onUpdate() returns.
    auto install = [](QPointer<DesktopUpdateController> updater, QPointer<QWidget> context) -> QCoro::Task<void> {
        auto installing = updater->install();
        const bool failed = co_await std::move(installing);
        // Still here: the installer was not opened, and the listener hears it.
        if (!failed || !context)
            co_return;
        OnebuttonDialogOptions options;
        options.icon = DialogIcon::exclamation;
        co_await showOnebuttonDialog(context, kInstallNotOpenedMessage, options);
    };
    // The task holds nothing of this overlay, so it can finish after the overlay is gone.
    toolkit::fireAndForget(install(m_updater, m_dialogContext), QStringLiteral("DesktopUpdater"));
}
