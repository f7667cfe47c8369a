#include "tests/gallery/gallery_standin_pictures.h"

#include "testkit/fake_http_server.h"

#include <QFile>

namespace gallery {

void serveStandinPicture(fakes::FakeHttpServer &server, const QString &path)
{
    QFile file(QStringLiteral(DOD_STANDIN_MEDIA_DIR) + path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("the stand-in has no picture %s", qPrintable(path));
        return; // the screen then shows its grey box, and the run names the picture
    }
    server.route(path, fakes::FakeReply::bytes(file.readAll(), "image/png"));
}

} // namespace gallery
