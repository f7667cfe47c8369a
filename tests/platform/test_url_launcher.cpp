#include "platform/input_clock.h"
#include "platform/url_launcher.h"
#include "testkit/wait.h"
#include "tests/support/fake_url_launcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

#include <gtest/gtest.h>

// Both clicks of a double click on a link ask for the same page: the browser gets it once.
// Another page, the same page once the interval is over, or a newly installed launcher, go
// through as asked.
TEST(UrlLauncher, TheSameAddressWithinADoubleClickIsHandedOnOnce)
{
    const QUrl page(QStringLiteral("https://example.invalid/event"));
    const QUrl other(QStringLiteral("https://example.invalid/other"));
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QElapsedTimer clock;
    {
        fakes::FakeUrlLauncher fake;
        clock.start();
        EXPECT_TRUE(platform::urlLauncher().launch(page));
        EXPECT_TRUE(platform::urlLauncher().launch(page)); // already on its way
        EXPECT_TRUE(platform::urlLauncher().launch(other));
        EXPECT_EQ(fake.launched, (QList<QUrl>{page, other}));
        ASSERT_TRUE(testing_support::waitUntil([&] { return clock.elapsed() > interval + 20; }));
        EXPECT_TRUE(platform::urlLauncher().launch(other));
        EXPECT_EQ(fake.launched, (QList<QUrl>{page, other, other}));
    }
    fakes::FakeUrlLauncher next;
    EXPECT_TRUE(platform::urlLauncher().launch(other));
    EXPECT_EQ(next.launched, QList<QUrl>{other});
}

// A busy application may handle both clicks of a double click long after the listener made
// them: the clicks' own times still tell one double click from two clicks.
TEST(UrlLauncher, ADoubleClickHandledLateStillOpensOnce)
{
    platform::InputClock::watch();
    const QUrl page(QStringLiteral("https://example.invalid/late"));
    const unsigned long interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QObject receiver;
    const auto clickAt = [&](unsigned long at) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            event.setTimestamp(at);
            QCoreApplication::sendEvent(&receiver, &event);
        }
    };
    const unsigned long start = platform::InputClock::latest().value_or(0) + 100'000;
    fakes::FakeUrlLauncher fake;
    clickAt(start);
    EXPECT_TRUE(platform::urlLauncher().launch(page));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(testing_support::waitUntil([&] { return clock.elapsed() > qint64(interval) + 20; }));
    clickAt(start + 100); // the second click of the double click, handled late
    EXPECT_TRUE(platform::urlLauncher().launch(page));
    EXPECT_EQ(fake.launched, QList<QUrl>{page});
    clickAt(start + 100 + interval + 50); // a click of its own
    EXPECT_TRUE(platform::urlLauncher().launch(page));
    EXPECT_EQ(fake.launched, (QList<QUrl>{page, page}));
}
