#pragma once

#include <QString>

namespace fakes {
class FakeHttpServer;
}

namespace gallery {

// Lets server answer path (as "/upload/img_cs_event/event_31.png") with the stand-in's picture
// of that name, drawn at build time: the screens built on a fake server then show the same
// artwork as against the stand-in instead of the box for a picture that never arrived.
void serveStandinPicture(fakes::FakeHttpServer &server, const QString &path);

} // namespace gallery
