// The stand-in's pictures: every picture address its data names answers a picture of the
// shape a real service sends, and a picture it does not have answers 404.
#include "tools/standin/standin_servers.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Built from the source directory given at compile time, so the data is found whatever the working
// directory is.
const QString kPictureData = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data");

struct NamedPicture
{
    QString server;
    QString path;
    QString source; // the data file that names it, for the failure message
};

// The folder a bare picture name of a data file is completed with, as the application does:
// programme pictures under the app-data server's programme folder, board photos and event
// pictures under theirs, podcast pictures under the podcast image host's "/img/".
std::pair<QString, QString> pictureFolderOf(const QString &dataFile)
{
    const struct
    {
        const char *file;
        const char *server;
        const char *folder;
    } folders[] = {
        {"InfoCache_Program.asp", "appData", "/upload/img_new/"},
        {"GetInfo_Attend_Prog_All.asp", "appData", "/upload/img_new/"},
        {"GetInfo_Subscribe_Prog.asp", "appData", "/upload/img_new/"},
        {"GetInfo_FromDJ_Photo_List.asp", "appData", "/upload/img_photo/"},
        {"GetInfo_VAVEvent.asp", "appData", "/upload/img_cs_event/"},
    };
    // The name is looked for anywhere in the full path, and the first row that fits wins. A file
    // that fits no row is taken to hold podcast pictures.
    for (const auto &f : folders) {
        if (dataFile.contains(QLatin1String(f.file)))
            return {QLatin1String(f.server), QLatin1String(f.folder)};
    }
    return {QStringLiteral("media"), QStringLiteral("/img/")};
}

QList<NamedPicture> picturesNamedInData()
{
    // Captures the server and the path of an address written with a placeholder:
    // "{{media}}/ad/banner_1.png" gives "media" and "/ad/banner_1.png". A closing bracket, a quote
    // or a blank ends the path, so addresses embedded in longer text are found too.
    static const QRegularExpression served(QStringLiteral(R"re(\{\{(\w+)\}\}(/[^)"\s]+\.(?:png|jpg)))re"));
    // Anchored at both ends and without a slash, so it takes only a string that is nothing but a
    // file name; an address already matched by the pattern above is not added a second time.
    static const QRegularExpression bare(QStringLiteral(R"re(^[\w.-]+\.(?:png|jpg)$)re"));
    QList<NamedPicture> out;
    QDirIterator files(kPictureData, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        const QJsonValue root = QJsonDocument::fromJson(in.readAll()).object();
        // A std::function rather than auto, because the lambda has to call itself to go down
        // through nested objects and arrays.
        std::function<void(const QJsonValue &)> visit = [&](const QJsonValue &value) {
            if (value.isObject()) {
                for (const QJsonValue &v : value.toObject())
                    visit(v);
            } else if (value.isArray()) {
                for (const QJsonValue &v : value.toArray())
                    visit(v);
            } else if (value.isString()) {
                const QString text = value.toString();
                // One string may name several pictures, so every match is taken, not just the
                // first.
                for (auto it = served.globalMatch(text); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    out.append({m.captured(1), m.captured(2), file});
                }
                if (bare.match(text).hasMatch()) {
                    const auto [server, folder] = pictureFolderOf(file);
                    out.append({server, folder + text, file});
                }
            }
        };
        visit(root);
    }
    return out;
}

// The shapes a real service sends: square thumbnails and podcast covers, wide event
// banners (3:1), tall (3:4) or wide (16:9) photos.
QList<double> expectedAspects(const QString &path)
{
    // Order matters, as the first pattern that matches decides. The suffix row stands before the
    // folder rows, so "/upload/img_photo/a_thumb.jpg" is expected square and not 3:4 or 16:9.
    const struct
    {
        const char *pattern;
        QList<double> aspects; // width / height
    } shapes[] = {
        {"(_t|_thumb)\\.(png|jpg)$", {1.0}},
        {"^/img/", {1.0}},
        {"^/upload/img_photo/", {3.0 / 4.0, 16.0 / 9.0}},
        {"^/upload/img_cs_event/", {3.0}},
        {"^/pictures/ch\\d_person", {3.0 / 4.0}},
    };
    for (const auto &s : shapes) {
        if (QRegularExpression(QLatin1String(s.pattern)).match(path).hasMatch())
            return s.aspects;
    }
    // An empty list tells the caller that no shape is set for this path, as for those under
    // "/ad/"; such a picture still has to answer 200 and decode.
    return {};
}

