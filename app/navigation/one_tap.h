#pragma once

#include <QPointer>

#include <optional>

class QObject;

namespace toolkit {
class Route;
} // namespace toolkit

// One tap, one action: whatever opens a page or a dialog, or sends a write, takes no second
// tap until it has finished. The opener (a tile, a panel, a form's controller) takes the hold
// when it starts and keeps it until the page is pushed, the dialog answered or the write
// answered; a tap that finds the hold taken does nothing. A hold let go while a page pushed in
// the opener's window still slides in lasts until that page stands. The mark lives on the
// opener itself, so it goes with it and nothing else has to remember it.
class OneTap
{
public:
    // The hold for source, or nothing while an earlier action of source still holds it.
    [[nodiscard]] static std::optional<OneTap> take(QObject *source);
    static bool isBusy(const QObject *source);

    OneTap(OneTap &&other) noexcept;
    OneTap &operator=(OneTap &&other) noexcept;
    OneTap(const OneTap &) = delete;
    OneTap &operator=(const OneTap &) = delete;
    ~OneTap();

    // Lets the next tap through before the hold goes out of scope.
    void release();

    // Keeps hold until route, just pushed, stands fully shown (or goes without): the second
    // click of a double click must not open a second page while the first slides in.
    static void keepUntilEntered(OneTap hold, toolkit::Route *route);

private:
    explicit OneTap(QObject *source);
    QPointer<QObject> m_source;
};
