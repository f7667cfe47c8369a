#include "tests/gallery/gallery_picture.h"

#include "app/widgets/controls/control_radio_player_marquee.h"
#include "tests/gallery/gallery_icon_checks.h"
#include "tests/gallery/gallery_layer_checks.h"
#include "tests/gallery/gallery_layout_checks.h"
#include "tests/gallery/gallery_settle.h"
#include "tests/gallery/gallery_variant.h"
#include "tests/support/reachability.h"

#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

namespace gallery {

namespace {

struct IntendedReachException
{
    const char *picture; // the picture's name without ".png", empty for every picture; "@360x640"
                         // after either for that size of the window alone (at either ratio)
    const char *finding; // the end of the finding's line as the check writes it, or its
                         // start after a '^' (a control covered by whatever lies over it)
};

// Findings that are the screen as it is meant to be.
const IntendedReachException kIntendedReachExceptions[] = {
    // The live icons' column ends 10 beyond the window's right edge (the main screen moves
    // the live panel's area to right -60, the column ends 50 in from it); most of each icon
    // and its centre are in view.
    {"", "liveVisibleRadioIcon: reaches past the window's edges"},
    {"", "livePollIcon: reaches past the window's edges"},
    {"", "liveNoticeIcon: reaches past the window's edges"},
    // The open slide chat lies over the on-air page until it is pulled down again.
    {"chat-slot_open", "onairChannelPage0: covered by qt_scrollarea_viewport"},
    {"chat-slide_open", "onairChannelPage1: covered by qt_scrollarea_viewport"},
    {"chat-slot_emoji", "onairChannelPage0: covered by QLabel in emojiPreview"},
    // With the picker open the chosen emoji's preview lies over the chat's lines, most of
    // them in the smaller window.
    {"chat-slot_emoji", "boardList: covered by QLabel in emojiPreview"},
    // At 360 x 640 the chat's panel lies over the lower half of the on-air page, whose height
    // leaves it no room below the programme's picture; the title and the live icons stay clear.
    {"@360x640", "onairChannelPage0: covered by PanelBoardPreview"},
    {"@360x640", "onairChannelPage1: covered by PanelBoardPreview"},
    {"@360x640", "onairChannelPage2: covered by PanelBoardPreview"},
    // The emoji picker lies over the bottom of the main screen, its player and bottom bar
    // included, until it closes (the chat above it lifts its input row clear of it).
    {"chat-slot_emoji", ": covered by emojiGrid1"},
    {"chat-slot_emoji", ": covered by emojiTab0"},
    {"chat-slot_emoji", ": covered by emojiTab1"},
    // So does it on the visible-radio page, with the chosen emoji's preview over the lines.
    {"chat-emoji_still", ": covered by emojiTab0"},
    {"chat-emoji_still", ": covered by emojiTab1"},
    {"chat-emoji_still", "boardList: covered by QLabel in emojiPreview"},
    {"chat-emoji_animated", ": covered by emojiTab0"},
    {"chat-emoji_animated", ": covered by emojiTab1"},
    {"chat-emoji_animated", "boardList: covered by QLabel in emojiPreview"},
    // The open podcast player lies over the podcast page and its channel tabs until it is
    // pulled down again.
    {"podcast_player-details", "^seeAll"},
    {"podcast_player-details", "^TilePodcastSquare: covered by "},
    {"podcast_player-details", "^onairTab"},
    {"podcast_player-replies", "^seeAll"},
    {"podcast_player-replies", "^TilePodcastSquare: covered by "},
    {"podcast_player-replies", "^onairTab"},
    // So does it over the episode list it was played from.
    {"podcasts-episodes-playing", "^podcastItem"},
    {"podcasts-episodes-playing", "^episodeList"},
    {"podcasts-episodes-playing_liked", "^podcastItem"},
    {"podcasts-episodes-playing_liked", "^episodeList"},
    {"podcasts-episodes-player_replies", "^podcastItem"},
    {"podcasts-episodes-player_replies", "^episodeList"},
    // The folded header stays pinned over the episode list: a row scrolled under it comes
    // back into reach as the list scrolls.
    {"podcasts-episodes-folded", "podcastItemPlay: covered by episodeListBack"},
    // So do the channel tabs over the podcast page scrolled to its last categories: in the
    // smaller window the heading of the one before lies under them.
    {"podcasts-page-categories@360x640", "seeAllCategory2: covered by onairTab3"},
    {"podcasts-page-category-error@360x640", "seeAllCategory2: covered by onairTab3"},
    // The update question lies over the whole page until it is answered.
    {"chrome-update_dialog", ": covered by updateOverlay"},
    {"chrome-update_dialog", ": covered by QLabel in dialogCard"},
    {"chrome-update_dialog", ": covered by toolkit::BoundedLabel in dialogCard"},
    {"chrome-update_dialog", ": covered by dialogCard"},
    {"chrome-update_dialog", ": covered by updateLaterButton"},
    {"chrome-update_dialog", ": covered by updateInstallButton"},
};

bool intended(const QString &picture, const QString &finding)
{
    return std::any_of(std::begin(kIntendedReachExceptions), std::end(kIntendedReachExceptions),
                       [&](const IntendedReachException &exception) {
                           const QString key = QString::fromUtf8(exception.picture);
                           const QString name = key.section(QLatin1Char('@'), 0, 0);
                           const QString size = key.contains(QLatin1Char('@')) ? QLatin1Char('@') + key.section(QLatin1Char('@'), 1) : QString();
                           const QString meant = QString::fromUtf8(exception.finding);
                           const bool matches = meant.startsWith(QLatin1Char('^')) ? finding.startsWith(meant.mid(1)) : finding.endsWith(meant);
                           const bool atSize = QLatin1String(currentVariant().suffix).startsWith(size);
                           return (name.isEmpty() || name == picture) && atSize && matches;
                       });
}

// What the run's pictures found, and the pictures saved, in order.
struct RunRecord
{
    QStringList unreachable;
    QStringList unsettled;
    QStringList layout;
    QStringList pictures;
};

RunRecord &run()
{
    static RunRecord record;
    return record;
}

std::function<void(QWidget *, const QString &)> &afterPicture()
{
    static std::function<void(QWidget *, const QString &)> after;
    return after;
}

} // namespace

void savePicture(QWidget *shown, const QString &path, Shows meant)
{
    const QString picture = QFileInfo(path).completeBaseName();
    if (meant == Shows::loaded || meant == Shows::error || meant == Shows::placeholder) {
        const QStringList waiting = waitUntilSettled(shown);
        if (!waiting.isEmpty())
            run().unsettled.append(picture + QStringLiteral(": still waiting for ") + waiting.join(QStringLiteral(", ")));
    }
    if (meant == Shows::loaded || meant == Shows::placeholder) {
        for (const QString &error : shownErrors(shown))
            run().unsettled.append(picture + QStringLiteral(": shows ") + error);
    }
    const QStringList boxes = shownPictureBoxes(shown);
    if (meant == Shows::loaded) {
        for (const QString &box : boxes)
            run().unsettled.append(picture + QStringLiteral(": shows ") + box);
    }
    if (meant == Shows::placeholder && boxes.isEmpty())
        run().unsettled.append(picture + QStringLiteral(": meant to show a picture's placeholder, shows none"));
    // A subtitle is taken as it starts, its beginning in view, never caught mid-scroll.
    for (RadioSubtitleMarquee *marquee : shown->findChildren<RadioSubtitleMarquee *>()) {
        const QString text = marquee->text();
        marquee->setText(QString());
        marquee->setText(text);
    }
    shown->grab().save(path);
    run().pictures.append(QFileInfo(path).fileName());
    for (const QString &finding : reachability::unreachableControls(shown)) {
        // A moment half way through a transition catches what moves in on its way in.
        if (meant == Shows::moment && finding.endsWith(QLatin1String(": reaches past the window's edges")))
            continue;
        if (!intended(picture, finding))
            run().unreachable.append(picture + QStringLiteral(": ") + finding);
    }
    // Whatever the listener sees is seen in the window, under its title bar, a bottom tab's
    // page over the bottom tabs, and a panel or sheet over the screen that opens it.
    for (const QString &fault : windowFaults(shown, picture))
        run().layout.append(picture + QStringLiteral(": ") + fault);
    // A moment half way through a transition cuts what moves on purpose.
    if (meant != Shows::moment) {
        for (const QString &fault : layoutFaults(shown))
            run().layout.append(picture + QStringLiteral(": ") + fault);
    }
    for (const QString &fault : coveringLayerFaults(shown))
        run().layout.append(picture + QStringLiteral(": ") + fault);
    for (const QString &fault : iconFaults(shown))
        run().layout.append(picture + QStringLiteral(": ") + fault);
    if (afterPicture())
        afterPicture()(shown, picture);
}

void setAfterPicture(std::function<void(QWidget *, const QString &)> after)
{
    afterPicture() = std::move(after);
}

QStringList layoutFindings()
{
    return run().layout;
}

QStringList unreachableFindings()
{
    return run().unreachable;
}

QStringList unsettledFindings()
{
    return run().unsettled;
}

QStringList savedPictures()
{
    return run().pictures;
}

} // namespace gallery
