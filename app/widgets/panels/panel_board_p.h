#pragma once

#include "app/navigation/route_state_base.h"
#include "app/widgets/panels/panel_board.h"
#include "toolkit/app_context.h"
#include "toolkit/route_transition.h"

#include <QPointer>
#include <QWidget>

class ChatLineList;
class ControlSlideChatController;
class PanelBoardController;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The notice bar over the chat: the programme's chat notice, or for a listener blocked from
// writing the blocked text and the appeal button "이의신청".
class BoardNoticeBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSideMargin = 10 + 10;

    explicit BoardNoticeBar(PanelBoardController &controller, QWidget *parent = nullptr);

    QLabel *text() const { return m_text; }
    QPushButton *appealButton() const { return m_appeal; }
    void refresh();
    // Room kept free at the bar's right (what floats over it there): its text and button stop
    // before it.
    void setRightRoom(int room);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Cuts the text to the label's width with an ellipsis.
    void elide();

    PanelBoardController &m_controller;
    QLabel *m_title;
    QLabel *m_text;
    QPushButton *m_appeal;
    QString m_fullText;
};

// The emoji chosen for the next line, over the bottom of the list, with its close button.
class BoardEmojiPreview : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 125;

    explicit BoardEmojiPreview(PanelBoardController &controller, QWidget *parent = nullptr);

    QPushButton *closeButton() const { return m_close; }
    QLabel *picture() const { return m_picture; }
    // The side of the square the chosen emoji is drawn in: the preview's height less its
    // margins.
    int pictureSide() const;
    // The picture shown ("assets/images/…"); empty while hidden.
    const QString &path() const { return m_path; }
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    PanelBoardController &m_controller;
    QLabel *m_picture;
    QPushButton *m_close;
    QString m_path;
};

// The input row: the mode switch, the text field (1 to 5 lines), the emoji button and the
// send button. Signed out or blocked, the controls take no taps and a tap on the row asks
// for the write permission.
class BoardInputRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxVisibleLines = 5;
    // A chat line's length: its text goes into the write request's query, where 200
    // characters of Hangul make about 1,800 bytes.
    static constexpr int kMaxTextLength = 200;

    explicit BoardInputRow(PanelBoardController &controller, QWidget *parent = nullptr);

    QPushButton *modeButton() const { return m_mode; }
    QPlainTextEdit *field() const { return m_field; }
    QPushButton *emojiButton() const { return m_emoji; }
    QPushButton *sendButton() const { return m_send; }
    // Whether the controls take taps (signed in and not blocked).
    bool controlsEnabled() const { return m_enabled; }
    void refresh();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitField();

    PanelBoardController &m_controller;
    QPushButton *m_mode;
    QLabel *m_modeText;
    QPlainTextEdit *m_field;
    QPushButton *m_emoji;
    QPushButton *m_send;
    bool m_enabled = true;
};

// The chat board's screen state: it makes the controller and the four parts (notice bar,
// line list with the emoji preview over its bottom, input row) once, follows the chat
// service, and lifts its bottom above the emoji picker.
class PanelBoardState : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kArrowSize = 36;
    static constexpr int kScrollToNewestMs = 500;

    PanelBoardState(const toolkit::AppContext &context, bool isInSlideChat, QWidget *parent = nullptr);
    ~PanelBoardState() override;

    PanelBoardController &controller() const { return *m_controller; }
    BoardNoticeBar *noticeBar() const { return m_notice; }
    ChatLineList *lineList() const { return m_list; }
    // Where the floating live icons lie over the board, in its coordinates (empty while none
    // shows): the lines and the notice bar keep clear of them.
    void setLiveIcons(const QRect &icons);
    QPushButton *arrowButton() const { return m_arrow; }
    BoardEmojiPreview *emojiPreview() const { return m_emojiPreview; }
    BoardInputRow *inputRow() const { return m_input; }
    // The room kept free below the column (the picker's height less what covers it anyway).
    int bottomInset() const;
    static int bottomInsetFor(double coveredHeight, bool isInSlideChat, double innerChatPaddingSize);

    ScreenCode screenCode() const override;
    void didPop() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followChat();
    void followController();
    void placeOverlays();
    void keepClearOfLiveIcons();
    void scrollToNewest(int durationMs);
    void refreshBottomInset();

    toolkit::AppContext m_context;
    toolkit::RouteTransition m_scroll;
    int m_scrollFrom = 0;
    bool m_isInSlideChat;
    PanelBoardController *m_controller;
    ControlSlideChatController *m_slideChat;
    BoardNoticeBar *m_notice;
    QRect m_liveIcons;
    QWidget *m_listArea;
    ChatLineList *m_list;
    QPushButton *m_arrow;
    BoardEmojiPreview *m_emojiPreview;
    BoardInputRow *m_input;
    QWidget *m_bottomSpace;
};
