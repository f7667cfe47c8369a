#include "app/navigation/dialog_icon.h"
#include "app/routes/route_onair.h"
#include "app/routes/route_safe_mode_main_page.h"
#include "app/routes/route_splash.h"
#include "app/widgets/controls/control_floating_bottom_panel.h"
#include "app/widgets/controls/rozizi_image_view.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMovie>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The ":/" prefix makes Qt look in its resource system instead of the file system.
QString resource(const QString &asset)
{
    return QStringLiteral(":/") + asset;
}

// The name Qt looks for at device pixel ratio 2: "a/b.png" -> "a/b@2x.png", and for a
// nine-patch name "a/b.9.png" -> "a/b@2x.9.png".
QString at2x(const QString &path)
{
    // For "a/b.9.png" dot starts at 5; the two characters before it are ".9", so it steps back to
    // 3 and the suffix goes in after "a/b".
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (path.mid(dot - 2, 2) == QLatin1String(".9"))
        dot -= 2;
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

struct Picture
{
    QString path;
    QSize size; // logical pixels
};

// Every still picture the application's code and its screens name, at its logical size.
QList<Picture> stillPictures()
{
    const QString images = QStringLiteral("assets/images/");
    // Paths held in constants follow the code when they change; the ones written out, and the
    // sizes, must be kept in step by hand.
    QList<Picture> out{
        {images + QStringLiteral("ic_bottomNavigationBar/ic_event.png"), {25, 25}},
        {images + QStringLiteral("ic_bottomNavigationBar/ic_program.png"), {25, 25}},
        {images + QStringLiteral("ic_bottomNavigationBar/ic_my.png"), {25, 25}},
        {images + QStringLiteral("ic_bottomNavigationBar/ic_menu.png"), {25, 25}},
        {images + QStringLiteral("ic_appBar/ic_ci.png"), {32, 32}},
        {images + QStringLiteral("ic_appBar/ic_action_bar_back.png"), {12, 24}},
        {images + QStringLiteral("ic_setting/pin.png"), {20, 10}},
        {images + QStringLiteral("ic_dialog/ic_close.png"), {15, 15}},
        {images + QStringLiteral("ic_dialog/ic_radio_none.png"), {18, 18}},
        {images + QStringLiteral("ic_dialog/ic_radio_selected.png"), {18, 18}},
        {QString::fromLatin1(RoziziImageView::kNoImageAsset), {36, 30}},
        {images + QStringLiteral("guide.png"), {300, 86}},
        {images + QStringLiteral("guide_swipe.png"), {300, 86}},
        {images + QStringLiteral("guide_onair.png"), {300, 58}},
        {images + QStringLiteral("guide_move.png"), {216, 50}},
        {images + QStringLiteral("guide_close.png"), {144, 50}},
        {QString::fromLatin1(RouteOnair::kHomeMarkAsset), {25, 25}},
        {QString::fromLatin1(ControlFloatingBottomPanel::kBuiltInBannerPicture), {404, 46}},
    };
    // The icons are named by hand, so one added to DialogIcon is checked only once it is added
    // here.
    for (DialogIcon icon : {DialogIcon::redCheck, DialogIcon::greyCheck, DialogIcon::exclamation, DialogIcon::question,
                            DialogIcon::report, DialogIcon::hide, DialogIcon::public_, DialogIcon::private_, DialogIcon::alarmEnable})
        out.append({dialogIconUriString(icon), {30, 30}});
    for (int channel = 0; channel < 3; ++channel)
        out.append({RouteSafeModeMainPage::pagePicture(channel), {432, 768}});
    for (int n = 1; n <= 6; ++n)
        out.append({images + QStringLiteral("img_program/background/BG_%1.jpg").arg(n), {432, 768}});
    for (int n = 1; n <= 3; ++n)
        out.append({images + QStringLiteral("img_program/object/%1.png").arg(n), {432, 576}});
    return out;
}

// Walks the whole tree and adds each string stored under key, at any depth. For key "k", {"k":
// "a", "x": [{"k": "b"}]} gives a and b. A non-string under key is not added but is still
// searched, and the set drops duplicates.
void collectTexts(const QJsonValue &value, const QString &key, QSet<QString> &out)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == key && it.value().isString())
                out.insert(it.value().toString());
            collectTexts(it.value(), key, out);
        }
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectTexts(item, key, out);
    }
}

