// Drives a running application's own widgets for the end-to-end tests. Qt loads it as a
// generic plug-in only when the environment names it (QT_PLUGIN_PATH holding its folder and
// QT_QPA_GENERIC_PLUGINS=dode2edriver:<local server name>); the application itself knows
// nothing of it. It connects to the test's local server and answers one line per command:
//
//   click NAME    "ok" after a left click at the centre of the first visible widget whose
//                 object or class name is NAME, sent to its window like a real click (so
//                 whatever lies on top there takes it); "covered by X" when another widget
//                 X is on top there (nothing is clicked); "disabled" when it takes no input
//                 (nothing is clicked); "missing" when there is none
//   visible NAME  "yes" or "no"
//   hover NAME    "ok" after moving the mouse, no button held, to the centre of the first
//                 visible widget whose object or class name is NAME; "missing" as above
//   drag NAME FROM TO
//                 "ok" after pressing the left button on the first visible widget whose
//                 object or class name is NAME at FROM (a share of its width, at half its
//                 height), moving in ten steps to TO and releasing there; "missing" as above
#include <QApplication>
#include <QGenericPlugin>
#include <QLocalSocket>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

bool named(const QWidget *widget, const QString &name)
{
    return widget->objectName() == name || QLatin1String(widget->metaObject()->className()) == name;
}

QWidget *findVisible(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (named(top, name))
            return top;
        for (QWidget *widget : top->findChildren<QWidget *>()) {
            if (widget->isVisible() && named(widget, name))
                return widget;
        }
    }
    return nullptr;
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
}

class Driver final : public QObject
{
public:
    explicit Driver(const QString &serverName)
    {
        connect(&m_socket, &QLocalSocket::readyRead, this, &Driver::onReadyRead);
        m_socket.connectToServer(serverName);
    }

private:
    void onReadyRead()
    {
        while (m_socket.canReadLine()) {
            const QString line = QString::fromUtf8(m_socket.readLine()).trimmed();
            const QString command = line.section(QLatin1Char(' '), 0, 0);
            const QString name = line.section(QLatin1Char(' '), 1);
            QString reply;
            if (command == QLatin1String("click"))
                reply = click(name);
            else if (command == QLatin1String("drag"))
                reply = drag(name.section(QLatin1Char(' '), 0, 0), name.section(QLatin1Char(' '), 1, 1).toDouble(),
                             name.section(QLatin1Char(' '), 2, 2).toDouble());
            else if (command == QLatin1String("hover"))
                reply = hover(name);
            else if (command == QLatin1String("visible"))
                reply = findVisible(name) ? QStringLiteral("yes") : QStringLiteral("no");
            else
                reply = QStringLiteral("unknown command");
            m_socket.write(reply.toUtf8() + '\n');
            m_socket.flush();
        }
    }

    static QString click(const QString &name)
    {
        QWidget *target = findVisible(name);
        if (!target)
            return QStringLiteral("missing");
        if (!target->isEnabled())
            return QStringLiteral("disabled");
        QWidget *window = target->window();
        const QPoint at = target->mapTo(window, target->rect().center());
        QWidget *onTop = window->childAt(at);
        if (onTop != target && !target->isAncestorOf(onTop))
            return QStringLiteral("covered by ") + describe(onTop);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        return QStringLiteral("ok");
    }

    static QString hover(const QString &name)
    {
        QWidget *target = findVisible(name);
        if (!target)
            return QStringLiteral("missing");
        QWidget *window = target->window();
        QTest::mouseMove(window->windowHandle(), target->mapTo(window, target->rect().center()));
        return QStringLiteral("ok");
    }

    static QString drag(const QString &name, double from, double to)
    {
        QWidget *target = findVisible(name);
        if (!target)
            return QStringLiteral("missing");
        QWidget *window = target->window();
        const auto at = [&](double share) {
            return target->mapTo(window, QPoint(qRound(share * (target->width() - 1)), target->height() / 2));
        };
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(from));
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window->windowHandle(), at(from + (to - from) * step / 10.0));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(to));
        return QStringLiteral("ok");
    }

    QLocalSocket m_socket;
};

} // namespace

class DodE2eDriverPlugin final : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "e2e_driver.json")
public:
    QObject *create(const QString &key, const QString &parameters) override
    {
        if (key.compare(QLatin1String("dode2edriver"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new Driver(parameters);
    }
};

#include "e2e_driver_plugin.moc"
