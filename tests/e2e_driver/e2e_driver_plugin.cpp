// Drives a running application's own widgets for the end-to-end tests. Qt loads it as a
// generic plug-in only when the environment names it (QT_PLUGIN_PATH holding its folder and
// QT_QPA_GENERIC_PLUGINS=dode2edriver:<local server name>); the application itself knows
// nothing of it. It connects to the test's local server and answers one line per command.
// A NAME is a widget's object name, its class name or the text it shows (a label's or a
// button's); the first visible widget so named is meant.
//
//   click NAME    "ok" after a left click at the centre of the widget, sent to its window
//                 like a real click (so whatever lies on top there takes it: what holds the
//                 widget where the widget takes no mouse, a button under its label);
//                 "covered by X" when another widget X (or "Class in X") is on top there,
//                 "covered by nothing" when the point is outside the window (nothing is
//                 clicked); "hidden" when that point of it is cut off by what holds
//                 it, such as a list's viewport; "disabled" when it takes no input
//                 (nothing is clicked); "missing" when there is none
//   dclick NAME MS
//                 "ok" after a double click at the centre of the widget, sent to its window
//                 (whatever lies on top there takes it, as a title drawn over a page hands
//                 it to the page): two clicks MS milliseconds apart with the event loop
//                 running between, the second a double click to the window system; "missing"
//   count NAME    how many widgets are so named, shown or not
//   clickat NAME X Y
//                 the same at X, Y (pixels from the widget's top left corner)
//   clickrow NAME TEXT
//                 the same at the centre of the first row of the item view NAME whose text
//                 is TEXT; "missing" also when no such row is in view
//   clickcell NAME TEXT
//                 the same at the first enabled cell, row by row and column by column,
//                 of the item view NAME whose text is TEXT (a calendar's day, say)
//   size NAME     "W H", the widget's width and height; "missing"
//   place NAME    "X Y W H", the widget's rectangle on the desktop (logical pixels); "missing"
//   screen NAME   "X Y W H RATIO", the usable area of the screen showing the widget's window
//                 (the screen less its task bars, logical pixels) and its device pixel
//                 ratio; "missing"
//   visible NAME  "yes" or "no"
//   hover NAME [X,Y]
//                 "ok" after moving the mouse, no button held, to the centre of the first
//                 visible widget whose object or class name is NAME, or to the point at
//                 shares X, Y of its width and height; "missing" as above
//   text NAME     what the widget shows: a label's or button's text, a text field's content,
//                 an item view's rows one per line, else its accessible name; line breaks
//                 and backslashes are written as \n and \\; "missing"
//   property NAME KEY
//                 the widget's property KEY as text (written as text is), "none" when it
//                 has no such property; "missing"
//   type NAME TEXT
//                 "ok" after the widget took the keyboard focus (as a click gives it) and
//                 the text was typed into it key by key; "disabled" when it takes no focus
//                 or input; "missing"
//   clipboard TEXT
//                 "ok" after TEXT was put on the clipboard, as another program copying it
//                 would; in TEXT "\n" is a line break, "\\" a backslash and "\uXXXX" any
//                 UTF-16 unit (a control character, a direction mark)
//   key KEY       "ok" after the key (as Qt names it: "Tab", "Escape", "Ctrl+W") was pressed
//                 and released through the window system on the window that has the focus,
//                 as a listener's key arrives; "missing" for a key Qt does not know or no window
//   drag NAME FROM TO
//                 "ok" after pressing the left button on the widget at FROM, moving in ten
//                 steps to TO and releasing there; FROM and TO are a share of its width (at
//                 half its height) or "X,Y", shares of its width and height (beyond 0..1
//                 outside it); "missing" as above
//   memory        "IN_USE FREE WIDGETS OBJECTS": the kilobytes the allocator has handed out
//                 (its arenas and its own mappings) and holds free in its arenas, the live
//                 widgets and the QObjects under the top-level widgets, for telling growth
//                 of live data from the allocator's keeping of freed memory
//   trim          "ok" after the allocator has given the free memory it can back to the
//                 system (malloc_trim): what the resident memory loses then was kept, not used
//   scrollto NAME "ok" after every scroll area holding the widget scrolled it to its middle
//                 (as far as its range goes: its end for a widget at the end); "missing" as above
//   stall         "MS CPU_MS": the longest time in ms the event loop did not answer (a 5 ms
//                 timer's late ticks) since the previous "stall", and the most CPU time the
//                 interface thread spent between two of those ticks (what of a stall is the
//                 application's own work, not a wait for a busy machine's core); the first one
//                 starts the watch and answers "0 0". The watch runs until the application ends
//   counters      the events the application's objects received since the previous
//                 "counters" (the first one starts counting and answers nothing), one
//                 "KIND COUNT WHO" per line, most first, as \n-escaped text: timer ticks by
//                 receiver (a QTimer by its parent, the timer's interval beside it), paints
//                 and update requests by widget (class and object name; a window's update
//                 requests are the frames it drew for any of its widgets)
//   playback      "STALLS LONGEST": the times a media player's position stood still for
//                 more than 1.5 s between two changes while it played one source, and the
//                 longest such time in ms, since the previous "playback"; the first one
//                 starts the watch and answers "0 0". A new source, a pause or a stop (any
//                 change of the player's state) starts afresh
#include "tests/support/double_click.h"
#include "tests/support/reachability.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The text a label or a button shows; nothing for other widgets.
std::optional<QString> shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return std::nullopt;
}

