#pragma once

#include "app/navigation/dialog_icon.h"
#include "app/navigation/dialog_presenter.h"

#include <QCoroTask>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace toolkit {
class Navigator;
class Route;
} // namespace toolkit

// What a tap runs after its dialog has closed, given the dialog (gone once its exit ends).
using DialogTapAction = std::function<QCoro::Task<void>(QPointer<QWidget> dialogContext)>;

// The pieces the generic dialogs share.
namespace dialog_parts {

constexpr int kDialogWidth = 250;

// The root navigator of the window holding context; nullptr when context is not mounted
// (gone, never given, or outside any navigator).
toolkit::Navigator *rootNavigator(const QPointer<QWidget> &context);
// A centred dialog route, 250 wide (the window's width when narrower), over a barrier that a
// tap dismisses, and the back action closes, only when dismissible.
toolkit::Route *dialogRoute(std::function<QWidget *()> builder, bool dismissible);
// Closes the route holding dialog with result, unless it is already closing; false then.
bool closeDialog(QWidget *dialog, QVariant result = {});
// Closes the route holding dialog, then starts action (when given), not waited for. Whoever
// awaits the dialog resumes on the next turn of the event loop, after the action started.
void closeThenRun(QWidget *dialog, QVariant result, DialogTapAction action);

// A white card with corners rounded at radius and a vertical layout without margins.
QWidget *card(int radius = 12);

// The layouts of a dialog that is one card: the card's own layout, and the body, the
// card's first part (below it the dialog adds its divider and buttons to the card).
struct CardLayouts
{
    QVBoxLayout *card;
    QVBoxLayout *body;
};
CardLayouts fillWithCard(QWidget *dialog, QMargins bodyMargins, int bodySpacing = 0);
// The icon (the picture width wide and an 8 gap; nothing for none) above the centred
// message.
void addMessage(QVBoxLayout *body, DialogIcon icon, int iconWidth, const QString &message);
QWidget *divider(Qt::Orientation orientation = Qt::Horizontal, int length = -1);
QPushButton *textButton(const QString &text);

} // namespace dialog_parts
