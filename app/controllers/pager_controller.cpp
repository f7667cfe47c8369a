/*
 * Keeps the chosen page apart from the row's position: choose changes the index at once, while
 * moveTo lets the position catch up. A drag stops that movement and drives the position itself
 * until endDrag picks a page and hands back to moveTo.
 */
#include "app/controllers/pager_controller.h"

#include "toolkit/page_route.h"

#include <algorithm>
#include <cmath>

namespace {

// Slower than this the end of a swipe counts as a release at rest (pages per second).
constexpr double kMinFlingVelocity = 0.1;

} // namespace

// At least one page keeps the clamp's bounds in order; with 3 pages an initial index of 5 becomes
// 2.
PagerController::PagerController(int length, int initialIndex, QObject *parent)
    : QObject(parent)
    , m_length(std::max(1, length))
    , m_index(std::clamp(initialIndex, 0, m_length - 1))
    , m_previousIndex(m_index)
    , m_position(m_index)
{
}

void PagerController::animateTo(int index)
{
    if (index < 0 || index >= m_length || index == m_index)
        return;
    choose(index);
    moveTo(index);
}

void PagerController::choose(int index)
{
    if (index == m_index)
        return;
    m_previousIndex = m_index;
    m_index = index;
    Q_EMIT indexChanged(index);
}

void PagerController::moveTo(double target)
{
    // Starting from where the row stands avoids a jump when a running move is redirected: from 0.4
    // to 2, a curve value of 0.5 gives 1.2.
    m_from = m_position;
    m_to = target;
    if (m_from == m_to) {
        m_transition.stop();
        return;
    }
    m_transition.set(0.0, {});
    m_transition.run(1.0, kAnimationMs,
                     [this](double t) { setPosition(m_from + (m_to - m_from) * toolkit::PageRoute::curve(t)); }, {});
}

void PagerController::setPosition(double position)
{
    if (position == m_position)
        return;
    m_position = position;
    Q_EMIT positionChanged(position);
}

void PagerController::beginDrag()
{
    m_transition.stop();
    m_dragging = true;
}

void PagerController::dragTo(double position)
{
    if (m_dragging)
        setPosition(std::clamp(position, 0.0, static_cast<double>(m_length - 1)));
}

void PagerController::endDrag(double velocity)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    const int page = settlePage(m_position, velocity, m_length);
    // The page may be unchanged, and then only moveTo acts: a row let go at rest at 1.2 slides
    // back to 1.
    choose(page);
    moveTo(page);
}

int PagerController::settlePage(double position, double velocity, int length)
{
    // Half a page added before rounding carries a moving row onward: from 1.2 of 3 pages, velocity
    // 0.5 gives 1.7 and page 2, velocity -0.5 gives 0.7 and page 1.
    double page = position;
    if (velocity <= -kMinFlingVelocity)
        page -= 0.5;
    else if (velocity >= kMinFlingVelocity)
        page += 0.5;
    return std::clamp(static_cast<int>(std::lround(page)), 0, std::max(0, length - 1));
}
