#pragma once

// Also included by: from_dj_pages.cpp, panel_from_dj_board.cpp

#include "app/models/model_poll.h"
#include "app/models/model_prog_notice.h"
#include "app/models/model_prog_photo.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class RoziziImageView;

// The date part of a board date-time: what stands before the first blank (all of it when
// there is none).
QString boardDatePart(const QString &dateTime);

// The notices of a programme as rows (title; writer and date beneath), each with a thin line
// above it. It does not scroll by itself. A press on a row opens it.
class TileFromDJNoticeItem : public QWidget
{
    Q_OBJECT
public:
    using Open = std::function<void(const ModelProgNotice &notice)>;

    TileFromDJNoticeItem(const QList<ModelProgNotice> &notices, Open open, QWidget *parent = nullptr);
    QList<QWidget *> rows() const { return m_rows; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<ModelProgNotice> m_notices;
    Open m_open;
    QList<QWidget *> m_rows;
};

// One photo: its thumbnail (16:9, corners rounded by 8, cropped to fill), the title on one
// line, the date and the reply count; 160 wide in the board's row, a grid cell's width on
// the photo page.
class TileFromDJPhotoItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 160;

    explicit TileFromDJPhotoItem(const ModelProgPhoto &photo, int width = kWidth, QWidget *parent = nullptr);
    const ModelProgPhoto &photo() const { return m_photo; }
    // Makes the tile this wide: the picture keeps its 16:9 box, the title is cut again.
    void setTileWidth(int width);
    QLabel *titleLabel() const { return m_title; }
    QLabel *dateLabel() const { return m_date; }

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ModelProgPhoto m_photo;
    RoziziImageView *m_thumb;
    QLabel *m_title;
    int m_tileWidth = 0;
    QLabel *m_date;
};

// The result of one poll of the board: a card with the question on a light grey band over
// the shares of its choices, and the caption "yyyy년 MM월 dd일 투표 결과" under it. It looks
// the same while the poll runs and after it ended, and offers no vote.
class TileFromDJPollResultItem : public QWidget
{
    Q_OBJECT
public:
    // width: the screen's width ÷ 3 × 2.2.
    TileFromDJPollResultItem(const ModelPoll &poll, int width, QWidget *parent = nullptr);
    static int widthFor(int screenWidth) { return int(screenWidth / 3.0 * 2.2); }
    // The screen's width for a card shown in context: the width of the navigator holding it
    // (432, the window's, while it is in none yet).
    static int screenWidthFor(const QWidget *context);
    // Gives every card under holder the width for the navigator holding holder now.
    static void fitCardsIn(QWidget *holder);
    QLabel *caption() const { return m_caption; }

private:
    QLabel *m_caption;
};
