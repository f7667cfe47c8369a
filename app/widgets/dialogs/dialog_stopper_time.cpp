/*
 * Lets the user set the sleep timer's stop time on wheels and applies it when confirmed. The
 * dialog works on its own copy of the record, which follows the wheels through timeChanged. The
 * handler in showStopperTimeDialog closes the route first and then passes the edited copy to the
 * preferences, so a dismissal leaves them untouched.
 */
#include "app/widgets/dialogs/dialog_stopper_time.h"

#include "app/controllers/controller_route_preferences.h"
#include "app/utils/logger.h"
#include "app/widgets/controls/control_time_wheel_picker.h"
#include "app/widgets/controls/control_wheel_picker.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "platform/clock.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QDateTime>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

QTime StopperTimeDialog::initialTime(const ModelStopper &stopper, qint64 nowMsecsSinceEpoch)
{
    // Rebuilding the time from hour and minute drops the seconds, which the wheels do not offer:
    // 23:45:30 becomes 23:45.
    if (stopper.stopTime && stopper.stopTime->isValid())
        return QTime(stopper.stopTime->hour(), stopper.stopTime->minute());
    // The conversion yields local time, so the wheels start at the user's own hour.
    const QTime now = QDateTime::fromMSecsSinceEpoch(nowMsecsSinceEpoch).time();
    return QTime(now.hour(), now.minute());
}

StopperTimeDialog::StopperTimeDialog(const ModelStopper &stopper, qint64 nowMsecsSinceEpoch, QWidget *parent)
    : QWidget(parent)
    , m_edited(stopper)
    , m_picker(new ControlTimeWheelPicker(initialTime(stopper, nowMsecsSinceEpoch)))
    , m_apply(dialog_parts::textButton(QStringLiteral("적용")))
{
    // Taken from the picker at once, so that applying untouched wheels gives the time shown even
    // when the record had none.
    m_edited.stopTime = m_picker->time();
    m_apply->setObjectName(QStringLiteral("stopperApply"));
    m_picker->setFixedHeight(kPickerHeight);
    const auto layouts = dialog_parts::fillWithCard(this, QMargins(0, 0, 0, 0));
    layouts.body->addWidget(m_picker);
    layouts.card->addWidget(dialog_parts::divider());
    layouts.card->addWidget(m_apply);
    connect(m_picker, &ControlTimeWheelPicker::timeChanged, this, [this](QTime time) { m_edited.stopTime = time; });
    connect(m_apply, &QPushButton::clicked, this, &StopperTimeDialog::applyTapped);
}

QCoro::Task<void> showStopperTimeDialog(QPointer<QWidget> context, std::shared_ptr<RoutePreferencesController> preferences)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    // Without preferences it ends here too, as the builder reads the record from them.
    if (!navigator || !preferences) {
        Logger::error("StopperTimeDialog", QStringLiteral("no navigator to show the dialog on"));
        co_return;
    }
    toolkit::ModalRoute::Options options;
    options.barrierDismissible = true;
    // A navigator 360 wide gives 275, one 240 wide gives 240.
    options.contentWidth = [](int navigatorWidth) { return std::min(navigatorWidth, StopperTimeDialog::kWidth); };
    // Read once before the route is built, so the starting time is that of the request.
    const qint64 now = platform::clock().nowMsecsSinceEpoch();
    auto *route = new toolkit::ModalRoute(
        [preferences, now]() -> QWidget * {
            auto *dialog = new StopperTimeDialog(preferences->stopper(), now);
            QObject::connect(dialog, &StopperTimeDialog::applyTapped, dialog, [dialog, preferences] {
                // False means the route is already closing, so a second tap during the exit does
                // not apply the time twice.
                if (!dialog_parts::closeDialog(dialog))
                    return;
                toolkit::fireAndForget(preferences->applyStopper(dialog->edited()), QStringLiteral("StopperTimeDialog"));
            });
            return dialog;
        },
        options);
    auto shown = navigator->push(route);
    co_await shown;
}