// A file that cannot be opened gives a null value and one that does not parse gives an empty
// object; the collectors find nothing in either, so a caller needs its own check that something
// was found.
QJsonValue readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Works as collectTexts does, for numbers. A number written as a string is passed over, and toInt
// gives 0 for a number with a fraction.
void collectInts(const QJsonValue &value, const QString &key, QSet<int> &out)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == key && it.value().isDouble())
                out.insert(it.value().toInt());
            collectInts(it.value(), key, out);
        }
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectInts(item, key, out);
    }
}

} // namespace

TEST(Artwork, EveryNamedPictureIsBundledAtItsSizeAndAtTwiceItForQt)
{
    for (const Picture &picture : stillPictures()) {
        const QImage one(resource(picture.path));
        ASSERT_FALSE(one.isNull()) << qPrintable(picture.path);
        EXPECT_EQ(one.size(), picture.size) << qPrintable(picture.path);

        // Qt reads the ratio from the "@2x" name, so the sharper picture has the same logical size.
        const QImage two(resource(at2x(picture.path)));
        ASSERT_FALSE(two.isNull()) << qPrintable(at2x(picture.path));
        // size() counts device pixels: a 25x25 picture needs a 50x50 "@2x" file, which at ratio
        // 2.0 is 25x25 again in logical pixels.
        EXPECT_EQ(two.size(), picture.size * 2) << qPrintable(picture.path);
        EXPECT_EQ(two.devicePixelRatio(), 2.0) << qPrintable(picture.path);
        EXPECT_EQ(two.deviceIndependentSize(), QSizeF(picture.size)) << qPrintable(picture.path);
    }
}

TEST(Artwork, EveryBackgroundAndObjectTheStandinsProgrammesUseExists)
{
    QSet<int> backgrounds;
    QSet<int> objects;
    // The folder is fixed at compile time; the JSON comes from the source tree, not from the
    // resources.
    QDirIterator files(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data/appData"), {QStringLiteral("*.json")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QJsonValue root = readJson(files.next());
        collectInts(root, QStringLiteral("BgMain"), backgrounds);
        collectInts(root, QStringLiteral("BgMainObj"), objects);
    }
    // Without an entry the loops below would pass without checking a picture.
    ASSERT_FALSE(backgrounds.isEmpty());
    for (int n : backgrounds)
        EXPECT_FALSE(QImage(QStringLiteral(":/assets/images/img_program/background/BG_%1.jpg").arg(n)).isNull()) << "BG_" << n;
    objects.remove(0); // no object
    for (int n : objects)
        EXPECT_FALSE(QImage(QStringLiteral(":/assets/images/img_program/object/%1.png").arg(n)).isNull()) << "object " << n;
}

// The programmes' host and title pictures are drawn at build time into the media folder the
// stand-in serves them from.
TEST(Artwork, EveryProgrammePictureTheStandinServesIsDrawn)
{
    QSet<QString> pictures;
    QDirIterator files(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/standin/data/appData"), {QStringLiteral("*.json")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QJsonValue root = readJson(files.next());
        collectTexts(root, QStringLiteral("Img_Person"), pictures);
        collectTexts(root, QStringLiteral("Img_Title"), pictures);
    }
    ASSERT_FALSE(pictures.isEmpty());
    const QString served = QStringLiteral("{{media}}/");
    for (const QString &picture : pictures) {
        // The prefix must be there, because its length is cut off for the lookup:
        // "{{media}}/a.png" is looked for as a.png in the media folder.
        ASSERT_TRUE(picture.startsWith(served)) << qPrintable(picture);
        EXPECT_FALSE(QImage(QStringLiteral(DOD_STANDIN_MEDIA_DIR "/") + picture.mid(served.size())).isNull()) << qPrintable(picture);
    }
}

TEST(Artwork, TheSplashLogoIsAnEndlessAnimation)
{
    QMovie movie(resource(QString::fromLatin1(RouteSplash::kLogoAsset)));
    ASSERT_TRUE(movie.isValid());
    EXPECT_GT(movie.frameCount(), 1);
    // -1 is QMovie's count for a movie that repeats forever.
    EXPECT_EQ(movie.loopCount(), -1);
    // A frame has to be decoded before currentImage has a size.
    ASSERT_TRUE(movie.jumpToFrame(0));
    EXPECT_EQ(movie.currentImage().size(), QSize(200, 190));
}
