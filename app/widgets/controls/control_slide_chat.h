#pragma once

#include "app/widgets/controls/control_sliding_up_panel.h"
#include "toolkit/app_context.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class ControlSlideChatController;
class ControlSlidingUpPanel;
class PanelBoard;
class PanelBoardPreview;
class QGraphicsOpacityEffect;
class SlideChatHandle;

// The slide chat in the floating bottom panel's chat slot. The sliding panel itself lies on
// the overlay host (by default the window) with its bottom on the slot's bottom, so that it
// can grow over the screen: collapsed it shows the chat preview, open the chat board; both
// fade by the controller's animation value.
class ControlSlideChat : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPreviewHeight = 105;
    static constexpr int kFloatingRightInset = 20;

    // Reads ControlSlideChatController from context.
    explicit ControlSlideChat(const toolkit::AppContext &context, QWidget *overlayHost = nullptr, QWidget *parent = nullptr);
    ~ControlSlideChat() override;

    ControlSlideChatController &controller() const { return *m_controller; }
    ControlSlidingUpPanel *panel() const { return m_panel; }
    PanelBoard *board() const { return m_board; }
    PanelBoardPreview *preview() const { return m_preview; }
    // The column's right inset now (20 floating to 0 docked).
    int rightInset() const;
    // Where the floating live icons lie over the open chat, in the overlay host's coordinates
    // (empty while none shows): the board keeps its lines, notice and emoji preview clear of
    // them, so that the icons stay over the chat, in reach, and lie over no text or control.
    void setLiveIcons(const QRect &icons);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ensurePanel();
    void follow();
    void placePanel();
    void placeContent();
    void keepBoardClearOfLiveIcons();
    void onHandleTapped();

    toolkit::AppContext m_context;
    ControlSlideChatController *m_controller;
    QPointer<QWidget> m_overlayHost;
    QPointer<ControlSlidingUpPanel> m_panel;
    QWidget *m_column = nullptr;
    SlideChatHandle *m_handle = nullptr;
    QWidget *m_stack = nullptr;
    QPointer<PanelBoard> m_board;
    QPointer<PanelBoardPreview> m_preview;
    QGraphicsOpacityEffect *m_boardFade = nullptr;
    QGraphicsOpacityEffect *m_previewFade = nullptr;
    QList<QPointer<QWidget>> m_watched;
    QRect m_liveIcons;
};
