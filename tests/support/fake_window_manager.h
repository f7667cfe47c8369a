#pragma once

#include "platform/window_manager.h"

#include <QStringList>

namespace fakes {

// A window manager without a window: it keeps the state it is given, answers the screen
// the test sets and records every operation in order ("setSize 432x768", "show", ...). Like
// a real window, a size is clamped to the minimum and maximum sizes once they are set.
// Installed as the platform's while it lives.
class FakeWindowManager final : public platform::IWindowManager
{
    Q_OBJECT
public:
    explicit FakeWindowManager(std::optional<platform::ScreenInfo> screen = platform::ScreenInfo{QRect(0, 0, 1920, 1080), 1.0},
                               bool install = true);
    ~FakeWindowManager() override;

    std::optional<platform::ScreenInfo> screen;
    QStringList calls;

    QSize minimumSize;
    QSize maximumSize;
    QColor backgroundColor;
    QString title;
    platform::TitleBarStyle titleBarStyle = platform::TitleBarStyle::normal;
    std::optional<platform::WindowAlignment> alignment;

    void ensureInitialized() override { calls.append(QStringLiteral("ensureInitialized")); }
    std::optional<platform::ScreenInfo> currentScreen() const override { return screen; }

    QSize size() const override { return m_size; }
    void setSize(QSize size) override;
    void setMinimumSize(QSize size) override;
    void setMaximumSize(QSize size) override;
    void setFixedSize(QSize size) override;
    bool isResizable() const override { return m_resizable; }
    void setResizable(bool resizable) override;
    void setAlignment(platform::WindowAlignment alignment) override;

    double opacity() const override { return m_opacity; }
    void setOpacity(double opacity) override;

    void setTitle(const QString &title) override;
    void setTitleBarStyle(platform::TitleBarStyle style, bool windowButtonVisibility) override;
    void setBackgroundColor(const QColor &color) override;
    void setSkipTaskbar(bool skip) override;

    void startDragging() override { calls.append(QStringLiteral("startDragging")); }

    bool isFullScreen() const override { return m_fullScreen; }
    void setFullScreen(bool fullScreen) override;

    bool isVisible() const override { return m_visible; }
    void show() override;
    bool isFocused() const override { return m_focused; }
    void focus() override;
    bool isMinimized() const override { return m_minimized; }
    void minimize() override;
    bool isMaximized() const override { return m_maximized; }
    void maximize() override;
    void unmaximize() override;
    void restore() override;
    void close() override;

private:
    bool m_installed;
    QSize m_size;
    bool m_resizable = true;
    double m_opacity = 1.0;
    bool m_fullScreen = false;
    bool m_visible = false;
    bool m_focused = false;
    bool m_minimized = false;
    bool m_maximized = false;
};

} // namespace fakes
