/*
 * Builds the tiles for the notices, photos and poll results of the board and turns left clicks on
 * notices and photos into actions. The labels, picture and icon inside those tiles let mouse
 * events through, so a release reaches the row or tile itself: a notice row hands its notice to
 * the callback given at construction, a photo tile emits tapped(). Photo tiles and poll cards have
 * fixed widths. A photo tile is told its width by the caller, while fitCardsIn() works out the
 * width from the navigator and applies it to poll cards that already exist.
 */
#include "app/controllers/panel_from_dj_board_controller.h"
#include "app/models/model_utils.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/boards/from_dj_tiles_p.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/tiles/tile_live_poll_result_view.h"
#include "toolkit/bounded_label.h"
#include "toolkit/navigator.h"
#include "toolkit/others_text.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A text of the board kept inside its tile: at most maxLines lines (0: all), the last cut
// with "…".
QLabel *plain(const QString &text, const QString &style, const QString &name = {}, int maxLines = 0)
{
    auto *label = new toolkit::BoundedLabel(text, maxLines);
    // Callers pass bare declarations; the selector around them makes the style count for labels
    // only.
    label->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

} // namespace

QString boardDatePart(const QString &dateTime)
{
    // "2024-05-01 12:30" gives "2024-05-01"; an empty text stays empty, and a text that starts
    // with a blank gives an empty one.
    return dateTime.section(QLatin1Char(' '), 0, 0);
}

TileFromDJNoticeItem::TileFromDJNoticeItem(const QList<ModelProgNotice> &notices, Open open, QWidget *parent)
    : QWidget(parent)
    , m_notices(notices)
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("fromDjNotices"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // One row is appended per notice, in the order of m_notices, so an index in m_rows is also the
    // index of its notice; eventFilter() relies on this. An empty list leaves the widget without
    // rows or lines.
    for (const ModelProgNotice &notice : m_notices) {
        auto *line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(RoziziTheme::sheet(u"QFrame { background: @lineLight; }"));
        layout->addWidget(line);
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("fromDjNoticeRow"));
        row->setCursor(Qt::PointingHandCursor);
        row->installEventFilter(this);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(16, 10, 16, 10);
        rowLayout->setSpacing(4);
        rowLayout->addWidget(plain(toolkit::others_text::isolated(notice.title), RoziziTheme::sheet(u"color: @textStrong; @body;"),
                                   QStringLiteral("fromDjNoticeTitle")));
        rowLayout->addWidget(plain(toolkit::others_text::isolated(notice.writer) + QStringLiteral("  ") + boardDatePart(notice.regDate),
                                   RoziziTheme::sheet(u"color: @textHint; @caption;"), QStringLiteral("fromDjNoticeByline")));
        layout->addWidget(row);
        m_rows.append(row);
    }
}

bool TileFromDJNoticeItem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The cast pointer is only compared here: an object that is not a row gives -1 and goes on
        // to the base class.
        const qsizetype at = m_rows.indexOf(static_cast<QWidget *>(watched));
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Qt sends the release to the widget that took the press even when the pointer has left
        // it, so the rectangle test lets a user cancel by dragging off the row. An empty callback
        // opens nothing.
        if (at >= 0 && mouse->button() == Qt::LeftButton && m_rows.at(at)->rect().contains(mouse->position().toPoint()) && m_open)
            m_open(m_notices.at(at));
    }
    return QWidget::eventFilter(watched, event);
}