TEST(StandinPictures, EveryPictureTheDataNamesAnswersAPictureOfItsShape)
{
    StandinServers standin(kPictureData, QStringLiteral(DOD_STANDIN_MEDIA_DIR));
    ASSERT_TRUE(standin.start({}, nullptr));
    const auto get = [&standin](const QString &server, const QString &path) {
        fakes::RecordedRequest request;
        request.method = QStringLiteral("GET");
        request.path = path;
        return standin.answer(server, request);
    };

    // With nothing found the loop below would pass without checking a thing; the folder check
    // after it fails in that case.
    const QList<NamedPicture> named = picturesNamedInData();
    QSet<QString> kinds;
    for (const NamedPicture &picture : named) {
        SCOPED_TRACE((picture.server + QLatin1Char(' ') + picture.path + QStringLiteral(" named in ") + picture.source).toStdString());
        ASSERT_TRUE(StandinServers::serverNames().contains(picture.server));
        const fakes::FakeReply reply = get(picture.server, picture.path);
        ASSERT_EQ(reply.status, 200);
        const QImage image = QImage::fromData(reply.body);
        ASSERT_FALSE(image.isNull());
        const QList<double> aspects = expectedAspects(picture.path);
        if (!aspects.isEmpty()) {
            const double aspect = double(image.width()) / image.height();
            // Pixel sizes are whole numbers, so a small deviation is allowed: for a 3:1 banner 300
            // x 100 passes, while 300 x 101 gives about 2.97 and fails. Where two shapes are
            // listed, either will do.
            EXPECT_TRUE(std::any_of(aspects.cbegin(), aspects.cend(), [aspect](double a) { return std::abs(a - aspect) < 0.02; }))
                << image.width() << " x " << image.height();
        }
        // Keeps the folder without its leading slash and file name: "/upload/img_new/a.png"
        // becomes "upload/img_new", the form used in the list below.
        kinds.insert(picture.path.section(QLatin1Char('/'), 1, -2));
    }
    // Every folder of pictures is named somewhere, so none goes untested.
    for (const char *folder : {"pictures", "img", "ad", "upload/img_new", "upload/img_photo", "upload/img_cs_event"})
        EXPECT_TRUE(kinds.contains(QLatin1String(folder))) << folder;
}

TEST(StandinPictures, APictureItDoesNotHaveAnswers404)
{
    StandinServers standin(kPictureData, QStringLiteral(DOD_STANDIN_MEDIA_DIR));
    ASSERT_TRUE(standin.start({}, nullptr));
    // One absent name for each picture folder, and last a path that climbs out of the photo
    // folder: with its ".." steps resolved it would be "/live/ch0_0.ts", and it must answer 404
    // like the others.
    const std::pair<const char *, const char *> missing[] = {
        {"media", "/pictures/p9999_title.png"},
        {"media", "/img/pc_99999.jpg"},
        {"media", "/ad/banner_9.png"},
        {"appData", "/upload/img_new/ch9_thumb.png"},
        {"appData", "/upload/img_photo/photo_999.jpg"},
        {"appData", "/upload/img_cs_event/event_99.png"},
        {"appData", "/upload/img_photo/../../live/ch0_0.ts"},
    };
    for (const auto &[server, path] : missing) {
        SCOPED_TRACE(path);
        fakes::RecordedRequest request;
        request.method = QStringLiteral("GET");
        request.path = QLatin1String(path);
        EXPECT_EQ(standin.answer(QLatin1String(server), request).status, 404);
    }
}

} // namespace
