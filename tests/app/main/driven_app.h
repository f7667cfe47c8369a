#pragma once

// The whole application driven end to end: rozizi_app offscreen against the stand-in, its
// widgets driven by object name through the test driver plug-in (tests/e2e_driver), checked
// in its log and in the stand-in's request log.
#include "testkit/app_process.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace apprun {

class DrivenAppTest : public ::testing::Test
{
protected:
    static constexpr int kTimeoutMs = 30000;
    // A paste from another program as the driver's clipboard command writes it: NUL, SOH, BEL,
    // ESC colour codes, a tab, a closed right-to-left override ("evil"), CR LF and an override
    // never closed ("leak").
    static inline const QString kPastedControlsAndMarks = QStringLiteral(
        "A\\u0000B\\u0001\\u0007\\u001b[31mRED\\u001b[0m\\u0009\\u202eevil\\u202c end\\u000d\\u000anext \\u202eleak");

    // What a test needs beyond the defaults: the stand-in's options, and what goes into the
    // application's home before it starts.
    virtual QStringList standinOptions() const { return {}; }
    virtual void prepareHome() {}
    // The application's own environment and command line beyond the driver's.
    virtual QProcessEnvironment appEnvironment() const { return {}; }
    virtual QStringList appArguments() const { return {}; }

