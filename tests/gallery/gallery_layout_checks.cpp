#include "tests/gallery/gallery_layout_checks.h"

#include "app/routes/route_main.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "app/widgets/desk_top_window_title_bar.h"
#include "tests/gallery/gallery_captions.h"
#include "tests/support/reachability.h"
#include "tests/support/toolkit_grey.h"
#include "toolkit/bounded_label.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"
#include "toolkit/page_route.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace gallery {

namespace {

// The widest band a page may leave blank at a side of the window beside a list that is cut.
constexpr int kMostBlankBand = 40;
// A list this much of the window's height or more is a page's list.
constexpr double kPageListShare = 0.4;
// A picture drawn larger than this many times its own pixels, in either direction, shows
// blurred or blocky: it was made too small for where it is shown.
constexpr double kMostStretch = 1.5;

// Picture views a screen centres across what holds them (not only in their own box).
const char *const kCentredAcrossParent[] = {
    "homeTitlePicture",
    "simpleTitlePicture",
};

// The pages the application shows only on the main screen's tabs: a bottom tab's own page or
// a page opened over it on the tabs' navigator (a class or any class made from it). The
// listener meets them between the player bar and the bottom tabs.
const char *const kBottomTabPages[] = {
    "RouteOnair",
    "RouteEvent",
    "RouteProgramList",
    "RouteMy",
    "RouteAllMenu",
    "RouteCSCenter",
    "RouteFaq",
    "RouteOneToOneList",
    "RoutePreferences",
    "RouteRegions",
    "RouteTipsList",
    "RouteOneTip",
    "RouteAllMenuBlockedUser",
    "RouteDesktopAllMenuStorage",
    "RouteMyHistory",
    "RouteMyLike",
    "RouteListFrame",
    "RoutePodcastEpisodeList",
    "RouteProgramSearch",
    "RouteEventDetail",
    "RouteProgramHome",
    "RouteOneToOneAsk",
};

struct ShownPart
{
    QRect rect;          // in the widget's own coordinates
    bool inList = false; // it scrolls in a list, whose viewport cuts it on purpose
};

// The part of widget that what holds it up to window lets show; a list's viewport does not
// count, it cuts what scrolls out of sight on purpose.
ShownPart shownPart(const QWidget *widget, const QWidget *window)
{
    ShownPart shown{widget->rect()};
    QPoint offset(0, 0);
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        offset += w->pos();
        const QWidget *parent = w->parentWidget();
        if (!parent)
            break;
        const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
        if (area && area->viewport() == parent) {
            shown.inList = true;
            return shown;
        }
        shown.rect &= parent->rect().translated(-offset);
    }
    return shown;
}

bool shownInWindow(const QWidget *widget, const QWidget *window)
{
    return widget->isVisibleTo(window) && widget->width() > 0 && widget->height() > 0;
}

// Where a line of width needed lies across room, aligned as alignment says.
std::pair<int, int> lineSpan(int needed, const QRect &room, Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return {room.right() + 1 - needed, room.right() + 1};
    if (alignment & Qt::AlignHCenter)
        return {room.center().x() + 1 - (needed + 1) / 2, room.center().x() + 1 + needed / 2};
    return {room.left(), room.left() + needed};
}

bool plainText(const QLabel *label)
{
    return label->textFormat() == Qt::PlainText || (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text()));
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void checkTexts(QWidget *window, QStringList &faults)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (auto *bounded = qobject_cast<toolkit::BoundedLabel *>(label)) {
            // It breaks and elides its own lines: each must fit the width it draws them in.
            if (!shownInWindow(label, window))
                continue;
            const QFontMetrics metrics = bounded->fontMetrics();
            const int room = bounded->contentsRect().width() - 2 * bounded->margin();
            for (const QString &line : bounded->shownLines()) {
                if (metrics.horizontalAdvance(line) > room + 1)
                    faults.append(reachability::describe(label) + QStringLiteral(" \"") + line + QStringLiteral("\": a line wider than its box"));
            }
            continue;
        }
        if (!shownInWindow(label, window) || label->wordWrap() || label->text().isEmpty() || !plainText(label))
            continue;
        const QRect room = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
        const int needed = widestLine(label->fontMetrics(), label->text());
        const auto [left, right] = lineSpan(needed, room, QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
        const QRect shown = shownPart(label, window).rect;
        if (shown.isEmpty())
            continue; // out of sight (a panel slid away)
        if (needed > room.width() + 1 || left < shown.left() - 1 || right > shown.right() + 2)
            faults.append(reachability::describe(label) + QStringLiteral(" \"") + label->text() + QStringLiteral("\": cut without an ellipsis"));
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const auto *tool = qobject_cast<QToolButton *>(button);
        if (!shownInWindow(button, window) || button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            continue; // no text, or a text it never draws (an icon's tool tip)
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        const QRect shown = shownPart(button, window).rect;
        if (shown.isEmpty())
            continue;
        const auto [left, right] = lineSpan(needed + icon, button->rect(), Qt::AlignHCenter);
        if (needed + icon > button->width() + 1 || left < shown.left() - 1 || right > shown.right() + 2)
            faults.append(reachability::describe(button) + QStringLiteral(" \"") + button->text() + QStringLiteral("\": cut without an ellipsis"));
    }
}

