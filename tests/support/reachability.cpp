#include "tests/support/reachability.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace reachability {

namespace {

// Layers laid over a screen on purpose to take every tap under them while they show: what
// they cover is meant to be out of reach.
const QLatin1String kReachModalLayers[] = {
    QLatin1String("modalBarrier"),      // a dialog's or a bottom sheet's barrier
    QLatin1String("mainGuide"),         // the first-use guide
    QLatin1String("introInputBarrier"), // the intro's input barrier
    QLatin1String("PanelSimpleMode"),   // simple mode over the main screen
    QLatin1String("busyLayer"),         // an account page's layer while its request runs
};

bool namedModalLayer(const QWidget *widget)
{
    const QString name = widget->objectName();
    return std::any_of(std::begin(kReachModalLayers), std::end(kReachModalLayers),
                       [&name](QLatin1String modal) { return name == modal; });
}

// A modal layer, a part of one, or what a dialog or a sheet shows above its barrier.
bool isModalLayer(const QWidget *widget)
{
    for (const QWidget *layer = widget; layer; layer = layer->parentWidget()) {
        if (namedModalLayer(layer))
            return true;
        const QWidget *host = layer->parentWidget();
        if (host && host->findChild<QWidget *>(QStringLiteral("modalBarrier"), Qt::FindDirectChildrenOnly))
            return true;
    }
    return false;
}

// A visible modal layer over the whole of window that widget is no part of.
bool underWholeWindowLayer(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *layer : window->findChildren<QWidget *>()) {
        if (!layer->isVisible() || !namedModalLayer(layer) || layer->isAncestorOf(widget))
            continue;
        if (QRect(layer->mapTo(window, QPoint(0, 0)), layer->size()).contains(window->rect()))
            return true;
    }
    return false;
}

// The scroll area whose viewport view is, if any.
const QAbstractScrollArea *scrollAreaOf(const QWidget *view)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(view->parentWidget());
    return area && area->viewport() == view ? area : nullptr;
}

struct Placement
{
    QRect shown;                    // the part not cut off by what holds it, in window coordinates
    QRect unscrolled;               // the same cut only by holders that do not scroll, that way
    const QWidget *cutBy = nullptr; // the first holder that cuts it without scrolling
    bool scrolledOut = false;       // shown is empty because a list scrolled it away
};

Placement placementOf(const QWidget *widget, const QWidget *window)
{
    Placement placement;
    QRect shown = widget->rect();
    QRect unscrolled = shown;
    const QWidget *child = widget;
    for (const QWidget *holder = widget->parentWidget(); child != window && holder; holder = holder->parentWidget()) {
        shown.translate(child->pos());
        unscrolled.translate(child->pos());
        const QRect bounds = holder->rect();
        const QRect cut = shown & bounds;
        if (const QAbstractScrollArea *area = scrollAreaOf(holder)) {
            // Cut as the list cuts; past the window only where it does not scroll that way.
            if (cut.isEmpty() && !shown.isEmpty())
                placement.scrolledOut = true;
            if (area->horizontalScrollBar()->maximum() > 0)
                unscrolled.setLeft(std::max(unscrolled.left(), bounds.left())), unscrolled.setRight(std::min(unscrolled.right(), bounds.right()));
            if (area->verticalScrollBar()->maximum() > 0)
                unscrolled.setTop(std::max(unscrolled.top(), bounds.top())), unscrolled.setBottom(std::min(unscrolled.bottom(), bounds.bottom()));
        } else if (cut != shown && !placement.cutBy) {
            placement.cutBy = holder;
        }
        shown = cut;
        child = holder;
    }
    placement.shown = shown;
    placement.unscrolled = unscrolled;
    return placement;
}

// Whether a click at point (the target's coordinates) lands on it, else what lies on top.
Verdict landingAt(QWidget *target, QPoint point)
{
    QWidget *window = target->window();
    QWidget *onTop = window->childAt(target->mapTo(window, point));
    // A part of the target, or what holds it where it takes no mouse (a label on a button),
    // takes the click as it would take a real one.
    const bool reached = onTop && (onTop == target || target->isAncestorOf(onTop) || onTop->isAncestorOf(target));
    return reached ? Verdict{Reach::reached, nullptr} : Verdict{Reach::covered, onTop};
}

