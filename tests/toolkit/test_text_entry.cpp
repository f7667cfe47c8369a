// Text as it enters a field (typed, pasted, dropped, composed) and as others' text is shown,
// and a clipboard owner that does not answer.
#include "tests/support/test_helpers.h"
#include "toolkit/bounded_line_edit.h"
#include "toolkit/others_text.h"
#include "toolkit/plain_text_input.h"
#include "toolkit/sent_text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

using toolkit::plain_text_input::cleaned;
using toolkit::plain_text_input::entering;
using toolkit::plain_text_input::Lines;

namespace {

const QString kFsi(QChar(toolkit::others_text::kIsolateStart));
const QString kPdi(QChar(toolkit::others_text::kIsolateEnd));

// A UTF-16 literal whole, NUL characters included.
template<qsizetype N>
QString u(const char16_t (&text)[N])
{
    return QString::fromUtf16(text, N - 1);
}

} // namespace

TEST(TextEntry, WhatComesInIsKeptCleanedByTheKindOfField)
{
    struct Case
    {
        const char *name;
        QString in;
        QString oneLine;
        QString manyLines;
    };
    const Case cases[] = {
        {"NUL and other C0 controls go", u(u"A\0B\x01\x07"
                                           u"C\x1b"
                                           u"D"),
         u(u"ABCD"), u(u"ABCD")},
        {"an escape sequence loses its ESC only", u(u"\x1b[31mRED\x1b[0m"), u(u"[31mRED[0m"), u(u"[31mRED[0m")},
        {"DEL and C1 controls go", u(u"a\x7f"
                                     u"b\x80"
                                     u"c\x9f"
                                     u"d"),
         u(u"abcd"), u(u"abcd")},
        {"every line break is one", u(u"a\r\nb\rc\nd\x2028"
                                      u"e\x2029"
                                      u"f\x85"
                                      u"g"),
         u(u"a b c d e f g"), u(u"a\nb\nc\nd\ne\nf\ng")},
        {"a tab is a space", u(u"a\tb"), u(u"a b"), u(u"a b")},
        {"a paired override stays, its line's own", u(u"\x202e"
                                                      u"evil\x202c end"),
         u(u"\x202e"
           u"evil\x202c end"),
         u(u"\x202e"
           u"evil\x202c end")},
        {"an override never closed goes", u(u"x \x202e"
                                            u"evil"),
         u(u"x evil"), u(u"x evil")},
        {"a closing mark with nothing open goes", u(u"\x202c"
                                                    u"x\x2069"),
         u(u"x"), u(u"x")},
        {"an isolate's PDI ends the embedding opened inside it, which goes", u(u"\x2067"
                                                                               u"a\x202b"
                                                                               u"b\x2069"
                                                                               u"c"),
         u(u"\x2067"
           u"ab\x2069"
           u"c"),
         u(u"\x2067"
           u"ab\x2069"
           u"c")},
        {"a PDF does not close across an isolate", u(u"\x202b"
                                                     u"a\x2068"
                                                     u"b\x202c"
                                                     u"c\x2069"
                                                     u"d\x202c"),
         u(u"\x202b"
           u"a\x2068"
           u"bc\x2069"
           u"d\x202c"),
         u(u"\x202b"
           u"a\x2068"
           u"bc\x2069"
           u"d\x202c")},
        {"marks pair within a line", u(u"\x202e"
                                       u"a\nb\x202c"),
         u(u"a b"), u(u"a\nb")},
        {"Hangul, emoji and their joiners stay", u(u"가\U0001F468\x200d\U0001F469 \x200f"), u(u"가\U0001F468\x200d\U0001F469 \x200f"),
         u(u"가\U0001F468\x200d\U0001F469 \x200f")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleaned(c.in, Lines::one), c.oneLine);
        EXPECT_EQ(cleaned(c.in, Lines::many), c.manyLines);
    }
    // Cut to the room left, a mark whose partner was cut off goes too; never half a pair.
    EXPECT_EQ(entering(u(u"ab\x202e"
                         u"cd\x202c"),
                       Lines::one, 4),
              QStringLiteral("abc"));
    EXPECT_EQ(entering(u(u"ab\x202e"
                         u"cd\x202c"),
                       Lines::one, 5),
              QStringLiteral("abcd"));
    EXPECT_EQ(entering(u(u"\x07"
                         u"ab\U0001F600"),
                       Lines::many, 3),
              QStringLiteral("ab"));
}