bool named(const QWidget *widget, const QString &name)
{
    return widget->objectName() == name || QLatin1String(widget->metaObject()->className()) == name
           || shownText(widget) == name;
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

int countNamed(const QString &name)
{
    int count = 0;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        count += named(top, name) ? 1 : 0;
        for (QWidget *widget : top->findChildren<QWidget *>())
            count += named(widget, name) ? 1 : 0;
    }
    return count;
}

QString escaped(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QString textOf(const QWidget *widget)
{
    if (const std::optional<QString> text = shownText(widget))
        return *text;
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text();
    if (const auto *field = qobject_cast<const QPlainTextEdit *>(widget))
        return field->toPlainText();
    if (const auto *field = qobject_cast<const QTextEdit *>(widget))
        return field->toPlainText();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget)) {
        QStringList rows;
        if (const QAbstractItemModel *model = view->model()) {
            for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
                rows.append(model->index(row, 0, view->rootIndex()).data(Qt::DisplayRole).toString());
        }
        return rows.join(QLatin1Char('\n'));
    }
    return widget->accessibleName();
}

// A command's text with its escapes read: "\n", "\\" and "\uXXXX".
QString unescapedText(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('\\') || i + 1 >= text.size()) {
            out.append(text.at(i));
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n')) {
            out.append(QLatin1Char('\n'));
        } else if (next == QLatin1Char('u') && i + 4 < text.size()) {
            out.append(QChar(char16_t(text.mid(i + 1, 4).toUShort(nullptr, 16))));
            i += 4;
        } else {
            out.append(next);
        }
    }
    return out;
}

// The command's words after the first: the name is all but the last `trailing` of them.
struct Arguments
{
    QString name;
    QStringList trailing;
};

Arguments split(const QString &rest, int trailing)
{
    QStringList words = rest.split(QLatin1Char(' '));
    Arguments arguments;
    while (trailing-- > 0 && words.size() > 1)
        arguments.trailing.prepend(words.takeLast());
    arguments.name = words.join(QLatin1Char(' '));
    return arguments;
}

