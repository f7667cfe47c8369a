/*
 * Checks what text fields let in from the clipboard, a drop, the input method, the context menu
 * and the keys. Each test puts real fields in an active window, sets up the incoming data, sends
 * Qt events and compares the text that results. Mime data classes defined here stand in for
 * clipboard owners that vanish or that count how often they are asked. The limit of a field is
 * counted in UTF-16 units, and what does not fit is cut before it goes in.
 */
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/replies/text_field_area.h"
#include "tests/support/long_paste.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {

// Clipboard data whose owner went away while its formats were asked for: the clipboard is
// emptied, which deletes this data before the answer returns.
class VanishingMimeData : public QMimeData
{
public:
    QStringList formats() const override
    {
        // The list is a local, so it can still be returned after the clear below has deleted this
        // object. No member may be touched from that point on.
        const QStringList offered{QStringLiteral("text/plain"), QStringLiteral("text/html")};
        QGuiApplication::clipboard()->clear(); // deletes this
        return offered;
    }

protected:
    // A field that went on to ask for data would show this word, while the tests expect it to hold
    // just "ab".
    QVariant retrieveData(const QString &, QMetaType) const override { return QStringLiteral("planted"); }
};

// Clipboard data that counts how often it is asked: for its formats, and for its data.
class CountingMimeData : public QMimeData
{
public:
    // The counters belong to the test and are held by reference, since the clipboard takes
    // ownership of this object and may delete it before the counts are read. They have to outlive
    // every ask.
    CountingMimeData(QStringList offered, QString text, int &formatAsks, int &dataAsks)
        : m_offered(std::move(offered))
        , m_text(std::move(text))
        , m_formatAsks(formatAsks)
        , m_dataAsks(dataAsks)
    {
    }
    QStringList formats() const override
    {
        ++m_formatAsks;
        return m_offered;
    }

protected:
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        ++m_dataAsks;
        // Every ask is counted, but text comes back only for a text/plain format, and only if that
        // format was offered. A field that asks for text/html gets an empty QVariant.
        return format.startsWith(QLatin1String("text/plain")) && m_offered.contains(QStringLiteral("text/plain")) ? QVariant(m_text) : QVariant();
    }

private:
    QStringList m_offered;
    QString m_text;
    int &m_formatAsks;
    int &m_dataAsks;
};

// Holds a counted field and a reply field in one active window. The tests send keys to the window
// handle, not to a widget, so they reach whichever field has the focus, and that needs the window
// to be active.
struct FieldsWindow
{
    FieldsWindow()
    {
        auto *column = new QVBoxLayout(&window);
        counted = new CountedTextEdit(8);
        area = new TextFieldArea;
        column->addWidget(counted);
        column->addWidget(area);
        window.resize(300, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }
    // Runs before the members are destroyed, so the clipboard is emptied while the fields still
    // exist, and the next case does not start with this one's data.
    ~FieldsWindow() { QGuiApplication::clipboard()->clear(); }

    QWidget window;
    // Both fields become children of the window through its layout and are deleted with it.
    CountedTextEdit *counted = nullptr;
    TextFieldArea *area = nullptr;
};

} // namespace

