// The gallery's index: a part whose checks failed is marked, with what they found, and a
// part that passed is not.
#include "tests/gallery/gallery_index.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString readIndex(const QString &outDir)
{
    QFile file(QDir(outDir).filePath(QStringLiteral("index.html")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Draws a part's folder as a run does: the pictures' record in a staging folder, put in place.
bool runPart(const QString &outDir, const gallery::IndexPart &part, const QStringList &order)
{
    const QString staging = QDir(outDir).filePath(QLatin1Char('.') + part.name + QStringLiteral(".new-1"));
    QDir().mkpath(staging);
    return gallery::writePartRecord(staging, part) && gallery::putInPlace(outDir, staging, part.name, order);
}

TEST(GalleryIndex, AFailedPartIsMarkedWithWhatItsChecksFoundUntilARunPasses)
{
    QTemporaryDir out;
    const QStringList order{QStringLiteral("start"), QStringLiteral("onair")};
    const gallery::IndexPart passed{QStringLiteral("start"), QStringLiteral("abc"), QStringLiteral("t1"), {{QStringLiteral("main-onair.png"), QStringLiteral("The on-air tab")}}, {}};
    // A finding with a tab and markup of its own stays one line and is shown as text.
    const gallery::IndexPart failed{QStringLiteral("onair"), QStringLiteral("abc"), QStringLiteral("t1"), {{QStringLiteral("onair-live.png"), QStringLiteral("Live")}}, {QStringLiteral("LAYOUT onair-live: <b>\tthe heart</b> leaves the view"), QStringLiteral("EMPTY onair-podcast.png")}};
    ASSERT_TRUE(runPart(out.path(), passed, order));
    ASSERT_TRUE(runPart(out.path(), failed, order));

    const std::optional<gallery::IndexPart> kept = gallery::readPartRecord(QDir(out.path()).filePath(QStringLiteral("onair")), QStringLiteral("onair"));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->failures, (QStringList{QStringLiteral("LAYOUT onair-live: <b> the heart</b> leaves the view"), QStringLiteral("EMPTY onair-podcast.png")}));
    EXPECT_EQ(kept->pictures.size(), 1);

    QString index = readIndex(out.path());
    EXPECT_TRUE(index.contains(QStringLiteral("1 failed their checks.")));
    EXPECT_TRUE(index.contains(QStringLiteral("<a class=\"failed\" href=\"#onair\">onair (failed)</a>")));
    EXPECT_TRUE(index.contains(QStringLiteral("<a href=\"#start\">start</a>")));
    EXPECT_TRUE(index.contains(QStringLiteral("<li>LAYOUT onair-live: &lt;b&gt; the heart&lt;/b&gt; leaves the view</li>")));
    EXPECT_TRUE(index.contains(QStringLiteral("<li>EMPTY onair-podcast.png</li>")));
    // Its pictures are shown all the same.
    EXPECT_TRUE(index.contains(QStringLiteral("onair/onair-live.png")));

    gallery::IndexPart again = failed;
    again.failures.clear();
    ASSERT_TRUE(runPart(out.path(), again, order));
    index = readIndex(out.path());
    EXPECT_FALSE(index.contains(QStringLiteral("failed their checks")));
    EXPECT_FALSE(index.contains(QStringLiteral("class=\"failures\"")));
    EXPECT_TRUE(index.contains(QStringLiteral("<a href=\"#onair\">onair</a>")));
}

// A fixture (a single part drawn on its own) is marked in the index and in the part's record;
// the window's pictures are not.
TEST(GalleryIndex, AFixtureIsMarkedAsOne)
{
    QTemporaryDir out;
    const gallery::IndexPart part{QStringLiteral("lists"), QStringLiteral("abc"), QStringLiteral("t1"), {{QStringLiteral("kit-empty.png"), QStringLiteral("The kit's empty text"), true}, {QStringLiteral("podcasts-page.png"), QStringLiteral("The podcast page"), false}}, {}};
    ASSERT_TRUE(runPart(out.path(), part, {QStringLiteral("lists")}));

    const std::optional<gallery::IndexPart> kept = gallery::readPartRecord(QDir(out.path()).filePath(QStringLiteral("lists")), QStringLiteral("lists"));
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(kept->pictures.size(), 2);
    EXPECT_TRUE(kept->pictures.at(0).fixture);
    EXPECT_FALSE(kept->pictures.at(1).fixture);

    const QString index = readIndex(out.path());
    EXPECT_TRUE(index.contains(QStringLiteral("the 1 marked as fixtures")));
    const qsizetype kit = index.indexOf(QStringLiteral("<div class=\"picture fixture\"><span class=\"name\">kit-empty</span>"));
    ASSERT_GE(kit, 0);
    const QString kitEntry = index.mid(kit, index.indexOf(QStringLiteral("</figure>"), kit) - kit);
    EXPECT_TRUE(kitEntry.contains(QStringLiteral("fixture: a single part on its own")));
    EXPECT_TRUE(kitEntry.contains(QStringLiteral("<a href=\"lists/kit-empty.png\">")));
    const qsizetype page = index.indexOf(QStringLiteral("<div class=\"picture\"><span class=\"name\">podcasts-page</span>"));
    ASSERT_GE(page, 0);
    EXPECT_FALSE(index.mid(page, index.indexOf(QStringLiteral("</figure>"), page) - page).contains(QStringLiteral("fixture")));
}

// A part's variants are one part of the index: each picture over its variants side by side
// (a ratio-2 one shown at the window's size), one not drawn in a variant said so, and the
// part marked failed, with the variant, when one of them failed.
TEST(GalleryIndex, APartsVariantsStandSideBySide)
{
    QTemporaryDir out;
    const QStringList order{QStringLiteral("chat"), QStringLiteral("chat@360x640"), QStringLiteral("chat@2x"), QStringLiteral("chat@360x640@2x")};
    const gallery::IndexPicture open{QStringLiteral("chat-slot_open.png"), QStringLiteral("The slide chat open")};
    const gallery::IndexPicture emoji{QStringLiteral("chat-slot_emoji.png"), QStringLiteral("The emoji picker")};
    ASSERT_TRUE(runPart(out.path(), {order[0], QStringLiteral("abc"), QStringLiteral("t1"), {open, emoji}, {}}, order));
    ASSERT_TRUE(runPart(out.path(), {order[1], QStringLiteral("abc"), QStringLiteral("t2"), {open}, {QStringLiteral("LAYOUT chat-slot_emoji: the line runs under the icon")}}, order));
    ASSERT_TRUE(runPart(out.path(), {order[2], QStringLiteral("abc"), QStringLiteral("t3"), {open, emoji}, {}}, order));

    const QString index = readIndex(out.path());
    EXPECT_TRUE(index.contains(QStringLiteral("5 pictures in 1 parts")));
    EXPECT_TRUE(index.contains(QStringLiteral("<a class=\"failed\" href=\"#chat\">chat (failed)</a>")));
    EXPECT_FALSE(index.contains(QStringLiteral("href=\"#chat%40")));
    EXPECT_TRUE(index.contains(QStringLiteral("<h4 class=\"failed\">360 × 640, 1×</h4>")));
    EXPECT_TRUE(index.contains(QStringLiteral("<p class=\"run\">432 × 768, 2×: commit abc, drawn t3</p>")));
    // Each picture once, its variants in the order given.
    EXPECT_EQ(index.count(QStringLiteral("<span class=\"name\">chat-slot_open</span>")), 1);
    const qsizetype entry = index.indexOf(QStringLiteral("<span class=\"name\">chat-slot_open</span>"));
    const qsizetype first = index.indexOf(QStringLiteral("<a href=\"chat/chat-slot_open.png\"><img src=\"chat/chat-slot_open.png\" alt"), entry);
    const qsizetype small = index.indexOf(QStringLiteral("<a href=\"chat%40360x640/chat-slot_open.png\"><img src=\"chat%40360x640/chat-slot_open.png\" alt"), entry);
    const qsizetype twice = index.indexOf(QStringLiteral("<img src=\"chat%402x/chat-slot_open.png\" srcset=\"chat%402x/chat-slot_open.png 2x\""), entry);
    EXPECT_GE(first, 0);
    EXPECT_GT(small, first);
    EXPECT_GT(twice, small);
    const qsizetype emojiEntry = index.indexOf(QStringLiteral("<span class=\"name\">chat-slot_emoji</span>"));
    ASSERT_GE(emojiEntry, 0);
    EXPECT_TRUE(index.mid(emojiEntry).contains(QStringLiteral("<figcaption>360 × 640, 1×: not drawn</figcaption>")));
}

} // namespace