void checkPictures(QWidget *window, QStringList &faults)
{
    const QRect windowRect = window->rect();
    for (RoziziImageView *view : window->findChildren<RoziziImageView *>()) {
        if (!shownInWindow(view, window) || view->state() != RoziziImageView::State::picture)
            continue;
        const QRectF drawn = view->drawnRect();
        if (drawn.isEmpty())
            continue;
        const QString name = reachability::describe(view);
        const QRectF inWindow = drawn.translated(view->mapTo(window, QPoint(0, 0)));
        const ShownPart shown = shownPart(view, window);
        if (view->parentWidget() && !view->parentWidget()->rect().contains(view->geometry()))
            faults.append(name + QStringLiteral(": its box (%1 × %2) is cut by what holds it").arg(view->width()).arg(view->height()));
        if (!shown.inList && shown.rect == view->rect() && (inWindow.left() < windowRect.left() - 1 || inWindow.right() > windowRect.right() + 2))
            faults.append(name + QStringLiteral(": its picture is cut by the window's edge"));
        // Fitted to its height, a picture wider than its box loses both its ends.
        const QSizeF picture = view->image().deviceIndependentSize();
        if (view->options().fit == BoxFit::fitHeight && !picture.isEmpty()
            && view->width() * picture.height() < picture.width() * view->height() - picture.height())
            faults.append(name + QStringLiteral(": its picture is cut at both ends"));
        // Each direction on its own: fill stretches the two apart, every other fit scales both
        // alike (the drawn box of a cover shows only part of the picture, at that scale). It is
        // judged in the window's device pixels: a bundled picture drawn from its 1x file at
        // ratio 2 is soft, and fails. A server's picture comes at the one size the server has
        // (nothing sharper can be asked for), so it is judged in logical pixels.
        const QSize source = view->sourceSize();
        const qreal ratio = RoziziImageView::isNetworkPath(view->options().path) ? 1.0 : window->devicePixelRatioF();
        if (!source.isEmpty()
            && (drawn.width() * ratio > source.width() * kMostStretch + 0.5 || drawn.height() * ratio > source.height() * kMostStretch + 0.5))
            faults.append(name + QStringLiteral(": its picture of %1 × %2 is stretched to %3 × %4 device pixels").arg(source.width()).arg(source.height()).arg(qRound(drawn.width() * ratio)).arg(qRound(drawn.height() * ratio)));
        const Qt::Alignment alignment = view->options().alignment.value_or(Qt::AlignCenter);
        if ((alignment & Qt::AlignHCenter) && std::abs(drawn.center().x() - QRectF(view->rect()).center().x()) > 1.5)
            faults.append(name + QStringLiteral(": its picture is off its box's centre"));
        const bool acrossParent = std::any_of(std::begin(kCentredAcrossParent), std::end(kCentredAcrossParent),
                                              [&](const char *centred) { return view->objectName() == QLatin1String(centred); });
        if (acrossParent && view->parentWidget()) {
            const double parentCentre = QRectF(view->parentWidget()->rect()).center().x();
            if (std::abs(drawn.center().x() + view->x() - parentCentre) > 1.5)
                faults.append(name + QStringLiteral(": its picture is off the centre of the page it is centred on"));
        }
    }
}