    void SetUp() override
    {
        ASSERT_TRUE(run.startStandin(standinOptions())) << run.standin.output().toStdString();
        prepareHome();
        const QString name = QStringLiteral("dod-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
        ASSERT_TRUE(server.listen(name)) << server.errorString().toStdString();
        startDrivenApp();
    }
    // Starts the application (again, once the one before has ended: the same home, the same
    // stand-in) and waits for its driver to connect.
    void startDrivenApp()
    {
        app.reset();
        QProcessEnvironment driver = appEnvironment();
        driver.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(DOD_E2E_PLUGIN_DIR));
        driver.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("dode2edriver:") + server.fullServerName());
        run.startApp(driver, appArguments());
        ASSERT_TRUE(testing_support::waitUntil(
            [&] {
                if (server.hasPendingConnections())
                    app.reset(server.nextPendingConnection());
                return app || !run.app.isRunning();
            },
            kTimeoutMs))
            << "the driver did not connect";
        ASSERT_TRUE(app);
    }
    void TearDown() override
    {
        if (HasFailure()) {
            std::cerr << "--- application output ---\n"
                      << run.app.output().toStdString()
                      << "--- stand-in output ---\n"
                      << run.standin.output().toStdString();
        }
        run.stop();
    }

    // Sends a driver command and answers its reply.
    QString ask(const QString &command)
    {
        app->write(command.toUtf8() + '\n');
        app->flush();
        const bool replied = testing_support::waitUntil([&] { return app->canReadLine() || !run.app.isRunning(); }, kTimeoutMs);
        return replied && app->canReadLine() ? QString::fromUtf8(app->readLine()).trimmed() : QStringLiteral("no reply");
    }
    // Clicks the widget as soon as nothing lies over it (during the intro everything below
    // the guide is covered).
    bool click(const QString &name)
    {
        QString reply;
        const bool clicked = testing_support::waitUntil(
            [&] {
                reply = ask(QStringLiteral("click ") + name);
                return reply == QLatin1String("ok") || !run.app.isRunning();
            },
            kTimeoutMs);
        if (!clicked || reply != QLatin1String("ok"))
            ADD_FAILURE() << "click " << name.toStdString() << ": " << reply.toStdString();
        return reply == QLatin1String("ok");
    }
    // A click at a share of the widget's width (at most 5 px from its right end), at half its
    // height, once the widget takes it: a tab of a strip whose tabs share it evenly.
    bool clickAcross(const QString &name, double share)
    {
        QString reply;
        const bool clicked = testing_support::waitUntil(
            [&] {
                const QStringList size = ask(QStringLiteral("size ") + name).split(QLatin1Char(' '));
                if (size.size() != 2)
                    return !run.app.isRunning();
                const int x = std::min(int(size.at(0).toInt() * share), size.at(0).toInt() - 5);
                reply = ask(QStringLiteral("clickat %1 %2 %3").arg(name).arg(x).arg(size.at(1).toInt() / 2));
                return reply == QLatin1String("ok") || !run.app.isRunning();
            },
            kTimeoutMs);
        if (!clicked || reply != QLatin1String("ok"))
            ADD_FAILURE() << "clickat " << name.toStdString() << ": " << reply.toStdString();
        return reply == QLatin1String("ok");
    }
    // Hovers over name until the widget shown answers visible ("yes") or hidden ("no"): a
    // header that is still collapsing or expanding does not turn round on a hover, so the
    // mouse goes on moving over name (between two points of it, as a mouse that rests
    // sends nothing) until the hover takes.
    bool hoverUntil(const QString &name, const QString &shown, const QString &visible = QStringLiteral("yes"))
    {
        int moves = 0;
        return testing_support::waitUntil(
                   [&] {
                       const QString point = ++moves % 2 ? QStringLiteral(" 0.4,0.5") : QStringLiteral(" 0.6,0.5");
                       if (ask(QStringLiteral("hover ") + name + point) != QLatin1String("ok"))
                           return !run.app.isRunning();
                       return testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + shown) == visible; }, 300)
                              || !run.app.isRunning();
                   },
                   kTimeoutMs)
               && ask(QStringLiteral("visible ") + shown) == visible;
    }
    // Puts text (in the driver's escapes: "\\uXXXX", "\\n") on the clipboard as another
    // program copying it would, clicks field until it has the keyboard and presses Ctrl+V, until
    // the field holds something: a listener clicks and pastes again when a page that still
    // settles took the keyboard back before the keys came.
    bool pasteInto(const QString &field, const QString &escapedText)
    {
        if (ask(QStringLiteral("clipboard ") + escapedText) != QLatin1String("ok"))
            return false;
        const QString before = ask(QStringLiteral("text ") + field);
        return testing_support::waitUntil(
            [&] {
                const bool focused =
                    click(field)
                    && testing_support::waitUntil([&] { return ask(QStringLiteral("property ") + field + QStringLiteral(" focus")) == QLatin1String("true"); },
                                                  1000);
                if (!focused || ask(QStringLiteral("key Ctrl+V")) != QLatin1String("ok"))
                    return !run.app.isRunning();
                return ask(QStringLiteral("text ") + field) != before || !run.app.isRunning();
            },
            kTimeoutMs);
    }
    // The numbers of the live segments of stream (its name in the stand-in's addresses, such
    // as "vav939") the stand-in was asked for after the offset in its output, in the order
    // asked.
    QList<qint64> segmentsAfter(const QString &stream, qsizetype offset)
    {
        const QRegularExpression segment(QStringLiteral("GET /%1/_definst_/%1\\.stream/media_(\\d+)\\.ts").arg(QRegularExpression::escape(stream)));
        QList<qint64> numbers;
        auto it = segment.globalMatch(QString::fromUtf8(run.standin.output().mid(offset)));
        while (it.hasNext())
            numbers.append(it.next().captured(1).toLongLong());
        return numbers;
    }
    bool becomesVisible(const QString &name)
    {
        return testing_support::waitUntil([&] { return ask(QStringLiteral("visible ") + name) == QLatin1String("yes"); }, kTimeoutMs);
    }
    // The query of the stand-in's first logged GET of path on server ("statistics", ...), as
    // soon as it is logged; empty when none comes.
    QString standinQuery(const QString &serverName, const QString &path)
    {
        const QRegularExpression request(QStringLiteral("\\[standin ") + QRegularExpression::escape(serverName) + QStringLiteral("\\] GET ")
                                         + QRegularExpression::escape(path) + QStringLiteral("\\?(\\S*)"));
        QRegularExpressionMatch found;
        testing_support::waitUntil(
            [&] {
                found = request.match(QString::fromUtf8(run.standin.output()));
                return found.hasMatch();
            },
            kTimeoutMs);
        return found.hasMatch() ? found.captured(1) : QString();
    }
    bool appLogs(const QString &text)
    {
        return testing_support::waitUntil([&] { return run.app.output().contains(text.toUtf8()) || !run.app.isRunning(); }, kTimeoutMs)
               && run.app.output().contains(text.toUtf8());
    }

    apprun::AppRun run{QStringLiteral(DOD_APP_BINARY), QStringLiteral(DOD_STANDIN_BINARY)};
    QLocalServer server;
    std::unique_ptr<QLocalSocket> app;
};

} // namespace apprun
