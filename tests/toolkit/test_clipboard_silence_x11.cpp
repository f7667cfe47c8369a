// A paste from a clipboard owner that never answers, on a real X server: Xvfb, an owner
// that takes the CLIPBOARD selection and then reads no request, and a one-line field on the
// xcb platform that gets three Ctrl+V presses 150 ms apart through the server
// (tests/x11_clipboard_probe).
#include "testkit/wait.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A process that is killed when the test ends.
struct Running
{
    Running() { process.setProcessChannelMode(QProcess::MergedChannels); }
    ~Running()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Waits for a line of output holding text; the output so far.
    bool says(const QString &text, int timeoutMs)
    {
        return testing_support::waitUntil(
                   [&] {
                       output += QString::fromUtf8(process.readAll());
                       return output.contains(text) || process.state() == QProcess::NotRunning;
                   },
                   timeoutMs)
               && output.contains(text);
    }
    QProcess process;
    QString output;
};

} // namespace

TEST(ClipboardSilenceOnX11, ThreePressesFromAnOwnerThatNeverAnswersWaitOnce)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(DOD_XVFB))) << "Xvfb is missing (scripts/install-deps installs it)";
    // The server picks a free display and writes its number on the descriptor named.
    Running server;
    server.process.start(QStringLiteral(DOD_XVFB), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                                    QStringLiteral("640x480x24")});
    ASSERT_TRUE(server.says(QStringLiteral("\n"), testing_support::scaledLimitMs(10000))) << server.output.toStdString();
    const QString display = QLatin1Char(':') + server.output.section(QLatin1Char('\n'), 0, 0).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    Running owner;
    owner.process.setProcessEnvironment(env);
    owner.process.start(QStringLiteral(DOD_X11_CLIPBOARD_PROBE), {QStringLiteral("owner")});
    ASSERT_TRUE(owner.says(QStringLiteral("owning"), testing_support::scaledLimitMs(10000))) << owner.output.toStdString();

    Running field;
    field.process.setProcessEnvironment(env);
    field.process.start(QStringLiteral(DOD_X11_CLIPBOARD_PROBE), {QStringLiteral("paste"), QStringLiteral("3"), QStringLiteral("150")});
    ASSERT_TRUE(field.says(QStringLiteral("pastes "), testing_support::scaledLimitMs(90000))) << field.output.toStdString();
    const QRegularExpressionMatch result =
        QRegularExpression(QStringLiteral("pastes (\\d+) slow (\\d+) longest (\\d+) total (\\d+) text (.*)")).match(field.output);
    ASSERT_TRUE(result.hasMatch()) << field.output.toStdString();
    SCOPED_TRACE(field.output.toStdString());
    // One press waited for the owner (Qt waits 5 s), the others not at all, all of them less
    // than two such waits; nothing was pasted. Qt hands on two or three of the presses that
    // arrived while it waited (three presses cost two waits before: 10 s).
    EXPECT_GE(result.captured(1).toInt(), 2);
    EXPECT_EQ(result.captured(2).toInt(), 1);
    EXPECT_GE(result.captured(3).toInt(), 4000);
    EXPECT_LT(result.captured(4).toInt(), 9000);
    EXPECT_TRUE(result.captured(5).trimmed().isEmpty());
}
