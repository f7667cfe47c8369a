/*
 * Replaces only the PID, in its own copy of the notice; the other fields stay.
 */
#include "tools/standin/standin_programhome.h"

namespace standin_programhome {

QJsonObject newNotice(QJsonObject notice, int ch, bool unknownProgramme)
{
    if (unknownProgramme && ch == kNoticeChannel)
        notice.insert(QStringLiteral("PID"), kUnknownProgramme);
    return notice;
}

} // namespace standin_programhome