TileFromDJPhotoItem::TileFromDJPhotoItem(const ModelProgPhoto &photo, int width, QWidget *parent)
    : QWidget(parent)
    , m_photo(photo)
{
    setObjectName(QStringLiteral("fromDjPhoto"));
    setCursor(Qt::PointingHandCursor);
    RoziziImageView::Options picture;
    picture.path = ModelUtils::roziziImagePhotoUrlParser(photo.thumb);
    picture.fit = BoxFit::cover;
    picture.cornerRadius = 8;
    m_thumb = new RoziziImageView(picture);
    m_thumb->setObjectName(QStringLiteral("fromDjPhotoThumb"));
    m_thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title = plain(QString(), RoziziTheme::sheet(u"color: @textStrong; @small;"), QStringLiteral("fromDjPhotoTitle"), 1);
    toolkit::others_text::show(m_title, photo.title);
    // Sizes m_thumb, so it must come after the thumbnail is made.
    setTileWidth(width);
    m_date = plain(boardDatePart(photo.modDate), RoziziTheme::sheet(u"color: @textHint; @mini;"), QStringLiteral("fromDjPhotoDate"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_thumb);
    layout->addWidget(m_title);
    auto *line = new QHBoxLayout;
    line->setSpacing(3);
    line->addWidget(m_date, 1);
    auto *icon = new AssetIcon(QStringLiteral("assets/images/ic_programhome/ic_reply.png"), QSize(15, 15), RoziziTheme::color(ThemeColor::textHint));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(icon);
    line->addWidget(plain(QString::number(photo.cntReply), RoziziTheme::sheet(u"color: @textHint; @mini;"), QStringLiteral("fromDjPhotoReplies")));
    layout->addLayout(line);
    layout->addStretch(1);
}

void TileFromDJPhotoItem::setTileWidth(int width)
{
    // m_tileWidth starts at 0 and the width is at least 1 here, so the constructor's call is never
    // taken for a repeat and the picture gets its first size.
    width = std::max(1, width);
    if (width == m_tileWidth)
        return;
    m_tileWidth = width;
    setFixedWidth(width);
    // 160 gives a height of 90, and 100 gives 56.25, cut to 56. A width of 1 would give 0, which
    // the lower bound lifts to 1.
    const int height = std::max(1, int(width / 1.7777777777777777));
    m_thumb->setFixedSize(width, height);
}

void TileFromDJPhotoItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

int TileFromDJPollResultItem::screenWidthFor(const QWidget *context)
{
    const toolkit::Navigator *navigator = toolkit::Navigator::of(context);
    // A navigator whose width is still 0 counts as none, so a card never gets a width of 0 from
    // here.
    return navigator && navigator->width() > 0 ? navigator->width() : 432;
}

void TileFromDJPollResultItem::fitCardsIn(QWidget *holder)
{
    // With the fallback of 432 this is 432 / 3 * 2.2 = 316.8, cut to 316. The width comes from the
    // navigator and not from holder, so the cards cannot influence their own width by stretching
    // holder.
    const int width = widthFor(screenWidthFor(holder));
    // The search goes through all levels below holder, so cards deep inside a strip are found too.
    // Cards that already have the width are left alone.
    for (TileFromDJPollResultItem *card : holder->findChildren<TileFromDJPollResultItem *>()) {
        if (card->width() != width)
            card->setFixedWidth(width);
    }
}

TileFromDJPollResultItem::TileFromDJPollResultItem(const ModelPoll &poll, int width, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fromDjPoll"));
    setFixedWidth(width);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("fromDjPollCard"));
    // The selector names the card, so the border and the background are not passed on to the
    // widgets inside it.
    card->setStyleSheet(RoziziTheme::sheet(u"#fromDjPollCard { background: white; border: 1px solid @line; border-radius: 20px; }"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 12);
    cardLayout->setSpacing(8);
    // The band fills the card up to its upper edge, so it repeats the card's radius of 20 there;
    // square corners would paint over the rounded ones.
    QLabel *question = plain(poll.eventTitle, RoziziTheme::sheet(u"background: @surfaceMuted; color: @textStrong; @body; "
                                                                 "border-top-left-radius: 20px; border-top-right-radius: 20px; padding: 12px;"),
                             QStringLiteral("fromDjPollQuestion"), 3);
    question->setAlignment(Qt::AlignCenter);
    cardLayout->addWidget(question);
    auto *result = new TileLivePollResultView(poll, poll, std::nullopt, std::nullopt);
    auto *resultBox = new QHBoxLayout;
    resultBox->setContentsMargins(12, 0, 12, 0);
    resultBox->addWidget(result);
    cardLayout->addLayout(resultBox);
    layout->addWidget(card);
    // Never scaled with the system's text size: a pixel size.
    m_caption = plain(PanelFromDJBoardController::pollCaption(poll.eventDate), RoziziTheme::sheet(u"color: @textSecondary; @caption;"),
                      QStringLiteral("fromDjPollCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_caption);
}
