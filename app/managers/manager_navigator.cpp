/*
 * Keeps a table of the attached navigators, bottom first, and sends each push and pop to one of
 * them. A navigator enters the table through navigatorAttach() and leaves it through
 * navigatorDetach(), or when pushTarget() or returnToFirstNavigator() drops it. The keys can
 * outlive their navigators, so currentNavigator() is tested for null before use. pushNamed() opens
 * a chain of nested pages from one link, waiting on m_attachSignal between two pages, which the
 * next attach completes. The widget also holds the root providers and stretches a single child
 * over its whole area.
 */
#include "app/managers/manager_navigator.h"

#include "app/utils/logger.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/navigator.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QUrl>

namespace {

constexpr auto kTag = "NavigatorManager";

// Gives push() a task that finishes with an invalid QVariant, so a caller can await the result
// even where nothing was pushed.
QCoro::Task<QVariant> noRoute()
{
    co_return QVariant();
}

// The plus signs must go before the percent decoding, or an encoded plus would turn into a space
// too: "a+b%2Bc" gives "a b+c".
QString decodeQueryComponent(QString text)
{
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

} // namespace

NavigatorManager::NavigatorManager(QWidget *parent)
    : QWidget(parent)
    , m_rootNaviKey(toolkit::NavigatorKey::create(QStringLiteral("rootNaviKey")))
    , m_providers(std::make_unique<RootProviders>())
{
}

// The deletion has to happen in this body: the members, m_providers among them, are destroyed
// before QWidget's own destructor gets to delete the children.
NavigatorManager::~NavigatorManager()
{
    // The screens hold on to the services: they go first. One at a time: a screen may delete
    // another child of the window with it (a panel it laid over the window).
    for (;;) {
        const QList<QWidget *> screens = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (screens.isEmpty())
            break;
        delete screens.first();
    }
    // Chains still waiting for an attach end, later on the event loop, where they find this
    // manager gone.
    toolkit::Completer<void> signal = m_attachSignal;
    // The lambda holds its own copy of the signal because the member is gone by the time it runs.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [signal]() mutable { signal.complete(); }, Qt::QueuedConnection);
}

toolkit::AppContext NavigatorManager::appContext()
{
    return m_providers->appContext().provide(this);
}

// Null leaves the widget without a child. A replaced child is deleted from the event loop, so it
// may still be running the code that led here.
void NavigatorManager::setChild(QWidget *child)
{
    if (m_child && m_child != child)
        m_child->deleteLater();
    m_child = child;
    if (child) {
        child->setParent(this);
        child->setGeometry(rect());
        child->show();
    }
}

void NavigatorManager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
}

// The search starts at context itself and climbs its parents; null for a null context or when no
// manager is above it.
NavigatorManager *NavigatorManager::of(const QWidget *context)
{
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (auto *manager = qobject_cast<const NavigatorManager *>(widget))
            return const_cast<NavigatorManager *>(manager);
    }
    return nullptr;
}

// A key attached again keeps its place in the table, yet the signal still completes and waiting
// chains resume.
toolkit::NavigatorKey NavigatorManager::navigatorAttach(toolkit::NavigatorKey key)
{
    if (m_attachTable.contains(key)) {
        Logger::info(kTag, QStringLiteral("Navigator already Attached ") + key.toString());
    } else {
        // Entered before the signal completes below, so that a resumed pushNamed() finds this
        // navigator at the top.
        m_attachTable.append(key);
        Logger::info(kTag, QStringLiteral("New Navigator Attached ") + key.toString());
    }
    // Renewed before it completes: a chain that resumes here and waits again waits for the
    // following attach.
    toolkit::Completer<void> released = m_attachSignal;
    m_attachSignal = toolkit::Completer<void>();
    released.complete();
    return key;
}

void NavigatorManager::navigatorDetach(toolkit::NavigatorKey key)
{
    m_attachTable.removeAll(key);
    Logger::critical(kTag, QStringLiteral("navigator Detached ") + key.toString());
}

// Null means that no usable navigator was found. A root push whose bottom navigator is gone falls
// back to the topmost live one.
toolkit::Navigator *NavigatorManager::pushTarget(bool rootNavigator)
{
    if (m_attachTable.isEmpty()) {
        Logger::critical(kTag, QStringLiteral("no navigator attached: nothing pushed"));
        return nullptr;
    }
    if (rootNavigator) {
        if (toolkit::Navigator *bottom = m_attachTable.constFirst().currentNavigator()) {
            Logger::info(kTag, QStringLiteral("push to root"));
            return bottom;
        }
    }
    const toolkit::NavigatorKey start = m_attachTable.constLast();
    if (toolkit::Navigator *top = start.currentNavigator()) {
        Logger::info(kTag, QStringLiteral("push to ") + start.toString());
        return top;
    }
    // Entries whose navigator went without detaching are dropped from the top down; the
    // bottom entry stays.
    while (m_attachTable.size() > 1) {
        // With keys A, B, C where only A is alive, C goes, then B, and A is returned. Were A gone
        // too, it would stay as the only entry and the result would be null.
        m_attachTable.removeLast();
        if (toolkit::Navigator *top = m_attachTable.constLast().currentNavigator()) {
            Logger::info(kTag, QStringLiteral("push to ") + start.toString());
            return top;
        }
    }
    Logger::critical(kTag, QStringLiteral("navigator lost"));
    return nullptr;
}

// Takes over the route: it goes to the target navigator, or is deleted later when there is none.
QCoro::Task<QVariant> NavigatorManager::push(toolkit::Route *route, bool rootNavigator)
{
    if (!route)
        return noRoute();
    toolkit::Navigator *target = pushTarget(rootNavigator);
    if (!target) {
        route->deleteLater();
        return noRoute();
    }
    return target->push(route);
}

