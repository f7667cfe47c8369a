/*
 * Offers two choices and a cancel button on a sheet at the bottom of the window. Taps leave the
 * widget as signals, and the handlers connected in showTwobuttonPopup close the sheet and start
 * the matching action. The local closeThenRun adapts actions without arguments to the form
 * dialog_parts expects. The route carries no result, so callers learn of the choice through the
 * actions alone.
 */
#include "app/widgets/dialogs/dialog_twobutton_popup.h"

#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A centred row: the picture 24 wide, a 5 gap, the text.
QPushButton *actionButton(DialogIcon icon, const QString &text)
{
    QPushButton *button = dialog_parts::textButton(QString());
    // A push button takes its size hint from its own text and icon, not from a layout set on it,
    // so the height has to be given.
    button->setFixedHeight(56);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    auto *picture = new RoziziImageView(RoziziImageView::Options{.path = dialogIconUriString(icon), .width = 24});
    // The picture, like the label below, lets the mouse through, so a tap on either reaches the
    // button.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    row->addSpacing(5);
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @subtitle; }"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 0, Qt::AlignVCenter);
    // This stretch balances the one at the start and so keeps picture and text centred.
    row->addStretch(1);
    return button;
}

// action is taken by value so that the coroutine's frame keeps it, with whatever it captured,
// until its task has finished.
QCoro::Task<void> run(DialogAction action)
{
    co_await action();
}

void closeThenRun(QWidget *sheet, DialogAction action)
{
    // An empty action is passed on as an empty DialogTapAction. Wrapped like the others it would
    // look given, and the wrapper would then call an empty function. The unused dialog pointer is
    // dropped here.
    dialog_parts::closeThenRun(sheet, {}, action ? DialogTapAction([action](QPointer<QWidget>) { return run(action); }) : DialogTapAction());
}

} // namespace

TwobuttonPopup::TwobuttonPopup(const QString &firstText, const QString &secondText, QWidget *parent)
    : QWidget(parent)
    , m_first(actionButton(DialogIcon::public_, firstText))
    , m_second(actionButton(DialogIcon::private_, secondText))
    , m_cancel(dialog_parts::textButton(QStringLiteral("취소")))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 0, 8, 8);
    outer->setSpacing(8);
    QWidget *actions = dialog_parts::card();
    // The cast relies on card() setting a QVBoxLayout; the two must change together, as nothing
    // checks it at run time.
    auto *layout = static_cast<QVBoxLayout *>(actions->layout());
    layout->addWidget(m_first);
    layout->addWidget(dialog_parts::divider());
    layout->addWidget(m_second);
    outer->addWidget(actions);
    // The cancel button gets a card of its own, set apart from the choices by the outer spacing of
    // 8.
    QWidget *cancel = dialog_parts::card();
    m_cancel->setFixedHeight(56);
    static_cast<QVBoxLayout *>(cancel->layout())->addWidget(m_cancel);
    outer->addWidget(cancel);
    connect(m_first, &QPushButton::clicked, this, &TwobuttonPopup::firstTapped);
    connect(m_second, &QPushButton::clicked, this, &TwobuttonPopup::secondTapped);
    connect(m_cancel, &QPushButton::clicked, this, &TwobuttonPopup::cancelTapped);
}

QCoro::Task<void> showTwobuttonPopup(QPointer<QWidget> context, QString firstText, DialogAction firstAction, DialogAction secondAction,
                                     QString secondText, DialogAction onCancel)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    // Nothing is shown and no action runs in this case, onCancel included.
    if (!navigator) {
        Logger::error("TwobuttonPopup", QStringLiteral("no navigator to show the sheet on"));
        co_return;
    }
    toolkit::ModalRoute::Options options;
    options.placement = toolkit::ModalRoute::Placement::bottom;
    options.barrierDismissible = true;
    auto shown = navigator->push(new toolkit::ModalRoute(
        [firstText, secondText, firstAction, secondAction, onCancel]() -> QWidget * {
            auto *sheet = new TwobuttonPopup(firstText, secondText);
            QObject::connect(sheet, &TwobuttonPopup::firstTapped, sheet, [sheet, firstAction] { closeThenRun(sheet, firstAction); });
            QObject::connect(sheet, &TwobuttonPopup::secondTapped, sheet, [sheet, secondAction] { closeThenRun(sheet, secondAction); });
            // onCancel is empty by default, and the button then simply closes the sheet.
            QObject::connect(sheet, &TwobuttonPopup::cancelTapped, sheet, [sheet, onCancel] { closeThenRun(sheet, onCancel); });
            return sheet;
        },
        options));
    // This waits for the sheet, not for the chosen action, which may still be running when the
    // caller resumes.
    co_await shown;
}