// The longest time between two ticks of a short timer, less its interval: how long the event
// loop did not answer. Beside it, the most CPU time the interface thread spent between two
// ticks: on a busy machine the thread also waits for a core, which the first counts and the
// second does not.
class StallWatch final : public QObject
{
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, &StallWatch::onTick);
        m_timer.start();
        m_clock.start();
        m_lastCpuUs = threadCpuUs();
    }

    // "MS CPU_MS"
    QString takeLongest()
    {
        onTick();
        const qint64 longest = std::exchange(m_longest, 0);
        const qint64 longestCpuUs = std::exchange(m_longestCpuUs, 0);
        return QStringLiteral("%1 %2").arg(longest).arg((longestCpuUs + 500) / 1000);
    }

private:
    static constexpr qint64 kTickMs = 5;

    static qint64 threadCpuUs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }

    void onTick()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 cpuUs = threadCpuUs();
        m_longest = std::max(m_longest, now - m_last - kTickMs);
        m_longestCpuUs = std::max(m_longestCpuUs, cpuUs - m_lastCpuUs);
        m_last = now;
        m_lastCpuUs = cpuUs;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_lastCpuUs = 0;
    qint64 m_longestCpuUs = 0;
};

// Watches every media player's position, as a listener hears it: a position that stands
// still between two advances is a stall (an underrun). The players are found by the reports
// they receive from their engine threads, and followed through their signals by name, so
// the driver needs nothing of the application's code.
class PlaybackWatch final : public QObject
{
    Q_OBJECT
public:
    PlaybackWatch()
    {
        QCoreApplication::instance()->installEventFilter(this);
        m_clock.start();
    }

    QString take()
    {
        return QStringLiteral("%1 %2").arg(std::exchange(m_stalls, 0)).arg(std::exchange(m_longest, 0));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall && !m_players.contains(watched) && watched->inherits("platform::IMediaPlayer")) {
            m_players.insert(watched, Track{});
            connect(watched, SIGNAL(positionChanged(qint64)), this, SLOT(onPosition(qint64)));
            connect(watched, SIGNAL(playbackStateChanged(platform::MediaPlaybackState)), this, SLOT(onState()));
            connect(watched, &QObject::destroyed, this, [this, watched] { m_players.remove(watched); });
        }
        return false;
    }

private Q_SLOTS:
    void onPosition(qint64 ms)
    {
        Track &track = m_players[sender()];
        if (ms <= 0 || ms == track.position)
            return;
        const qint64 now = m_clock.elapsed();
        // Either way: after a stall libVLC may report a live stream's position a little
        // behind the one it reported before.
        if (track.advancedAt >= 0 && now - track.advancedAt > kStallMs) {
            ++m_stalls;
            m_longest = std::max(m_longest, now - track.advancedAt);
        }
        track.position = ms;
        track.advancedAt = now;
    }
    void onState() { m_players[sender()] = Track{}; }

private:
    static constexpr qint64 kStallMs = 1500;
    struct Track
    {
        qint64 position = -1;
        qint64 advancedAt = -1;
    };

    QElapsedTimer m_clock;
    QHash<QObject *, Track> m_players;
    int m_stalls = 0;
    qint64 m_longest = 0;
};