TEST(OthersText, EachLineIsShownAsAnIsolatedRunCleanedOfWhatWouldEscapeIt)
{
    using toolkit::others_text::isolated;
    struct Case
    {
        const char *name;
        QString written;
        QString shown;
    };
    const Case cases[] = {
        {"nothing stays nothing", QString(), QString()},
        {"a line", u(u"안녕"), kFsi + u(u"안녕") + kPdi},
        {"each line on its own, an empty one empty", u(u"a\n\nb"), kFsi + u(u"a") + kPdi + u(u"\n\n") + kFsi + u(u"b") + kPdi},
        {"a stray PDI cannot end the run early", u(u"x\x2069\x202e"
                                                   u"y"),
         kFsi + u(u"xy") + kPdi},
        {"a paired override stays inside", u(u"\x202e"
                                             u"evil\x202c end"),
         kFsi + u(u"\x202e"
                  u"evil\x202c end")
             + kPdi},
        {"controls go", u(u"A\0B\x1b[0m"), kFsi + u(u"AB[0m") + kPdi},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isolated(c.written), c.shown);
    }
    // Shown on a label: plain text, never markup.
    std::unique_ptr<QLabel> label(toolkit::others_text::label(QStringLiteral("<b>별</b>")));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), kFsi + u(u"<b>별</b>") + kPdi);
    // Cut to a width: the ellipsis inside the run, the run closed.
    const QFontMetrics metrics(label->font());
    const QString cut = toolkit::others_text::elided(QString(200, QLatin1Char('w')) + u(u"\x202e"), metrics, Qt::ElideRight, 60);
    EXPECT_TRUE(cut.startsWith(kFsi));
    EXPECT_TRUE(cut.endsWith(QString(QChar(0x2026)) + kPdi));
    EXPECT_FALSE(cut.contains(QChar(0x202E)));
}

namespace {

// A one-line field in a window of its own, with the keyboard.
struct LineFieldWindow
{
    explicit LineFieldWindow(int maxLength = 40)
        : field(new BoundedLineEdit(maxLength))
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(field);
        window.resize(300, 100);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
        field->setFocus();
    }
    ~LineFieldWindow() { QGuiApplication::clipboard()->clear(); }

    void paste() { QTest::keyClick(window.windowHandle(), Qt::Key_V, Qt::ControlModifier); }

    QWidget window;
    BoundedLineEdit *field;
};

} // namespace

// Every way in gives the field the same cleaned line: the clipboard, a drop, the input
// method and a key whose text holds controls.
TEST(TextEntry, ALineFieldKeepsWhatComesInByEveryWayCleanedToOneLine)
{
    const QString messy = u(u"A\0B\x01\x07\x1b[31mRED\x1b[0m\t\x202e"
                            u"evil\x202c end\r\nnext \x202e"
                            u"leak");
    const QString kept = u(u"AB[31mRED[0m \x202e"
                           u"evil\x202c end next leak");
    LineFieldWindow w(100);

    QGuiApplication::clipboard()->setText(messy);
    w.paste();
    EXPECT_EQ(w.field->text(), kept) << "paste";

    w.field->clear();
    QMimeData dropped;
    dropped.setText(messy);
    const QPoint at = w.field->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.field, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.field, &move);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.field, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(w.field->text(), kept) << "drop";

    w.field->clear();
    QInputMethodEvent composed;
    composed.setCommitString(messy);
    QApplication::sendEvent(w.field, &composed);
    EXPECT_EQ(w.field->text(), kept) << "input method";

    w.field->clear();
    QTest::keyClick(w.window.windowHandle(), Qt::Key_X);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, u(u"y\x07\x202e"));
    QApplication::sendEvent(w.field, &press);
    QTest::keyClick(w.window.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(w.field->text(), QStringLiteral("xy")) << "keys";
}

namespace {

// Clipboard data whose owner never answers: asked for its formats, it holds the caller as
// Qt's wait for a silent owner does (shortened here to a little over the mark's threshold)
// and answers nothing.
class SilentOwnerData : public QMimeData
{
public:
    explicit SilentOwnerData(int &asks)
        : m_asks(asks)
    {
    }
    QStringList formats() const override
    {
        ++m_asks;
        QThread::msleep(toolkit::plain_text_input::kUnansweredAfterMs + 100);
        return {};
    }

private:
    int &m_asks;
};

} // namespace

