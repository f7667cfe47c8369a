#pragma once

// Also included by: panel_from_dj_board.cpp

#include "app/controllers/panel_from_dj_board_controller.h"

#include <QWidget>

class FastScrollArea;
class FromDJSectionView;

// The see-all pages of the from-DJ board. They keep no list of their own: they follow the
// board's controller, so a refresh on a page renews the board too. They show under the
// programme home's header; going back is the home's business.

// Every notice; pulling the page down reloads the board's lists.
class PanelFromDJNoticeItem : public QWidget
{
    Q_OBJECT
public:
    explicit PanelFromDJNoticeItem(PanelFromDJBoardController &controller, QWidget *parent = nullptr);
    FastScrollArea *scrollArea() const { return m_scroll; }
    FromDJSectionView *section() const { return m_section; }

private:
    FastScrollArea *m_scroll;
    FromDJSectionView *m_section;
};

// Every photo in a grid of two columns (cells 1.3 times as wide as high) across the page's
// width; a tap opens the photo without shortcuts. Pulling the page down reloads the board's
// lists.
class PanelFromDJPhotoItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kCellRatio = 1.3;
    // The width of a cell in a grid this wide.
    static int cellWidthFor(int width);

    explicit PanelFromDJPhotoItem(PanelFromDJBoardController &controller, QWidget *parent = nullptr);
    FastScrollArea *scrollArea() const { return m_scroll; }
    FromDJSectionView *section() const { return m_section; }

private:
    FastScrollArea *m_scroll;
    FromDJSectionView *m_section;
};

// Every poll's result; "진행된 투표가 없습니다." without any.
class PanelFromDJPollItem : public QWidget
{
    Q_OBJECT
public:
    static const QString kNoPolls;

    explicit PanelFromDJPollItem(PanelFromDJBoardController &controller, QWidget *parent = nullptr);
    FromDJSectionView *section() const { return m_section; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    FromDJSectionView *m_section;
};

// Opens a notice's detail (its whole date, no replies, no shortcuts) or a photo's detail on
// the navigator nearest to context.
void openNoticeDetail(PanelFromDJBoardController &controller, QWidget *context, const ModelProgNotice &notice);
void openPhotoDetail(PanelFromDJBoardController &controller, QWidget *context, const QList<ModelProgPhoto> &photos, qsizetype at,
                     bool withShortcuts);