// Counts timer ticks, paints and update requests by receiver, for telling what keeps a
// resting application busy.
class EventCounter final : public QObject
{
public:
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }

    QString take()
    {
        QList<std::pair<qint64, QString>> rows;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            rows.append({it.value(), it.key()});
        std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        QStringList lines;
        for (const auto &[count, who] : rows)
            lines.append(QStringLiteral("%1 %2").arg(who.section(QLatin1Char(' '), 0, 0)).arg(count) + QLatin1Char(' ')
                         + who.section(QLatin1Char(' '), 1));
        m_counts.clear();
        return lines.join(QLatin1Char('\n'));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Timer:
            ++m_counts[QStringLiteral("timer ") + timerName(watched)];
            break;
        case QEvent::Paint:
            ++m_counts[QStringLiteral("paint ") + objectName(watched)];
            break;
        case QEvent::UpdateRequest: {
            // A widget's update() asks its window to draw the next frame: a window's count is
            // the frames it drew, whichever of its widgets asked.
            const auto *widget = qobject_cast<const QWidget *>(watched);
            ++m_counts[QStringLiteral("update ") + objectName(watched)
                       + (widget && widget->isWindow() ? QStringLiteral(" (window: frames drawn)") : QString())];
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    static QString objectName(const QObject *object)
    {
        const QString name = object->objectName();
        const QString own = QLatin1String(object->metaObject()->className()) + (name.isEmpty() ? QString() : QLatin1Char('#') + name);
        // An unnamed one is told apart by the nearest named object holding it.
        if (!name.isEmpty())
            return own;
        for (const QObject *holder = object->parent(); holder; holder = holder->parent()) {
            if (!holder->objectName().isEmpty())
                return own + QStringLiteral(" in ") + QLatin1String(holder->metaObject()->className()) + QLatin1Char('#')
                       + holder->objectName();
        }
        return own;
    }

    // A QTimer says little of itself: it is named by what holds it, with its interval.
    static QString timerName(const QObject *receiver)
    {
        if (const auto *timer = qobject_cast<const QTimer *>(receiver)) {
            const QString holder = timer->parent() ? objectName(timer->parent()) : QStringLiteral("(no parent)");
            return QStringLiteral("QTimer(%1 ms) in %2").arg(timer->interval()).arg(holder);
        }
        return objectName(receiver);
    }

    QHash<QString, qint64> m_counts;
};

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
            const QString line = QString::fromUtf8(m_socket.readLine()).chopped(1);
            m_socket.write(answer(line).toUtf8() + '\n');
            m_socket.flush();
        }
    }

    QString answer(const QString &line)
    {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        if (command == QLatin1String("stall")) {
            if (!m_stalls) {
                m_stalls = std::make_unique<StallWatch>();
                return QStringLiteral("0 0");
            }
            return m_stalls->takeLongest();
        }
        if (command == QLatin1String("counters")) {
            if (!m_counter) {
                m_counter = std::make_unique<EventCounter>();
                return {};
            }
            return escaped(m_counter->take());
        }
        if (command == QLatin1String("playback")) {
            if (!m_playback) {
                m_playback = std::make_unique<PlaybackWatch>();
                return QStringLiteral("0 0");
            }
            return m_playback->take();
        }
        if (command == QLatin1String("click")) {
            QWidget *target = findVisible(rest);
            return target ? reachability::click(target, target->rect().center()) : QStringLiteral("missing");
        }
        if (command == QLatin1String("dclick")) {
            const Arguments arguments = split(rest, 1);
            QWidget *target = findVisible(arguments.name);
            if (!target || arguments.trailing.size() != 1)
                return QStringLiteral("missing");
            testing_support::doubleClick(target, arguments.trailing.at(0).toInt());
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("count"))
            return QString::number(countNamed(rest));
        if (command == QLatin1String("clickat")) {
            const Arguments arguments = split(rest, 2);
            QWidget *target = findVisible(arguments.name);
            if (!target || arguments.trailing.size() != 2)
                return QStringLiteral("missing");
            return reachability::click(target, QPoint(arguments.trailing.at(0).toInt(), arguments.trailing.at(1).toInt()));
        }
        if (command == QLatin1String("clickrow"))
            return clickRow(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1));
        if (command == QLatin1String("clickcell"))
            return clickCell(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1));
        if (command == QLatin1String("size")) {
            const QWidget *target = findVisible(rest);
            return target ? QStringLiteral("%1 %2").arg(target->width()).arg(target->height()) : QStringLiteral("missing");
        }
        if (command == QLatin1String("place")) {
            const QWidget *target = findVisible(rest);
            if (!target)
                return QStringLiteral("missing");
            const QPoint at = target->mapToGlobal(QPoint(0, 0));
            return QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(target->width()).arg(target->height());
        }
        if (command == QLatin1String("screen")) {
            const QWidget *target = findVisible(rest);
            const QScreen *screen = target ? target->window()->screen() : nullptr;
            if (!screen)
                return QStringLiteral("missing");
            const QRect area = screen->availableGeometry();
            return QStringLiteral("%1 %2 %3 %4 %5").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height()).arg(screen->devicePixelRatio());
        }
        if (command == QLatin1String("hover"))
            return hover(rest);
        if (command == QLatin1String("visible"))
            return findVisible(rest) ? QStringLiteral("yes") : QStringLiteral("no");
        if (command == QLatin1String("text")) {
            const QWidget *target = findVisible(rest);
            return target ? escaped(textOf(target)) : QStringLiteral("missing");
        }
        if (command == QLatin1String("property")) {
            // A dynamic property a widget shows a state by (a grey button), as text.
            const Arguments arguments = split(rest, 1);
            const QWidget *target = findVisible(arguments.name);
            if (!target || arguments.trailing.size() != 1)
                return QStringLiteral("missing");
            const QVariant value = target->property(arguments.trailing.at(0).toUtf8().constData());
            return value.isValid() ? escaped(value.toString()) : QStringLiteral("none");
        }
        if (command == QLatin1String("key"))
            return key(rest);
        if (command == QLatin1String("clipboard")) {
            QGuiApplication::clipboard()->setText(unescapedText(rest));
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("type"))
            return type(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1));
        if (command == QLatin1String("drag")) {
            const Arguments arguments = split(rest, 2);
            return arguments.trailing.size() == 2 ? drag(arguments.name, arguments.trailing.at(0), arguments.trailing.at(1))
                                                  : QStringLiteral("missing");
        }
        if (command == QLatin1String("memory"))
            return memory();
        if (command == QLatin1String("trim")) {
            malloc_trim(0);
            return QStringLiteral("ok");
        }
        if (command == QLatin1String("scrollto")) {
            QWidget *target = findVisible(rest);
            if (!target)
                return QStringLiteral("missing");
            for (QWidget *holder = target->parentWidget(); holder; holder = holder->parentWidget()) {
                // To the middle of the area, clear of bars laid over its edges.
                if (auto *area = qobject_cast<QScrollArea *>(holder))
                    area->ensureWidgetVisible(target, 50, std::max(50, (area->viewport()->height() - target->height()) / 2));
            }
            return QStringLiteral("ok");
        }
        return QStringLiteral("unknown command");
    }

    static QString memory()
    {
        const struct mallinfo2 heap = mallinfo2();
        qsizetype objects = 0;
        for (const QWidget *top : QApplication::topLevelWidgets())
            objects += 1 + top->findChildren<QObject *>().size();
        return QStringLiteral("%1 %2 %3 %4")
            .arg((heap.uordblks + heap.hblkhd) / 1024)
            .arg(heap.fordblks / 1024)
            .arg(QApplication::allWidgets().size())
            .arg(objects);
    }

    static QString clickRow(const QString &name, const QString &text) { return clickItem(name, text, false); }
    static QString clickCell(const QString &name, const QString &text) { return clickItem(name, text, true); }

    // The first item of column 0 (or of any column, for cells) showing text, clicked where
    // it lies in the view's viewport.
    static QString clickItem(const QString &name, const QString &text, bool anyEnabledCell)
    {
        auto *view = qobject_cast<QAbstractItemView *>(findVisible(name));
        if (!view || !view->model())
            return QStringLiteral("missing");
        const QAbstractItemModel *model = view->model();
        const int columns = anyEnabledCell ? model->columnCount(view->rootIndex()) : 1;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            for (int column = 0; column < columns; ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                if (index.data(Qt::DisplayRole).toString() != text)
                    continue;
                if (anyEnabledCell && !(model->flags(index) & Qt::ItemIsEnabled))
                    continue;
                const QRect rect = view->visualRect(index);
                if (!view->viewport()->rect().contains(rect.center()))
                    return QStringLiteral("missing");
                return reachability::click(view->viewport(), rect.center());
            }
        }
        return QStringLiteral("missing");
    }

    static QString type(const QString &name, const QString &text)
    {
        QWidget *target = findVisible(name);
        if (!target)
            return QStringLiteral("missing");
        if (!target->isEnabled() || target->focusPolicy() == Qt::NoFocus || target->testAttribute(Qt::WA_TransparentForMouseEvents))
            return QStringLiteral("disabled");
        target->activateWindow();
        target->setFocus(Qt::MouseFocusReason);
        QWidget *receiver = QApplication::focusWidget();
        if (receiver != target && !target->isAncestorOf(receiver))
            return QStringLiteral("disabled");
        // One key per character (a pair of surrogates is one), carrying its text as a
        // keyboard or an input method hands it over.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString key = text.mid(i, length);
            i += length - 1;
            const int code = key.size() == 1 && key.at(0).unicode() < 0x80 ? key.at(0).toUpper().unicode() : 0;
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, key);
            QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, key);
            QApplication::sendEvent(receiver, &press);
            QApplication::sendEvent(receiver, &release);
        }
        return QStringLiteral("ok");
    }

    // A key ("Tab", "Escape", "Ctrl+W") pressed and released through the window system, on
    // the window that has the focus: it reaches the application as a listener's key does.
    static QString key(const QString &name)
    {
        const QKeySequence sequence = QKeySequence::fromString(name.trimmed(), QKeySequence::PortableText);
        if (sequence.isEmpty())
            return QStringLiteral("missing");
        QWindow *window = QGuiApplication::focusWindow();
        if (!window) {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top->windowHandle()) {
                    window = top->windowHandle();
                    break;
                }
            }
        }
        if (!window)
            return QStringLiteral("missing");
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(window, combination.key(), combination.keyboardModifiers());
        return QStringLiteral("ok");
    }

    static QString hover(const QString &rest)
    {
        static const QRegularExpression share(QStringLiteral("^[0-9.]+,[0-9.]+$"));
        Arguments arguments = split(rest, 1);
        if (arguments.trailing.size() == 1 && !share.match(arguments.trailing.first()).hasMatch())
            arguments = Arguments{rest, {}};
        QWidget *target = findVisible(arguments.name);
        if (!target)
            return QStringLiteral("missing");
        QWidget *window = target->window();
        const QPoint point = arguments.trailing.isEmpty() ? target->rect().center() : pointOf(target, arguments.trailing.first());
        QTest::mouseMove(window->windowHandle(), target->mapTo(window, point));
        return QStringLiteral("ok");
    }

    // A point of the target as "X,Y" shares of its width and height, or a share of its width
    // at half its height.
    static QPoint pointOf(const QWidget *target, const QString &share)
    {
        const double x = share.section(QLatin1Char(','), 0, 0).toDouble();
        const QString y = share.section(QLatin1Char(','), 1, 1);
        return QPoint(qRound(x * (target->width() - 1)),
                      y.isEmpty() ? target->height() / 2 : qRound(y.toDouble() * (target->height() - 1)));
    }

    static QString drag(const QString &name, const QString &from, const QString &to)
    {
        QWidget *target = findVisible(name);
        if (!target)
            return QStringLiteral("missing");
        QWidget *window = target->window();
        const QPoint start = target->mapTo(window, pointOf(target, from));
        const QPoint end = target->mapTo(window, pointOf(target, to));
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window->windowHandle(), start + (end - start) * step / 10);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, end);
        return QStringLiteral("ok");
    }

    QLocalSocket m_socket;
    std::unique_ptr<StallWatch> m_stalls;
    std::unique_ptr<EventCounter> m_counter;
    std::unique_ptr<PlaybackWatch> m_playback;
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
