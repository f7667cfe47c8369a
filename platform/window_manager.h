#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {

// The screen a window is on. frame is in device pixels; dividing its height by scaleFactor
// gives the height in logical pixels. available is the part a window may take (the frame
// less task bars and docks), also in device pixels; empty when unknown (then the frame).
struct ScreenInfo
{
    ScreenInfo(QRect frameRect = {}, double scale = 1.0, QRect availableRect = {})
        : frame(frameRect)
        , scaleFactor(scale)
        , available(availableRect)
    {
    }

    QRect frame;
    double scaleFactor = 1.0;
    QRect available;
};

enum class WindowAlignment {
    topLeft,
    topCenter,
    topRight,
    centerLeft,
    center,
    centerRight,
    bottomLeft,
    bottomCenter,
    bottomRight
};

enum class TitleBarStyle {
    normal,
    hidden
};

// What a window is given before it is first shown. Unset sizes and an invalid colour leave
// the window as it is.
struct WindowOptions
{
    std::optional<QSize> size;
    std::optional<QSize> minimumSize;
    std::optional<QSize> maximumSize;
    bool center = false;
    QColor backgroundColor;
    bool skipTaskbar = false;
    QString title;
    TitleBarStyle titleBarStyle = TitleBarStyle::normal;
    bool windowButtonVisibility = true;
    bool alwaysOnTop = false;
    bool fullScreen = false;
};

// The desktop window of the application: its size and limits, place, opacity, frame,
// dragging, full screen and state, the screen it is on, and the events of its state.
// Sizes are in logical pixels.
class IWindowManager : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void ensureInitialized() = 0;

    // Once the window can be shown: leaves full screen, un-maximises and restores a
    // minimised window, applies the options (size, minimum, maximum, background colour,
    // task-bar visibility, title, title-bar style, in that order), then calls ready. It
    // returns at once; the rest runs in a later turn of the event loop.
    virtual void waitUntilReadyToShow(WindowOptions options, std::function<void()> ready);

    virtual std::optional<ScreenInfo> currentScreen() const = 0;

    virtual QSize size() const = 0;
    virtual void setSize(QSize size) = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setMaximumSize(QSize size) = 0;
    // Gives the window a new fixed size: the minimum and maximum move with it, so a size
    // outside the limits fixed earlier is not clamped back to them.
    virtual void setFixedSize(QSize size) = 0;
    virtual bool isResizable() const = 0;
    virtual void setResizable(bool resizable) = 0;
    virtual void setAlignment(WindowAlignment alignment) = 0;

    virtual double opacity() const = 0;
    virtual void setOpacity(double opacity) = 0;

    virtual void setTitle(const QString &title) = 0;
    virtual void setTitleBarStyle(TitleBarStyle style, bool windowButtonVisibility) = 0;
    virtual void setBackgroundColor(const QColor &color) = 0;
    virtual void setSkipTaskbar(bool skip) = 0;

    // Moves the window with the pointer while its button is held (for a drawn title bar).
    virtual void startDragging() = 0;

    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;

    virtual bool isVisible() const = 0;
    virtual void show() = 0;
    virtual bool isFocused() const = 0;
    virtual void focus() = 0;
    virtual bool isMinimized() const = 0;
    virtual void minimize() = 0;
    virtual bool isMaximized() const = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual void restore() = 0;
    virtual void close() = 0;

Q_SIGNALS:
    void focused();
    void blurred();
    void minimized();
    void maximized();
    void unmaximized();
    void restored();
    void resized();
    void moved();
    void enteredFullScreen();
    void leftFullScreen();
    void closed();

protected:
    void applyOptions(const WindowOptions &options);
};

} // namespace platform
