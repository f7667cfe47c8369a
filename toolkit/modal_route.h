#pragma once

#include "toolkit/route.h"

#include <functional>

namespace toolkit {

// A route drawn over what lies under it, inside the navigator, above a barrier that takes
// every tap outside the content: dialogs (centred, fading in) and bottom sheets (rising
// from the bottom edge). Never a separate window. Every barrier dims the page alike, in the
// palette's barrier colour (toolkit/toolkit_palette.h).
class ModalRoute : public Route
{
    Q_OBJECT
public:
    enum class Placement {
        center,
        bottom
    };
    using ContentBuilder = std::function<QWidget *()>;

    struct Options
    {
        Placement placement = Placement::center;
        // A tap on the barrier asks the navigator to maybe-pop only when true.
        bool barrierDismissible = false;
        // The content's width for the navigator's width; by default its size hint, bounded
        // by the navigator (a bottom sheet: the navigator's width).
        std::function<int(int navigatorWidth)> contentWidth;
        int transitionMs = -1;        // -1: 150 for a dialog, 250 for a sheet
        int reverseTransitionMs = -1; // -1: 150 for a dialog, 200 for a sheet
    };

    ModalRoute(ContentBuilder builder, Options options, RouteSettings settings = {});

    bool opaque() const override { return false; }
    bool popsOnEscape() const override { return true; }
    bool barrierDismissible() const { return m_options.barrierDismissible; }

    QWidget *content() const { return m_content.data(); }
    QWidget *barrier() const { return m_barrier.data(); }

protected:
    void build(RouteHost *host) override;
    void layout(RouteHost *host, const QRect &area, double value) override;

private:
    ContentBuilder m_builder;
    Options m_options;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_barrier;
};

} // namespace toolkit
