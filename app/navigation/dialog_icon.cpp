/*
 * Maps each dialog icon to the asset path of its picture through one switch, with the exclamation
 * picture as the common fallback.
 */
#include "app/navigation/dialog_icon.h"

QString dialogIconUriString(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::redCheck: return QStringLiteral("assets/images/ic_dialog/ic_red_check.png");
    case DialogIcon::greyCheck: return QStringLiteral("assets/images/ic_dialog/ic_grey_check.png");
    case DialogIcon::question: return QStringLiteral("assets/images/ic_dialog/ic_question.png");
    case DialogIcon::report: return QStringLiteral("assets/images/ic_chat/ic_report.png");
    case DialogIcon::hide: return QStringLiteral("assets/images/ic_chat/ic_hide.png");
    case DialogIcon::public_: return QStringLiteral("assets/images/ic_chat/ic_public.png");
    case DialogIcon::private_: return QStringLiteral("assets/images/ic_chat/ic_private.png");
    case DialogIcon::alarmEnable: return QStringLiteral("assets/images/ic_dialog/ic_alarm_enable.png");
    // Both leave the switch for the return below it, as would a value outside the enum. Without a
    // default label, compilers can warn when a new icon has no case.
    case DialogIcon::none:
    case DialogIcon::exclamation:
        break;
    }
    return QStringLiteral("assets/images/ic_dialog/ic_exclamation.png");
}