TEST(PlainTextArea, CtrlVPastesOnlyPlainTextAndAClipboardWithoutAnAnswerPastesNothing)
{
    struct Case
    {
        const char *name;
        // A factory and not an object: the clipboard takes ownership of what it is given, and each
        // case pastes into two fields, so each paste needs data of its own.
        std::function<QMimeData *()> clipboard;
        QString afterPaste; // in a field holding "ab" (the counted field takes 8 characters)
    };
    const auto text = [](QString plain, QString html = {}) {
        return [plain, html] {
            auto *data = new QMimeData;
            data->setText(plain);
            if (!html.isEmpty())
                data->setHtml(html);
            return data;
        };
    };
    const Case cases[] = {
        {"plain text", text(QStringLiteral("xyz")), QStringLiteral("abxyz")},
        {"rich text goes in as its plain text", text(QStringLiteral("bold"), QStringLiteral("<b>bold</b>")), QStringLiteral("abbold")},
        {"no formats: an owner that did not answer", [] { return new QMimeData; }, QStringLiteral("ab")},
        {"data deleted while it is read", [] { return new VanishingMimeData; }, QStringLiteral("ab")},
    };
    for (const Case &c : cases) {
        FieldsWindow w;
        for (QPlainTextEdit *field : {static_cast<QPlainTextEdit *>(w.counted), w.area->field()}) {
            SCOPED_TRACE(c.name);
            field->setFocus();
            QTest::keyClick(w.window.windowHandle(), Qt::Key_A);
            QTest::keyClick(w.window.windowHandle(), Qt::Key_B);
            ASSERT_EQ(field->toPlainText(), QStringLiteral("ab"));
            // Set only after "ab" has been typed and checked, so that a wrong result below comes
            // from the paste and not from the typing.
            QGuiApplication::clipboard()->setMimeData(c.clipboard());
            QTest::keyClick(w.window.windowHandle(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field->toPlainText(), c.afterPaste);
            // The field still takes what is typed.
            QTest::keyClick(w.window.windowHandle(), Qt::Key_C);
            EXPECT_EQ(field->toPlainText(), c.afterPaste + QLatin1Char('c'));
        }
    }
}

namespace {

// One field of each kind, in a window of its own.
struct BoundedFields
{
    BoundedFields()
    {
        auto *column = new QVBoxLayout(&window);
        for (QWidget *field : fields)
            column->addWidget(field);
        window.resize(300, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }
    ~BoundedFields() { QGuiApplication::clipboard()->clear(); }

    // All four fields get the same limit, so one table of expected texts serves them all.
    static constexpr int kLimit = 8;
    QWidget window;
    // The order matters: the tests for one-line fields pick entries 2 and 3 by index. The
    // constructor's layout hands all four to the window, which deletes them.
    QWidget *fields[4] = {new PlainTextArea(kLimit), new CountedTextEdit(kLimit), new BoundedLineEdit(kLimit),
                          new CountedLineEdit(kLimit)};
};

} // namespace

TEST(BoundedFields, AMegabytePasteOrDropIsCutAtTheCursorBeforeItGoesIn)
{
    BoundedFields w;
    for (QWidget *field : w.fields) {
        SCOPED_TRACE(field->metaObject()->className());
        testing_support::expectLongPasteBounded(field, BoundedFields::kLimit);
        testing_support::expectLongDropBounded(field, BoundedFields::kLimit);
    }
}

TEST(BoundedFields, APasteTakesTheSelectionsRoomAndNeverHalfACharacter)
{
    struct Case
    {
        const char *name;
        QString held;
        int selectFrom, selectTo; // the cursor at selectTo
        QString pasted;
        QString after;
    };
    const QString smile = QStringLiteral("\U0001F600"); // two UTF-16 units
    // Worked with the limit of 8: replacing "cdef" leaves 4 units held, so "1234" goes in. With
    // "abcde" held there is room for 3 units; the first smile takes 2, and the second needs 2
    // where 1 is left, so it stays out whole and the text ends at 7. With "ab" held there is room
    // for 6, which "1\n2\n3\n" fills exactly.
    const Case cases[] = {
        {"a selection is room", QStringLiteral("abcdefgh"), 2, 6, QStringLiteral("123456789"), QStringLiteral("ab1234gh")},
        {"a full field without a selection takes nothing", QStringLiteral("abcdefgh"), 3, 3, QStringLiteral("1"), QStringLiteral("abcdefgh")},
        {"a pair of units that does not fit stays out", QStringLiteral("abcde"), 5, 5, smile + smile, QStringLiteral("abcde") + smile},
        {"line breaks count as characters", QStringLiteral("ab"), 2, 2, QStringLiteral("1\n2\n3\n4\n5"), QStringLiteral("ab1\n2\n3\n")},
    };
    BoundedFields w;
    for (const Case &c : cases) {
        for (QWidget *field : w.fields) {
            auto *line = qobject_cast<QLineEdit *>(field);
            if (line && c.pasted.contains(QLatin1Char('\n')))
                continue; // a line field shows a pasted line break as Qt does
            SCOPED_TRACE(std::string(c.name) + " in " + field->metaObject()->className());
            field->setFocus();
            if (line) {
                line->setText(c.held);
                // setSelection takes a start and a length, so 2 and 6 become 2 and 4. Equal ends
                // give a length of 0, which only places the cursor.
                line->setSelection(c.selectFrom, c.selectTo - c.selectFrom);
            } else {
                auto *area = qobject_cast<QPlainTextEdit *>(field);
                area->setPlainText(c.held);
                QTextCursor cursor = area->textCursor();
                cursor.setPosition(c.selectFrom);
                // The first setPosition moves the anchor along; this one leaves it behind, so the
                // text between the two is selected with the cursor at selectTo.
                cursor.setPosition(c.selectTo, QTextCursor::KeepAnchor);
                area->setTextCursor(cursor);
            }
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(w.window.windowHandle(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(testing_support::textOf(field), c.after);
        }
    }
}

// A one-line field asks the clipboard for its formats once and for its text once: an owner
// that does not answer (no formats) costs one wait, not one per format Qt would try.
TEST(BoundedFields, ALineFieldReadsTheClipboardOnceAndPastesPlainTextOnly)
{
    struct Case
    {
        const char *name;
        QStringList offered;
        QString afterPaste; // in a field holding "ab"
        // How often the text itself may be read. It is 0 where text/plain is not offered, as the
        // formats alone then settle that nothing is pasted.
        int dataAsks;
    };
    const Case cases[] = {
        {"plain text", {QStringLiteral("text/plain")}, QStringLiteral("abxyz"), 1},
        {"rich text goes in as its plain text", {QStringLiteral("text/html"), QStringLiteral("text/plain")}, QStringLiteral("abxyz"), 1},
        {"only rich text pastes nothing", {QStringLiteral("text/html")}, QStringLiteral("ab"), 0},
        {"no formats: an owner that did not answer", {}, QStringLiteral("ab"), 0},
    };
    BoundedFields w;
    for (const Case &c : cases) {
        for (QWidget *field : {w.fields[2], w.fields[3]}) {
            SCOPED_TRACE(std::string(c.name) + " in " + field->metaObject()->className());
            auto *line = qobject_cast<QLineEdit *>(field);
            // The cases share one window, so the field still holds the text of the case before,
            // such as "abxyzc".
            line->clear();
            line->setFocus();
            QTest::keyClick(w.window.windowHandle(), Qt::Key_A);
            QTest::keyClick(w.window.windowHandle(), Qt::Key_B);
            ASSERT_EQ(line->text(), QStringLiteral("ab"));
            int formatAsks = 0;
            int dataAsks = 0;
            QGuiApplication::clipboard()->setMimeData(new CountingMimeData(c.offered, QStringLiteral("xyz"), formatAsks, dataAsks));
            QTest::keyClick(w.window.windowHandle(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(line->text(), c.afterPaste);
            // The counts are exact, not upper limits: a second look at the formats would be a
            // second wait for an owner that does not answer.
            EXPECT_EQ(formatAsks, 1);
            EXPECT_EQ(dataAsks, c.dataAsks);
            // The field still takes what is typed.
            QTest::keyClick(w.window.windowHandle(), Qt::Key_C);
            EXPECT_EQ(line->text(), c.afterPaste + QLatin1Char('c'));
        }
    }
    // Data deleted while its formats are asked for pastes nothing.
    auto *line = qobject_cast<QLineEdit *>(w.fields[2]);
    // setText leaves the cursor at the end, so text that did get in would follow "ab".
    line->setText(QStringLiteral("ab"));
    QGuiApplication::clipboard()->setMimeData(new VanishingMimeData);
    QTest::keyClick(w.window.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line->text(), QStringLiteral("ab"));
}

// The context menu of a one-line field asks for the formats once to offer its paste, which
// pastes as the keys do.
TEST(BoundedFields, TheLineFieldsMenuOffersPasteFromOneAskAndPastesCut)
{
    BoundedFields w;
    auto *line = qobject_cast<QLineEdit *>(w.fields[2]);
    line->setFocus();
    line->setText(QStringLiteral("abcd"));
    // The cursor stands between "b" and "c" with 4 of the 8 units free, so a paste that went to
    // the end or was not cut would give a different text.
    line->setCursorPosition(2);
    // sendEvent delivers the event before it returns, so the menu can be looked up at once, by its
    // object name among the children of the field.
    const auto openMenu = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, line->rect().center(), line->mapToGlobal(line->rect().center()));
        QApplication::sendEvent(line, &event);
        QMenu *menu = line->findChild<QMenu *>(QStringLiteral("qt_edit_menu"));
        return menu;
    };
    // Compares only the start of the entry, because Qt may add the shortcut after the label. The
    // label goes through QLineEdit::tr, so it matches in a translated run too.
    const auto pasteEntry = [](QMenu *menu) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->text().startsWith(QLineEdit::tr("&Paste")))
                return action;
        }
        return nullptr;
    };
    int formatAsks = 0;
    int dataAsks = 0;
    QGuiApplication::clipboard()->setMimeData(new CountingMimeData({}, QString(), formatAsks, dataAsks));
    QMenu *menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(pasteEntry(menu), nullptr);
    // An empty list of formats has to disable the entry, and the counts below show that this took
    // one look at the formats and none at the text.
    EXPECT_FALSE(pasteEntry(menu)->isEnabled());
    EXPECT_EQ(formatAsks, 1);
    EXPECT_EQ(dataAsks, 0);
    menu->close();
    // Runs the deletions still waiting in the queue, so that the next openMenu does not find the
    // closed menu under the same name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QGuiApplication::clipboard()->setText(testing_support::megabyteLine());
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(pasteEntry(menu)->isEnabled());
    pasteEntry(menu)->trigger();
    menu->close();
    testing_support::expectCutAtTheCursor(line, BoundedFields::kLimit);
}

// A text area keeps what comes in cleaned, its line breaks as lines: the clipboard, a drop,
// the input method and the Tab key.
TEST(BoundedFields, ATextAreaKeepsWhatComesInCleanedWithItsLines)
{
    // The literal is broken after \x202e because a hex escape takes in all hex digits that follow,
    // and the "e" of "evil" would become part of it.
    const char16_t written[] = u"A\0B\x01\x07\x1b[31mRED\x1b[0m\t\x202e"
                               u"evil\x202c end\r\nnext \x202e"
                               u"leak";
    // The length is passed because the text holds a zero unit, at which fromUtf16 would otherwise
    // stop. The 1 taken off is the literal's own terminator.
    const QString messy = QString::fromUtf16(written, std::size(written) - 1);
    // What should be left: the zero unit, \x01, \x07 and the escape characters are gone, though
    // the printable "[31m" after an escape stays. The tab is a space and \r\n a single \n. The
    // \x202e closed by \x202c on its line is kept, while the one on the last line, which nothing
    // closes, is dropped.
    const QString kept = QString::fromUtf16(u"AB[31mRED[0m \x202e"
                                            u"evil\x202c end\nnext leak");
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    // A limit of 100 is well above the length of the cleaned text, so any difference comes from
    // the cleaning and not from a cut.
    auto *area = new CountedTextEdit(100);
    column->addWidget(area);
    window.resize(300, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    area->setFocus();

    QGuiApplication::clipboard()->setText(messy);
    QTest::keyClick(window.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(area->toPlainText(), kept) << "paste";

    area->clear();
    QMimeData dropped;
    dropped.setText(messy);
    const QPoint at = area->viewport()->rect().center();
    // The drop is preceded by an enter event, as in a real drag. Both go to the viewport, which is
    // where a scroll area receives its drag events.
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &drop);
    EXPECT_EQ(area->toPlainText(), kept) << "drop";

    area->clear();
    QInputMethodEvent composed;
    composed.setCommitString(messy);
    QApplication::sendEvent(area, &composed);
    EXPECT_EQ(area->toPlainText(), kept) << "input method";

    area->clear();
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    QTest::keyClick(window.windowHandle(), Qt::Key_B);
    // Tab comes in as one space instead of moving the focus, and Return as a line break; had the
    // focus moved, the "b" would be missing.
    EXPECT_EQ(area->toPlainText(), QStringLiteral("a \nb")) << "keys";
}
