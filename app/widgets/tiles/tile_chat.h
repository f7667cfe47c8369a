#pragma once

#include "app/managers/chat_info.h"
#include "app/utils/rozizi_theme.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QPainter;

// How one chat row is drawn: on the chat board (full layout with the emoji picture) or in
// the chat preview (compact, one text line, no picture).
struct TileChatOptions
{
    ChatInfo chatInfo;
    bool isShowEmoji = true;
    bool isCompact = false;
    bool isMine = false; // the listener's own line: the author is drawn in blue
    int maxLines = 99;
};

// One chat row laid out for a width: the author line (nickname and masked member ID), the
// time and the secret mark, the text (or the hidden-user text) and the emoji picture, as
// high as emojiHeight. The board's delegate and the row widget both paint through it.
class TileChatLayout
{
public:
    static constexpr int kNameSize = RoziziTheme::textStyle(ThemeText::body).pixelSize;
    static constexpr int kSmallSize = RoziziTheme::textStyle(ThemeText::caption).pixelSize;
    static constexpr int kTextSize = RoziziTheme::textStyle(ThemeText::body).pixelSize;
    static constexpr int kPrivateIconWidth = 14;
    static const QString kHiddenText;
    static const QString kPrivateIcon;

    TileChatLayout(const TileChatOptions &options, int width, int emojiHeight);

    int height() const { return m_height; }
    const TileChatOptions &options() const { return m_options; }
    // The emoji picture the row shows ("assets/images/…"); empty when it shows none or only
    // the empty space of a code the table does not have.
    const QString &emojiPath() const { return m_emojiPath; }
    // Where the picture (or its empty space) goes; empty when the row has neither.
    QRect emojiRect() const { return m_emojiRect; }
    // The text's lines as drawn (another listener's each isolated).
    const QStringList &textLines() const { return m_textLines; }
    // Where the row paints text, in its own coordinates: the nickname, the member ID, the
    // time and each line of the text, each as wide as its letters (a short line ends where
    // its last letter does). What floats over the rows keeps clear of these.
    QList<QRect> textRects() const;

    // Paints the row with its top left at origin; emoji is the picture's current frame.
    void paint(QPainter &painter, QPoint origin, const QPixmap &emoji = {}) const;

private:
    int layoutAuthor(int x, int y, int available);
    void paintAuthor(QPainter &painter, QPoint origin) const;

    TileChatOptions m_options;
    QFont m_nameFont;
    QFont m_idFont;
    QFont m_smallFont;
    QFont m_textFont;
    QString m_name;
    QString m_maskedId;
    QString m_time;
    QRect m_nameRect;
    QRect m_idRect;
    QRect m_ruleRect;
    QRect m_timeRect;
    QRect m_privateRect;
    QRect m_textRect;
    QStringList m_textLines;
    int m_lineHeight = 0;
    QString m_emojiPath;
    QRect m_emojiRect;
    int m_height = 0;
};

// One chat row as a widget (the chat preview's rows).
class TileChat : public QWidget
{
    Q_OBJECT
public:
    explicit TileChat(TileChatOptions options, QWidget *parent = nullptr);

    const TileChatOptions &options() const { return m_options; }

    // "오후 1:05" for a regTime of "13:05:22"; "시간정보오류" (and an error log line) when
    // it has no ":" or its hour is not a whole number.
    static QString makeTimeString(const ChatInfo &line);
    // The member ID as the chat shows it: the first characters kept and "***" for the rest
    // ("(abc***)", "(a***)" for "ab", "(old***)" for an empty ID).
    static QString encryptionUserId(const QString &userID);
    // Up to maxLines lines of text wrapped at width, the last one cut with an ellipsis when
    // the text goes on.
    static QStringList wrapText(const QString &text, const QFont &font, int width, int maxLines);
    // The text a row reads as (to assistive tools and the list's display role): the hidden
    // mark for a hidden author, else its text cleaned as it is drawn, without the isolate
    // marks the drawing adds (empty for an emoji alone).
    static QString shownText(const ChatInfo &line);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int emojiHeight() const;

    TileChatOptions m_options;
};