// Asks the navigators from the top down until one handles the pop; false when none did.
bool NavigatorManager::pop()
{
    if (m_attachTable.size() == 1) {
        toolkit::Navigator *only = m_attachTable.constFirst().currentNavigator();
        if (only && only->canPop()) {
            Logger::info(kTag, QStringLiteral("navigator pop on 0"));
            return only->maybePop();
        }
    }
    // A copy: a pop can detach a navigator while the walk goes on.
    const QList<toolkit::NavigatorKey> table = m_attachTable;
    for (qsizetype i = table.size() - 1; i >= 0; --i) {
        toolkit::Navigator *navigator = table.at(i).currentNavigator();
        if (!navigator)
            continue;
        Logger::info(kTag, QStringLiteral("navigator pop on ") + table.at(i).toString());
        if (navigator->maybePop())
            return true;
    }
    return false;
}

// Addresses the topmost entry alone: when its navigator is gone nothing is popped, with no
// fallback to a lower one.
void NavigatorManager::popUntil(const std::function<bool(const toolkit::Route &)> &predicate)
{
    if (m_attachTable.isEmpty()) {
        Logger::critical(kTag, QStringLiteral("no navigator attached: nothing popped"));
        return;
    }
    if (toolkit::Navigator *top = m_attachTable.constLast().currentNavigator())
        top->popUntil(predicate);
}

// The topmost key, whose navigator may already be gone; none when the table is empty.
std::optional<toolkit::NavigatorKey> NavigatorManager::getNavigetorKey() const
{
    if (m_attachTable.isEmpty())
        return std::nullopt;
    return m_attachTable.constLast();
}

void NavigatorManager::returnToFirstNavigator()
{
    if (m_attachTable.isEmpty()) {
        Logger::critical(kTag, QStringLiteral("no navigator attached: nothing to return to"));
        return;
    }
    // A copy, as the pops below may detach navigators and change the table.
    const toolkit::NavigatorKey bottom = m_attachTable.constFirst();
    const QPointer<NavigatorManager> self(this);
    if (toolkit::Navigator *navigator = bottom.currentNavigator())
        navigator->popUntil([](const toolkit::Route &route) { return route.settings().name == QLatin1String("/"); });
    if (!self)
        return; // a screen told of its pop closed the window
    // Whatever the pops detached, the table ends up with the bottom entry alone.
    m_attachTable = {bottom};
}

QCoro::Task<void> NavigatorManager::pushNamed(QString link)
{
    Logger::critical(kTag, QStringLiteral("navigated ") + link);
    ParsedRoute parsed = routeParse(link);
    QString path = parsed.path;
    RouteMessage message = parsed.message;
    QPointer<NavigatorManager> self(this);
    while (!path.isEmpty()) {
        if (m_attachTable.isEmpty()) {
            Logger::critical(kTag, QStringLiteral("no navigator attached: ") + path + QStringLiteral(" not pushed"));
            co_return;
        }
        // When the top navigator is gone, path stays as it is and is tried again after the next
        // attach.
        if (toolkit::Navigator *top = m_attachTable.constLast().currentNavigator()) {
            toolkit::fireAndForget(top->pushNamed(path, QVariant::fromValue(message)), QString::fromLatin1(kTag)); // not waited for
            // Each turn peels one level off the redirect. From "/b?redirect=%2Fc" the next path is
            // "/b" and the next redirect "/c"; the turn after takes "/c" and leaves the redirect
            // empty, which ends the chain once "/c" is pushed. The other fields of the message go
            // on unchanged.
            const QUrl redirect(message.redirect);
            RouteMessage next = message;
            next.redirect = queryParameters(redirect.query(QUrl::FullyEncoded)).value(QStringLiteral("redirect"));
            path = redirect.path(QUrl::FullyDecoded).remove(QLatin1Char('"'));
            message = next;
        }
        if (path.isEmpty())
            break;
        // The page just pushed builds the next nested navigator; its attach resumes here.
        toolkit::Completer<void> attached = m_attachSignal;
        co_await attached;
        // The destructor completes the signal as well, so the manager may be gone here and no
        // member can be touched before this test.
        if (!self)
            co_return;
    }
}

NavigatorManager::ParsedRoute NavigatorManager::routeParse(const QString &link)
{
    const QUrl url(link);
    // The query stays encoded until it is split, so that an encoded "&" or "=" inside a value does
    // not cut it.
    return ParsedRoute{url.path(QUrl::FullyDecoded), RouteMessage::fromJson(queryParameters(url.query(QUrl::FullyEncoded)))};
}

// Splits first and decodes each part afterwards: "a=1%262&b" gives a as "1&2" and b as an empty
// string. Of a repeated name the last value stays.
QMap<QString, QString> NavigatorManager::queryParameters(const QString &encodedQuery)
{
    QMap<QString, QString> parameters;
    if (encodedQuery.isEmpty())
        return parameters;
    for (const QString &pair : encodedQuery.split(QLatin1Char('&'))) {
        if (pair.isEmpty())
            continue;
        // The first "=" divides the pair, so "a=b=c" gives a the value "b=c"; a pair without a
        // name is skipped.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals == 0)
            continue;
        if (equals < 0)
            parameters.insert(decodeQueryComponent(pair), QString());
        else
            parameters.insert(decodeQueryComponent(pair.left(equals)), decodeQueryComponent(pair.mid(equals + 1)));
    }
    return parameters;
}
