/*
 * Asks a question with two buttons and turns the way its route closed into an optional number.
 * Each button's signal is connected to closeThenRun, which closes the route with 0 or 1 and starts
 * the action given for that button. showTwobuttonDialog waits on the route and translates its
 * result; askToConfirm narrows that further to yes or no.
 */
#include "app/widgets/dialogs/dialog_twobutton.h"

#include "app/utils/logger.h"
#include "toolkit/navigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TwobuttonDialog::TwobuttonDialog(DialogIcon icon, const QString &message, const QString &firstText, const QString &secondText,
                                 QWidget *parent)
    : QWidget(parent)
    , m_first(dialog_parts::textButton(firstText))
    , m_second(dialog_parts::textButton(secondText))
{
    const auto layouts = dialog_parts::fillWithCard(this, QMargins(20, 24, 20, 20));
    dialog_parts::addMessage(layouts.body, icon, 30, message);
    layouts.card->addWidget(dialog_parts::divider());
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    // The second button is added first, which puts it on the left. Equal stretch factors share the
    // row evenly beside the divider.
    buttons->addWidget(m_second, 1);
    buttons->addWidget(dialog_parts::divider(Qt::Vertical, 25), 0, Qt::AlignVCenter);
    buttons->addWidget(m_first, 1);
    layouts.card->addLayout(buttons);
    m_first->setObjectName(QStringLiteral("dialogFirstButton"));
    m_second->setObjectName(QStringLiteral("dialogSecondButton"));
    connect(m_first, &QPushButton::clicked, this, &TwobuttonDialog::firstTapped);
    connect(m_second, &QPushButton::clicked, this, &TwobuttonDialog::secondTapped);
}

QCoro::Task<std::optional<int>> showTwobuttonDialog(QPointer<QWidget> context, QString firstText, QString secondText, QString message,
                                                    TwobuttonDialogOptions options)
{
    if (!context)
        co_return std::nullopt; // the caller's widget is gone: nothing is asked
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    // Here the caller's widget still exists but sits in no navigator, which is logged, unlike a
    // widget that is gone.
    if (!navigator) {
        Logger::error("TwobuttonDialog", QStringLiteral("no navigator to show the dialog on"));
        co_return std::nullopt;
    }
    // The builder copies the texts and actions it needs, so the dialog's handlers do not refer
    // back to options or the parameters.
    auto shown = navigator->push(dialog_parts::dialogRoute(
        [icon = options.icon, message, firstText, secondText, first = options.onTapFirstAction,
         second = options.onTapSecondAction]() -> QWidget * {
            auto *dialog = new TwobuttonDialog(icon, message, firstText, secondText);
            // The literal 0 travels as an int in a QVariant, which the type test after the wait
            // relies on. The action may be empty; the dialog then just closes.
            QObject::connect(dialog, &TwobuttonDialog::firstTapped, dialog, [dialog, first] { dialog_parts::closeThenRun(dialog, 0, first); });
            QObject::connect(dialog, &TwobuttonDialog::secondTapped, dialog, [dialog, second] { dialog_parts::closeThenRun(dialog, 1, second); });
            return dialog;
        },
        options.barrierDismissible));
    const QVariant result = co_await shown;
    // An invalid QVariant would convert to 0, the first button's number, so without this test a
    // dismissal would read as consent.
    if (result.metaType() != QMetaType::fromType<int>())
        co_return std::nullopt;
    co_return result.toInt();
}

QCoro::Task<bool> askToConfirm(QPointer<QWidget> context, QString question)
{
    TwobuttonDialogOptions options;
    options.barrierDismissible = true;
    auto asking = showTwobuttonDialog(context, QStringLiteral("확인"), QStringLiteral("취소"), question, options);
    const std::optional<int> answer = co_await std::move(asking);
    // 0 gives true; 1 and an empty answer both give false.
    co_return answer == 0;
}