// A bundled picture shown in a label (a map, an illustration) is shown whole: a holder too
// small for it (a page lower than the picture in the smaller window) cuts it. A list's
// viewport cuts it on purpose as it scrolls.
void checkLabelPictures(QWidget *window, QStringList &faults)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!shownInWindow(label, window) || label->pixmap().isNull())
            continue;
        const ShownPart shown = shownPart(label, window);
        if (!shown.inList && !shown.rect.isEmpty() && shown.rect != label->rect())
            faults.append(reachability::describe(label)
                          + QStringLiteral(": its picture (%1 × %2) is cut to %3 × %4 by what holds it")
                                .arg(label->width())
                                .arg(label->height())
                                .arg(shown.rect.width())
                                .arg(shown.rect.height()));
    }
}

void checkBlankBands(QWidget *window, QStringList &faults)
{
    for (QAbstractScrollArea *area : window->findChildren<QAbstractScrollArea *>()) {
        if (!shownInWindow(area, window) || area->height() < window->height() * kPageListShare)
            continue;
        const QScrollBar *bar = area->verticalScrollBar();
        if (!bar || bar->maximum() <= 0 || bar->value() >= bar->maximum())
            continue; // not cut at its end
        const QRect inWindow(area->mapTo(window, QPoint(0, 0)), area->size());
        const int leftBand = inWindow.left();
        const int rightBand = window->width() - 1 - inWindow.right();
        if (leftBand > kMostBlankBand || rightBand > kMostBlankBand)
            faults.append(reachability::describe(area) + QStringLiteral(": a list cut at its end leaves %1 px blank at the left and %2 px at the right").arg(leftBand).arg(rightBand));
    }
}

// No page is wider than the window that shows it: a list's rows stand inside its viewport
// (a strip that scrolls sideways excepted), and what a layout places stands inside what
// holds it. A row that asks for more width than it has (a long run of text that cannot
// break) pushes the page past the window's edge and its controls out of reach.
void checkPageWidths(QWidget *window, QStringList &faults)
{
    for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
        QWidget *page = area->widget();
        if (!page || !shownInWindow(area, window) || area->inherits("HorizontalStrip") || area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
            continue;
        if (page->width() > area->viewport()->width() + 1)
            faults.append(reachability::describe(page)
                          + QStringLiteral(": a page %1 px wide (at least %3) in a list %2 px wide")
                                .arg(page->width())
                                .arg(area->viewport()->width())
                                .arg(page->minimumSizeHint().width()));
    }
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        QWidget *holder = widget->parentWidget();
        if (!holder || !shownInWindow(widget, window) || !holder->layout() || holder->layout()->indexOf(widget) < 0)
            continue;
        const QRect room = holder->rect();
        if (widget->geometry().left() < room.left() - 1 || widget->geometry().right() > room.right() + 1)
            faults.append(reachability::describe(widget)
                          + QStringLiteral(": laid out %1 px wide from x %2 in what holds it, %3 px wide").arg(widget->width()).arg(widget->x()).arg(room.width()));
    }
}

// Every page, sheet and list paints its ground from the theme: where Qt's own window grey
// shows, something left its ground to the toolkit's palette.
void checkGround(QWidget *window, QStringList &faults)
{
    const QImage shown = window->grab().toImage();
    const std::optional<QPoint> grey = testing_support::toolkitGreyPatch(shown);
    if (!grey)
        return;
    const QPoint at = (QPointF(*grey) / shown.devicePixelRatio()).toPoint();
    QWidget *under = window->childAt(at);
    faults.append(reachability::describe(under ? under : window)
                  + QStringLiteral(": Qt's window grey #EFEFEF shows at (%1, %2), a ground not painted from the theme").arg(at.x()).arg(at.y()));
}

} // namespace

QStringList layoutFaults(QWidget *window)
{
    QStringList faults;
    checkTexts(window, faults);
    checkPageWidths(window, faults);
    checkPictures(window, faults);
    checkLabelPictures(window, faults);
    checkBlankBands(window, faults);
    checkGround(window, faults);
    return faults;
}

