/*
 * Measures a chat row once in the TileChatLayout constructor and then paints from the stored
 * rectangles, so a row's height and its drawing come from the same numbers. The static helpers of
 * TileChat supply the time string, the masked ID and the wrapped lines. TileChat keeps just the
 * options and builds a new layout whenever it is asked for its height or painted, with the emoji's
 * side taken from the window's width. The layout stores the emoji's path but not its pixels;
 * whoever paints loads the picture and passes it in.
 */
#include "app/widgets/tiles/tile_chat.h"

#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/tiles/emoji_table.h"
#include "toolkit/bounded_text.h"
#include "toolkit/others_text.h"
#include "toolkit/plain_text_input.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

const QString TileChatLayout::kHiddenText = QStringLiteral("숨김 / 차단된 사용자입니다.");
const QString TileChatLayout::kPrivateIcon = QStringLiteral("assets/images/ic_chat/ic_private.png");

namespace {

constexpr auto kTag = "TileChat";
constexpr int kCompactAuthorGap = 2 + 5;
constexpr int kRuleGap = 6;
constexpr int kPrivateGap = 5;
constexpr int kContentGap = 5;

const QColor kMineColor = RoziziTheme::color(ThemeColor::accentSend);
const QColor kNameColor = RoziziTheme::color(ThemeColor::textSecondary);
const QColor kIdColor = RoziziTheme::color(ThemeColor::textFaint);
const QColor kRuleColor = RoziziTheme::color(ThemeColor::lineRule);
const QColor kTimeColor = RoziziTheme::color(ThemeColor::textHint);
const QColor kChatTextColor(Qt::black);
const QColor kSecretColor = RoziziTheme::color(ThemeColor::secret); // deep purple
const QColor kHiddenColor = RoziziTheme::color(ThemeColor::error);

QFont pixelFont(int size, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

bool showsText(const ChatInfo &line)
{
    return line.talkType == TalkType::talkOnly || line.talkType == TalkType::talkWithEmo;
}

bool showsEmoji(const ChatInfo &line)
{
    return line.talkType == TalkType::talkWithEmo || line.talkType == TalkType::emoOnly;
}

} // namespace

// Works from top to bottom: each part's rectangle fixes where the next begins. A compact row
// returns early, with its time, rule, secret mark and emoji members still empty.
TileChatLayout::TileChatLayout(const TileChatOptions &options, int width, int emojiHeight)
    : m_options(options)
    , m_nameFont(pixelFont(kNameSize, options.isMine ? QFont::DemiBold : QFont::Normal))
    , m_idFont(pixelFont(kSmallSize, options.isMine ? QFont::DemiBold : QFont::Normal))
    , m_smallFont(pixelFont(kSmallSize))
    , m_textFont(pixelFont(kTextSize, options.chatInfo.isBlocked ? QFont::Bold : QFont::Normal))
{
    const ChatInfo &line = options.chatInfo;
    m_name = line.dispName;
    m_maskedId = TileChat::encryptionUserId(line.userID);
    m_lineHeight = QFontMetrics(m_textFont).height();
    width = std::max(width, 1);

    // Another listener's text is laid out cleaned of what would show as boxes, and each
    // line it takes is shown isolated.
    QString text;
    bool othersText = false;
    if (line.isBlocked) {
        text = kHiddenText;
    } else if (showsText(line)) {
        text = toolkit::plain_text_input::cleaned(line.talkText, toolkit::plain_text_input::Lines::many);
        othersText = true;
    }
    // The marks go on after wrapping so that each line has a full set; put round the whole text
    // first, they would be split between its first and last lines.
    const auto shownLines = [othersText](QStringList lines) {
        if (othersText) {
            for (QString &shown : lines)
                shown = toolkit::others_text::isolated(shown);
        }
        return lines;
    };

    if (options.isCompact) {
        const int authorRight = layoutAuthor(0, 0, width);
        // A long author line can reach the right edge; x then stops at width, and the text is
        // wrapped at a minimum of 1 pixel, so wrapText() gets no zero or negative width.
        const int x = std::min(width, authorRight + kCompactAuthorGap);
        const int rowHeight = std::max(m_nameRect.height(), m_lineHeight);
        if (!text.isEmpty()) {
            m_textLines = shownLines(TileChat::wrapText(text, m_textFont, std::max(width - x, 1), std::max(options.maxLines, 1)));
            m_textRect = QRect(x, 0, width - x, m_lineHeight * int(m_textLines.size()));
        }
        // Without text m_textRect is a null rectangle, whose bottom() is -1, so the sum is 0 and
        // the author's row height wins.
        m_height = std::max(rowHeight, m_textRect.bottom() + 1);
        return;
    }

    m_time = TileChat::makeTimeString(line);
    int x = layoutAuthor(0, 0, width);
    const int rowHeight = std::max({m_nameRect.height(), QFontMetrics(m_smallFont).height(), kPrivateIconWidth});
    m_ruleRect = QRect(x + kRuleGap, (rowHeight - kSmallSize) / 2, 1, kSmallSize);
    // QRect::right() is left + width - 1, so the 1 added gives the first free pixel: a rule at x =
    // 106 has right() 106, and the time starts at 113.
    x = m_ruleRect.right() + 1 + kRuleGap;
    m_timeRect = QRect(x, 0, QFontMetrics(m_smallFont).horizontalAdvance(m_time), rowHeight);
    if (line.postType == ChatPostType::secret)
        m_privateRect = QRect(m_timeRect.right() + 1 + kPrivateGap, (rowHeight - kPrivateIconWidth) / 2, kPrivateIconWidth,
                              kPrivateIconWidth);
    int y = rowHeight + kContentGap;
    if (!text.isEmpty()) {
        m_textLines = shownLines(TileChat::wrapText(text, m_textFont, width, std::max(options.maxLines, 1)));
        m_textRect = QRect(0, y, width, m_lineHeight * int(m_textLines.size()));
        y = m_textRect.bottom() + 1;
    }
    if (!line.isBlocked && showsEmoji(line) && options.isShowEmoji) {
        // A code the table does not have keeps the picture's space, empty.
        m_emojiPath = emoji_table::displayPath(line.emoClass, line.emoCode);
        m_emojiRect = QRect(0, y, emojiHeight, emojiHeight);
        y = m_emojiRect.bottom() + 1;
    }
    m_height = y;
}

// The ID gets its full width first and the name takes what is left. With 200 available, an ID of
// 61 and a name needing 152, the name is cut to 139 and the ID runs from there to 200. When the ID
// alone is too wide, the name shrinks to 0 and the returned edge lies beyond available, which the
// compact branch caps.
int TileChatLayout::layoutAuthor(int x, int y, int available)
{
    const QFontMetricsF nameMetrics(m_nameFont);
    const QFontMetricsF idMetrics(m_idFont);
    const int height = int(std::ceil(std::max(nameMetrics.height(), idMetrics.height())));
    // A pixel of slack: the painter's text may round up where the metrics did not.
    const int idWidth = int(std::ceil(idMetrics.horizontalAdvance(m_maskedId))) + 1;
    const int nameWidth = std::min(int(std::ceil(nameMetrics.horizontalAdvance(toolkit::others_text::isolated(m_name)))) + 1,
                                   std::max(available - idWidth, 0));
    m_nameRect = QRect(x, y, nameWidth, height);
    m_idRect = QRect(x + nameWidth, y, idWidth, height);
    return m_idRect.right() + 1;
}

void TileChatLayout::paintAuthor(QPainter &painter, QPoint origin) const
{
    painter.setFont(m_nameFont);
    painter.setPen(m_options.isMine ? kMineColor : kNameColor);
    const QString name = toolkit::others_text::elided(m_name, QFontMetrics(m_nameFont), Qt::ElideRight, m_nameRect.width());
    painter.drawText(m_nameRect.translated(origin), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, name);
    painter.setFont(m_idFont);
    painter.setPen(m_options.isMine ? kMineColor : kIdColor);
    painter.drawText(m_idRect.translated(origin), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, m_maskedId);
}

// Steps through the lines just as paint() does, one m_lineHeight each from the top of m_textRect,
// so a change to the line placement must be made in both.
QList<QRect> TileChatLayout::textRects() const
{
    QList<QRect> rects;
    const auto add = [&rects](QRect rect) {
        if (!rect.isEmpty())
            rects.append(rect);
    };
    // The author's rectangles are as wide as their texts already; the drawn name is elided
    // into its rectangle.
    add(m_nameRect);
    add(m_idRect);
    if (!m_time.isEmpty())
        add(m_timeRect);
    const QFontMetricsF metrics(m_textFont);
    QRect row(m_textRect.topLeft(), QSize(0, m_lineHeight));
    for (const QString &line : m_textLines) {
        // A pixel of slack, as for the author: the painter may round up where the metrics did not.
        row.setWidth(std::min(int(std::ceil(metrics.horizontalAdvance(line))) + 1, m_textRect.width()));
        add(row);
        row.translate(0, m_lineHeight);
    }
    return rects;
}

// The stored rectangles are relative to the row, so each is moved by origin. save() and restore()
// keep the font, pen and render hint set here from leaking into the next row drawn with the same
// painter.
void TileChatLayout::paint(QPainter &painter, QPoint origin, const QPixmap &emoji) const
{
    painter.save();
    paintAuthor(painter, origin);
    if (!m_options.isCompact) {
        painter.fillRect(m_ruleRect.translated(origin), kRuleColor);
        painter.setFont(m_smallFont);
        painter.setPen(kTimeColor);
        painter.drawText(m_timeRect.translated(origin), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_time);
        if (!m_privateRect.isEmpty()) {
            const QImage icon = assetImage(kPrivateIcon, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
            if (!icon.isNull())
                painter.drawImage(m_privateRect.translated(origin), icon);
        }
    }
    if (!m_textLines.isEmpty()) {
        const ChatInfo &line = m_options.chatInfo;
        painter.setFont(m_textFont);
        // Blocked is tested first, so a blocked author's secret line is drawn in the hidden
        // colour.
        painter.setPen(line.isBlocked ? kHiddenColor : line.postType == ChatPostType::secret ? kSecretColor
                                                                                             : kChatTextColor);
        QRect row(m_textRect.topLeft() + origin, QSize(m_textRect.width(), m_lineHeight));
        for (const QString &text : m_textLines) {
            painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            row.translate(0, m_lineHeight);
        }
    }
    if (!emoji.isNull() && !m_emojiRect.isEmpty()) {
        // The picture is fitted with its ratio kept and sits at the top left: 200 by 100 in an 80
        // by 80 space becomes 80 by 40, the rest left empty.
        const QSize size = emoji.deviceIndependentSize().toSize().scaled(m_emojiRect.size(), Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(m_emojiRect.topLeft() + origin, size), emoji);
    }
    painter.restore();
}

TileChat::TileChat(TileChatOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    // The height depends on the wrapped lines, so the policy asks layouts to call
    // heightForWidth(), and Fixed keeps them from stretching the row past it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // What the row reads as to assistive tools (and to the end-to-end driver).
    setAccessibleName(shownText(m_options.chatInfo));
}

QString TileChat::shownText(const ChatInfo &line)
{
    if (line.isBlocked)
        return TileChatLayout::kHiddenText;
    return line.talkType == TalkType::emoOnly ? QString() : toolkit::plain_text_input::cleaned(line.talkText, toolkit::plain_text_input::Lines::many);
}

QString TileChat::makeTimeString(const ChatInfo &line)
{
    // toInt() alone would accept spaces round the digits, hence the pattern. A number too large
    // for int passes the pattern but leaves ok false, so it ends in the same error.
    static const QRegularExpression wholeNumber(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    const QStringList parts = line.regTime.split(QLatin1Char(':'));
    QString error;
    if (parts.size() < 2)
        error = QStringLiteral("no \":\" in \"%1\"").arg(line.regTime);
    bool ok = false;
    const int hour = error.isEmpty() && wholeNumber.match(parts.constFirst()).hasMatch() ? parts.constFirst().toInt(&ok) : 0;
    if (error.isEmpty() && !ok)
        error = QStringLiteral("the hour \"%1\" is not a whole number").arg(parts.constFirst());
    if (!error.isEmpty()) {
        Logger::error(kTag, QStringLiteral("makeTimeString func error : ") + error);
        return QStringLiteral("시간정보오류");
    }
    // Hour 0 becomes 오전 12 and hour 12 becomes 오후 12, as both give a dial of 0. The minutes are
    // passed on as text and any seconds are dropped.
    const bool afternoon = hour >= 12;
    int dial = afternoon ? hour - 12 : hour;
    if (dial == 0)
        dial = 12;
    return (afternoon ? QStringLiteral("오후 ") : QStringLiteral("오전 ")) + QString::number(dial) + QLatin1Char(':') + parts.at(1);
}

// From four characters on, three are kept; below that, all but the last, so "abc" gives "(ab***)"
// and "a" gives "(***)". The number of stars does not depend on the ID's length.
QString TileChat::encryptionUserId(const QString &userID)
{
    if (userID.isEmpty())
        return QStringLiteral("(old***)");
    const qsizetype kept = userID.size() >= 4 ? 3 : userID.size() - 1;
    return QLatin1Char('(') + userID.left(kept) + QStringLiteral("***)");
}

QStringList TileChat::wrapText(const QString &text, const QFont &font, int width, int maxLines)
{
    return toolkit::bounded_text::lines(text, QFontMetricsF(font), width, maxLines);
}

// A window 400 pixels wide gives an 80-pixel picture. The side follows the window and not the row,
// so the row's height can change with the window even if its own width does not.
int TileChat::emojiHeight() const
{
    return window() ? window()->width() / 5 : 0;
}

// Must lay out with the same options and emoji height as paintEvent(), or the drawing would not
// fit the height given here.
int TileChat::heightForWidth(int width) const
{
    return TileChatLayout(m_options, width, emojiHeight()).height();
}

QSize TileChat::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : 300;
    return QSize(width, heightForWidth(width));
}

// The layout and the picture are made anew at each paint, so nothing cached has to be dropped on a
// resize. An empty path leaves emoji null, which paint() skips.
void TileChat::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const TileChatLayout layout(m_options, width(), emojiHeight());
    QPixmap emoji;
    if (!layout.emojiPath().isEmpty())
        emoji = QPixmap::fromImage(assetImage(layout.emojiPath(), devicePixelRatioF()));
    layout.paint(painter, QPoint(0, 0), emoji);
}
