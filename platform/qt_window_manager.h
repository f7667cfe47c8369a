#pragma once

#include "platform/window_manager.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

namespace platform {

// The window manager over one top-level Qt widget. Without a window every operation does
// nothing and the queries answer the defaults. The window is kept inside the usable area of
// a screen wherever it is put: when aligned, when shown (at a position the window system
// kept), when its size changes, when a screen comes, goes or changes, and when it is moved
// where no screen shows it; a window taller or wider than the area keeps its title bar in.
class QtWindowManager final : public IWindowManager
{
    Q_OBJECT
public:
    explicit QtWindowManager(QWidget *window = nullptr, QObject *parent = nullptr);
    ~QtWindowManager() override;

    void attach(QWidget *window);
    QWidget *window() const { return m_window; }

    void ensureInitialized() override;
    std::optional<ScreenInfo> currentScreen() const override;

    QSize size() const override;
    void setSize(QSize size) override;
    void setMinimumSize(QSize size) override;
    void setMaximumSize(QSize size) override;
    void setFixedSize(QSize size) override;
    bool isResizable() const override { return m_resizable; }
    void setResizable(bool resizable) override;
    void setAlignment(WindowAlignment alignment) override;

    double opacity() const override;
    void setOpacity(double opacity) override;

    void setTitle(const QString &title) override;
    void setTitleBarStyle(TitleBarStyle style, bool windowButtonVisibility) override;
    void setBackgroundColor(const QColor &color) override;
    void setSkipTaskbar(bool skip) override;

    void startDragging() override;

    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;

    bool isVisible() const override;
    void show() override;
    bool isFocused() const override;
    void focus() override;
    bool isMinimized() const override;
    void minimize() override;
    bool isMaximized() const override;
    void maximize() override;
    void unmaximize() override;
    void restore() override;
    void close() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyLimits();
    void setFlag(Qt::WindowType flag, bool on);
    void watchScreen(QScreen *screen);
    // Moves the window into a screen's usable area now, or in the next turn of the event
    // loop (once the window system has placed or sized it); several asks make one move.
    void keepOnScreen();
    void keepOnScreenSoon();

    QPointer<QWidget> m_window;
    bool m_resizable = true;
    std::optional<QSize> m_minimumSize;
    std::optional<QSize> m_maximumSize;
    bool m_keepOnScreenPending = false;
};

} // namespace platform
