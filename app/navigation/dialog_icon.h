#pragma once

#include <QString>

// The pictures the generic dialogs show. (public_ and private_: the plain words are C++
// keywords.)
enum class DialogIcon {
    none,
    redCheck,
    greyCheck,
    exclamation,
    question,
    report,
    hide,
    public_,
    private_,
    alarmEnable
};

// The asset path of the icon's picture; none (which shows no picture) answers the
// exclamation picture's path.
QString dialogIconUriString(DialogIcon icon);
