#include "platform/url_launcher.h"
#include "testkit/wait.h"
#include "tests/support/fake_url_launcher.h"

#include <QElapsedTimer>
#include <QGuiApplication>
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