// Three pastes in a row from an owner that does not answer wait once; the field keeps what
// it had. A new owner (here this program copying) is asked at once again.
TEST(ClipboardSilence, ThreePastesFromAnOwnerThatDoesNotAnswerWaitOnce)
{
    LineFieldWindow w;
    w.field->setText(QStringLiteral("kept"));
    int asks = 0;
    QGuiApplication::clipboard()->setMimeData(new SilentOwnerData(asks));
    QList<qint64> took;
    for (int press = 0; press < 3; ++press) {
        QElapsedTimer timer;
        timer.start();
        w.paste();
        took.append(timer.elapsed());
    }
    EXPECT_EQ(asks, 1);
    EXPECT_GE(took.at(0), toolkit::plain_text_input::kUnansweredAfterMs);
    // The later presses do not wait for the owner again.
    EXPECT_LT(took.at(1), toolkit::plain_text_input::kUnansweredAfterMs);
    EXPECT_LT(took.at(2), toolkit::plain_text_input::kUnansweredAfterMs);
    EXPECT_EQ(w.field->text(), QStringLiteral("kept"));

    // The menu's paste is offered off without asking again.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, w.field->rect().center(), w.field->mapToGlobal(w.field->rect().center()));
    QApplication::sendEvent(w.field, &menuEvent);
    QMenu *menu = w.field->findChild<QMenu *>(QStringLiteral("qt_edit_menu"));
    ASSERT_NE(menu, nullptr);
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
            EXPECT_FALSE(action->isEnabled());
        }
    }
    menu->close();
    EXPECT_EQ(asks, 1);

    // Something new on the clipboard is pasted at once.
    QGuiApplication::clipboard()->setText(QStringLiteral(" new"));
    w.field->end(false);
    w.paste();
    EXPECT_EQ(w.field->text(), QStringLiteral("kept new"));
}

// Once a send was made only what it sent leaves the field: what the listener typed while it
// went stays, and a text rewritten meanwhile is kept whole. The field's cursor stays in what
// the listener typed.
TEST(SentText, OnlyWhatWasSentLeavesTheField)
{
    struct Case
    {
        const char *name;
        QString typed;
        QString sent;
        QString left;
    };
    const Case cases[] = {
        {"nothing typed since", QStringLiteral("안녕"), QStringLiteral("안녕"), QString()},
        {"typed on after it", QStringLiteral("안녕하세요 또"), QStringLiteral("안녕하세요"), QStringLiteral("또")},
        {"typed on without a space", QStringLiteral("AB"), QStringLiteral("A"), QStringLiteral("B")},
        {"blanks around what was sent", QStringLiteral("  ㅋㅋ \n다음"), QStringLiteral("ㅋㅋ"), QStringLiteral("다음")},
        {"sent with blanks, the field trimmed", QStringLiteral("ㅋㅋ"), QStringLiteral(" ㅋㅋ\n"), QString()},
        {"cleared and typed anew", QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("B")},
        {"rewritten meanwhile", QStringLiteral("안녕하세여"), QStringLiteral("안녕하세요"), QStringLiteral("안녕하세여")},
        {"an emoji alone was sent", QStringLiteral("B"), QString(), QStringLiteral("B")},
    };
    QPlainTextEdit many;
    QLineEdit one;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        many.setPlainText(c.typed);
        QTextCursor end = many.textCursor();
        end.movePosition(QTextCursor::End);
        many.setTextCursor(end);
        EXPECT_EQ(toolkit::sent_text::take(&many, c.sent), c.left.isEmpty());
        EXPECT_EQ(many.toPlainText(), c.left);
        EXPECT_EQ(many.textCursor().position(), c.left.size());
        one.setText(QString(c.typed).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        one.end(false);
        const QString oneLeft = QString(c.left).replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_EQ(toolkit::sent_text::take(&one, c.sent), oneLeft.isEmpty());
        EXPECT_EQ(one.text(), oneLeft);
        EXPECT_EQ(one.cursorPosition(), oneLeft.size());
    }
}
