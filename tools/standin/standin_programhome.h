#pragma once

#include <QJsonObject>

// What the stand-in does for the programme home beyond its data files: on request, channel
// 1's new-notice answer names a programme the stand-in does not know, so that following the
// notice shows a home that does not exist.
namespace standin_programhome {

// A programme number the data files never use.
constexpr int kUnknownProgramme = 9999;
constexpr int kNoticeChannel = 1;

// The new-notice answer for ch: unchanged, or pointing at kUnknownProgramme.
QJsonObject newNotice(QJsonObject notice, int ch, bool unknownProgramme);

} // namespace standin_programhome
