#pragma once

#include <QCoroTask>
#include <QVariant>

class QWidget;

namespace toolkit {
class Navigator;
class Route;
} // namespace toolkit

// What the start screens do with the pages of a navigator.
namespace routepages {

// The page's route is still on its navigator's stack.
bool isMounted(const QWidget *page);
// Closes the route holding page with result (popping it when it is on top); false when it is
// not on a stack any more.
bool close(QWidget *page, QVariant result = {});
// Pushes route and takes every route that was under it off the stack once it stands in
// place (so nothing shows through while it slides in). Completes with the route's result.
QCoro::Task<QVariant> pushReplacingAll(toolkit::Navigator *navigator, toolkit::Route *route);
// The same with the route the navigator makes for name.
QCoro::Task<QVariant> pushNamedReplacingAll(toolkit::Navigator *navigator, QString name);

} // namespace routepages