// Whether point (the target's coordinates) shows the target or one of its own parts: a part
// that paints itself opaque over the target is still the target for a click.
bool shownAt(const QWidget *target, QPoint point)
{
    if (target->visibleRegion().contains(point))
        return true;
    const QList<QWidget *> parts = target->findChildren<QWidget *>();
    return std::any_of(parts.cbegin(), parts.cend(), [&](const QWidget *part) {
        return part->isVisible() && !part->isWindow() && part->visibleRegion().contains(part->mapFrom(target, point));
    });
}

} // namespace

bool isControl(const QWidget *widget)
{
    if (qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QAbstractItemView *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget))
        return !qobject_cast<const QScrollBar *>(widget);
    if (const auto *field = qobject_cast<const QPlainTextEdit *>(widget))
        return !field->isReadOnly();
    if (const auto *field = qobject_cast<const QTextEdit *>(widget))
        return !field->isReadOnly();
    // A named widget that shows a hand over it is pressed like a button.
    return !widget->objectName().isEmpty() && widget->testAttribute(Qt::WA_SetCursor)
           && widget->cursor().shape() == Qt::PointingHandCursor;
}

Verdict reachAt(QWidget *target, QPoint point)
{
    if (!target->isEnabled())
        return {Reach::disabled, nullptr};
    // A part cut off by what holds it (a row below a list's viewport) cannot be clicked.
    if (!shownAt(target, point))
        return {Reach::hidden, nullptr};
    return landingAt(target, point);
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    // An unnamed widget is told by the nearest named one holding it.
    QString text = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget *holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
        if (!holder->objectName().isEmpty())
            return text + QStringLiteral(" in ") + holder->objectName();
    }
    return text;
}

QString answer(const Verdict &verdict)
{
    switch (verdict.reach) {
    case Reach::reached:
        return QStringLiteral("ok");
    case Reach::disabled:
        return QStringLiteral("disabled");
    case Reach::hidden:
        return QStringLiteral("hidden");
    case Reach::covered:
        break;
    }
    return QStringLiteral("covered by ") + describe(verdict.onTop);
}

QString click(QWidget *target, QPoint point)
{
    const Verdict verdict = reachAt(target, point);
    if (verdict.reach == Reach::reached) {
        QWidget *window = target->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, point));
    }
    return answer(verdict);
}

QString click(QWidget *target)
{
    return click(target, target->rect().center());
}

QStringList unreachableControls(QWidget *window)
{
    QStringList findings;
    const QRect windowRect = window->rect();
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || !widget->isEnabled() || !isControl(widget))
            continue;
        const QString name = describe(widget);
        if (widget->width() <= 0 || widget->height() <= 0) {
            findings.append(name + QStringLiteral(": no area"));
            continue;
        }
        const Placement placement = placementOf(widget, window);
        // Scrolled out of its list, or wholly outside the window (a panel slid away): not seen.
        if (placement.scrolledOut || !placement.unscrolled.intersects(windowRect))
            continue;
        const QPoint centre = widget->mapTo(window, widget->rect().center());
        if (!windowRect.contains(centre)) {
            // Half scrolled out of a list that ends inside the window is in reach by scrolling.
            const bool scrolledPartly = placement.unscrolled != QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
            const bool inReach = scrolledPartly && windowRect.contains(placement.unscrolled);
            if (!inReach && !underWholeWindowLayer(widget, window))
                findings.append(name + QStringLiteral(": reaches past the window's edges"));
            continue;
        }
        if (placement.shown.isEmpty() || !placement.shown.contains(centre)) {
            // Half scrolled out of its list is in reach by scrolling; cut off elsewhere is not.
            if (placement.cutBy)
                findings.append(name + QStringLiteral(": hidden, cut off by ") + describe(placement.cutBy));
            continue;
        }
        const Verdict verdict = landingAt(widget, widget->rect().center());
        if (verdict.reach == Reach::covered) {
            if (!isModalLayer(verdict.onTop))
                findings.append(name + QStringLiteral(": ") + answer(verdict));
            continue;
        }
        if (!windowRect.contains(placement.unscrolled))
            findings.append(name + QStringLiteral(": reaches past the window's edges"));
    }
    return findings;
}

} // namespace reachability
