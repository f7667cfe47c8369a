/*
 * Holds what the dialogs share: finding the root navigator, making and closing a modal route, and
 * building the card with its message, dividers and buttons. A dialog usually fills itself through
 * fillWithCard, is wrapped by dialogRoute and pushed, and later leaves through closeDialog or
 * closeThenRun. Closing looks the route up from the widget, so it works only while the dialog sits
 * in an active route.
 */
#include "app/widgets/dialogs/dialog_parts.h"

#include "app/navigation/rozizi_navigator.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "toolkit/bounded_label.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dialog_parts {

// Gives nullptr both when the context is gone and when the root context is not a Navigator, so
// callers have a single case to test.
toolkit::Navigator *rootNavigator(const QPointer<QWidget> &context)
{
    if (!context)
        return nullptr;
    return qobject_cast<toolkit::Navigator *>(RoziziNavigator::getRootNavigatorContext(context.data(), true));
}

toolkit::Route *dialogRoute(std::function<QWidget *()> builder, bool dismissible)
{
    toolkit::ModalRoute::Options options;
    options.barrierDismissible = dismissible;
    // A navigator narrower than kDialogWidth is filled from edge to edge; a wider one leaves the
    // dialog at kDialogWidth.
    options.contentWidth = [](int navigatorWidth) { return std::clamp(navigatorWidth, 0, kDialogWidth); };
    auto *route = new toolkit::ModalRoute(std::move(builder), options);
    // The back action follows the same flag as the barrier, so a dialog that must be answered
    // cannot be left either way.
    route->setWillPop([dismissible] { return dismissible; });
    return route;
}

// Returns true only if this call removed the route; closeThenRun relies on that to start its
// action no more than once per dialog.
bool closeDialog(QWidget *dialog, QVariant result)
{
    toolkit::Route *route = toolkit::Route::of(dialog);
    toolkit::Navigator *navigator = route ? route->navigator() : nullptr;
    if (!navigator || !route->isActive())
        return false; // closing already (a second tap during its exit)
    // Only this dialog closes, also when something was opened above it.
    return navigator->removeRoute(route, std::move(result));
}

namespace {
// Takes the action by value to keep it in this coroutine's frame. A lambda that is itself a
// coroutine reads its captures from the closure, which therefore must live until the awaited task
// ends.
QCoro::Task<void> runAfterClose(QPointer<QWidget> dialog, DialogTapAction action)
{
    auto running = action(dialog);
    co_await running;
}
} // namespace

void closeThenRun(QWidget *dialog, QVariant result, DialogTapAction action)
{
    // Guarded before closing, as the dialog may be destroyed from then on; the action then
    // receives a null pointer instead of a dangling one.
    QPointer<QWidget> guard(dialog);
    if (!closeDialog(dialog, std::move(result)) || !action)
        return;
    toolkit::fireAndForget(runAfterClose(guard, std::move(action)), QStringLiteral("Dialog"));
}

QWidget *card(int radius)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("dialogCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The selector names the card's id, so the white background and the rounding do not spread to
    // the widgets inside it.
    card->setStyleSheet(QStringLiteral("#dialogCard { background: white; border-radius: %1px; }").arg(radius));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return card;
}

CardLayouts fillWithCard(QWidget *dialog, QMargins bodyMargins, int bodySpacing)
{
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget *box = card();
    outer->addWidget(box);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(bodyMargins);
    body->setSpacing(bodySpacing);
    // The cast holds because card() installs a QVBoxLayout; another layout type there has to be
    // matched here.
    auto *layout = static_cast<QVBoxLayout *>(box->layout());
    layout->addLayout(body);
    // The first layout reaches the card's edges and suits button rows and dividers; the second
    // lies inside the body margins and takes the content.
    return {layout, body};
}

void addMessage(QVBoxLayout *body, DialogIcon icon, int iconWidth, const QString &message)
{
    if (icon != DialogIcon::none) {
        body->addWidget(new RoziziImageView(RoziziImageView::Options{.path = dialogIconUriString(icon), .width = iconWidth}), 0,
                        Qt::AlignHCenter);
        body->addSpacing(8);
    }
    // A message may carry what others wrote or the server said: it stays inside the dialog.
    auto *label = new toolkit::BoundedLabel(message, 0);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @body; }"));
    body->addWidget(label);
}

// The length counts only for a vertical line and only above 0; otherwise a vertical line's height
// is left to its layout. A horizontal line is fixed at 1 high and takes its width from the layout.
QWidget *divider(Qt::Orientation orientation, int length)
{
    auto *line = new QWidget;
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(RoziziTheme::sheet(u"QWidget { background: @divider; }"));
    if (orientation == Qt::Horizontal) {
        line->setFixedHeight(1);
    } else {
        line->setFixedWidth(1);
        if (length > 0)
            line->setFixedHeight(length);
    }
    return line;
}

QPushButton *textButton(const QString &text)
{
    auto *button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(48);
    button->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; background: transparent; color: @text; @subtitle; }"
                                             "QPushButton:pressed { background: @surfaceMuted; }"));
    return button;
}

} // namespace dialog_parts
