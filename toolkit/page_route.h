#pragma once

#include "toolkit/route.h"

#include <functional>

namespace toolkit {

// A full page. Pushed, it slides in from one full width to the right to its place along
// the fast-out-slow-in curve while its opacity follows the transition linearly from 0 to
// 1; popped, it does the same backwards. The page underneath does not move.
class PageRoute : public Route
{
    Q_OBJECT
public:
    using PageBuilder = std::function<QWidget *()>;

    static constexpr int kDefaultTransitionMs = 300;

    explicit PageRoute(PageBuilder builder, RouteSettings settings = {}, int forwardMs = kDefaultTransitionMs,
                       int reverseMs = kDefaultTransitionMs);

    QWidget *page() const { return m_page.data(); }

    // The fast-out-slow-in curve, cubic (0.4, 0.0, 0.2, 1.0).
    static double curve(double t);

protected:
    void build(RouteHost *host) override;
    void layout(RouteHost *host, const QRect &area, double value) override;

private:
    PageBuilder m_builder;
    QPointer<QWidget> m_page;
};

} // namespace toolkit