QString bottomTabFault(QWidget *shown)
{
    for (QWidget *page : shown->findChildren<QWidget *>()) {
        const auto tabPage = std::find_if(std::begin(kBottomTabPages), std::end(kBottomTabPages), [page](const char *name) { return page->inherits(name); });
        if (tabPage == std::end(kBottomTabPages) || !page->isVisibleTo(shown))
            continue;
        const QWidget *bar = nullptr;
        for (QWidget *holder = page->parentWidget(); holder && !bar; holder = holder->parentWidget()) {
            if (auto *main = qobject_cast<RouteMain *>(holder))
                bar = main->bottomNavigationBar();
        }
        if (!bar || !bar->isVisibleTo(shown))
            return QStringLiteral("%1, a bottom tab's page, drawn without the main screen's bottom tabs").arg(QLatin1String(*tabPage));
    }
    return {};
}

QString overNothingFault(QWidget *shown)
{
    // The root navigator: the outermost one (a screen's own navigators lie inside its page).
    const QList<toolkit::Navigator *> navigators = shown->findChildren<toolkit::Navigator *>();
    const auto root = std::find_if(navigators.cbegin(), navigators.cend(), [shown](const toolkit::Navigator *navigator) {
        for (const QWidget *holder = navigator->parentWidget(); holder && holder != shown; holder = holder->parentWidget()) {
            if (qobject_cast<const toolkit::Navigator *>(holder))
                return false;
        }
        return true;
    });
    if (root == navigators.cend())
        return {};
    // The top page, and what lies over it: the routes above it draw over it.
    const QList<toolkit::Route *> &routes = (*root)->routes();
    for (qsizetype at = routes.size() - 1; at >= 0; --at) {
        if (!routes.at(at)->opaque())
            continue;
        const auto *pageRoute = qobject_cast<const toolkit::PageRoute *>(routes.at(at));
        const QWidget *page = pageRoute ? pageRoute->page() : nullptr;
        if (!page || typeid(*page) != typeid(QWidget))
            return {};
        // A bare widget: what it shows is parts placed on it, or a layer over it.
        QString over;
        for (qsizetype above = at + 1; above < routes.size() && over.isEmpty(); ++above) {
            if (const auto *modal = qobject_cast<const toolkit::ModalRoute *>(routes.at(above)); modal && modal->content())
                over = reachability::describe(modal->content());
        }
        if (!over.isEmpty())
            return QStringLiteral("%1 drawn over no page: the window's page under it is a bare QWidget, not a screen").arg(over);
        const QList<QWidget *> parts = page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        const auto part = std::find_if(parts.cbegin(), parts.cend(), [page](const QWidget *child) { return child->isVisibleTo(page); });
        if (part != parts.cend())
            return QStringLiteral("%1 drawn on no page: the window's page is a bare QWidget holding parts, not a screen").arg(reachability::describe(*part));
        return {};
    }
    return {};
}

QStringList windowFaults(QWidget *shown, const QString &picture)
{
    if (isFixture(picture))
        return {};
    QStringList faults;
    for (const QString &fault : {windowChromeFault(shown), bottomTabFault(shown), overNothingFault(shown)}) {
        if (!fault.isEmpty())
            faults.append(fault);
    }
    return faults;
}

QString windowChromeFault(QWidget *shown)
{
    if (!shown->isWindow())
        return QStringLiteral("drawn as a part of a window, not as the whole window");
    auto *chrome = qobject_cast<DeskTopWindowTitleBar *>(shown);
    if (!chrome) {
        const QList<DeskTopWindowTitleBar *> bars = shown->findChildren<DeskTopWindowTitleBar *>();
        chrome = bars.isEmpty() ? nullptr : bars.constFirst();
    }
    // A window taken without being shown (the splash's, whose checks must not start) counts
    // what it would show.
    if (!chrome || (chrome != shown && !chrome->isVisibleTo(shown)))
        return QStringLiteral("drawn without the window's title bar");
    const QRect filled(chrome->mapTo(shown, QPoint(0, 0)), chrome->size());
    if (filled != shown->rect())
        return QStringLiteral("the title bar's window fills %1 × %2 at (%3, %4) of a picture of %5 × %6")
            .arg(filled.width())
            .arg(filled.height())
            .arg(filled.x())
            .arg(filled.y())
            .arg(shown->width())
            .arg(shown->height());
    const QWidget *bar = chrome->bar();
    const QRect across(bar->mapTo(shown, QPoint(0, 0)), bar->size());
    if (!bar->isVisibleTo(shown) || across != QRect(0, 0, shown->width(), DeskTopWindowTitleBar::kBarHeight))
        return QStringLiteral("the title bar is not across the window's top");
    return {};
}

} // namespace gallery
