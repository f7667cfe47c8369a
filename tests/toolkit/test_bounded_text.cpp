// Text that people wrote, laid out in a box: lines that fit, breaks between graphemes where a
// run has no place to break, "…" at the end of a counted last line, and a label that never
// widens what holds it.
#include "tests/support/long_texts.h"
#include "toolkit/bounded_label.h"
#include "toolkit/bounded_text.h"
#include "toolkit/others_text.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using toolkit::bounded_text::graphemeBounds;
using toolkit::bounded_text::kEllipsis;
using toolkit::bounded_text::lines;

namespace {

QString withoutSpace(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\n'));
    return text;
}

// Whether text is made of whole sequences of the list only.
bool wholeSequences(QStringView text, const QStringList &sequences)
{
    while (!text.isEmpty()) {
        // The longest sequence first: a family starts with a man.
        qsizetype taken = 0;
        for (const QString &sequence : sequences) {
            if (sequence.size() > taken && text.startsWith(sequence))
                taken = sequence.size();
        }
        if (taken == 0)
            return false;
        text = text.mid(taken);
    }
    return true;
}

} // namespace

TEST(BoundedText, EveryLongTextStaysInsideItsBoxAndBreaksOnlyBetweenGraphemes)
{
    const QFont font = QApplication::font();
    const QFontMetricsF metrics(font);
    const QString ellipsis(QChar{kEllipsis});
    for (const auto &[name, text] : testing_support::long_texts::all()) {
        for (const qreal width : {400.0, 328.0, 120.0}) {
            for (const int maxLines : {0, 1, 3}) {
                const QString where = QStringLiteral("%1 at %2 px, %3 lines").arg(QString::fromUtf8(name)).arg(width).arg(maxLines);
                const QStringList shown = lines(text, metrics, width, maxLines);
                ASSERT_FALSE(shown.isEmpty()) << where.toStdString();
                if (maxLines > 0) {
                    EXPECT_LE(shown.size(), maxLines) << where.toStdString();
                }
                for (const QString &line : shown)
                    EXPECT_LE(metrics.horizontalAdvance(line), width) << where.toStdString() << " line \"" << line.toStdString() << '"';
                const bool cut = shown.constLast().endsWith(ellipsis);
                QString joined = shown.join(QString());
                if (cut)
                    joined.chop(1);
                // Nothing lost, nothing repeated; with "…" a beginning of the text.
                if (cut) {
                    EXPECT_TRUE(withoutSpace(text).startsWith(withoutSpace(joined))) << where.toStdString();
                } else {
                    EXPECT_EQ(withoutSpace(joined), withoutSpace(text)) << where.toStdString();
                }
                // A text too long for its lines ends in "…".
                const int fullCount = int(lines(text, metrics, width, 0).size());
                EXPECT_EQ(cut, maxLines > 0 && fullCount > maxLines) << where.toStdString();
                // No line starts or ends inside a grapheme: each line's graphemes are the text's.
                for (const QString &line : shown) {
                    const QString body = cut && &line == &shown.constLast() ? line.chopped(1) : line;
                    const qsizetype at = text.indexOf(body);
                    ASSERT_GE(at, 0) << where.toStdString() << " line \"" << line.toStdString() << '"';
                    const QList<qsizetype> bounds = graphemeBounds(text);
                    EXPECT_TRUE(bounds.contains(at) && bounds.contains(at + body.size())) << where.toStdString() << " line \"" << line.toStdString() << '"';
                }
            }
        }
    }
}

TEST(BoundedText, BreaksAtAWordFirstAndKeepsEmojiSequencesWhole)
{
    const QFontMetricsF metrics(QApplication::font());
    // A run too long for any line moves to a line of its own, then breaks inside where it must.
    const QString run(60, QLatin1Char('x'));
    const QStringList broken = lines(QStringLiteral("hello ") + run, metrics, 200, 0);
    ASSERT_GE(broken.size(), 3);
    EXPECT_EQ(broken.at(0), QStringLiteral("hello"));
    EXPECT_EQ(broken.mid(1).join(QString()), run);

    const QStringList emoji = testing_support::long_texts::emoji();
    for (const qreal width : {40.0, 70.0, 101.0, 150.0}) {
        const QStringList shown = lines(emoji.join(QString()), metrics, width, 0);
        EXPECT_GT(shown.size(), 1) << width;
        for (const QString &line : shown)
            EXPECT_TRUE(wholeSequences(line, emoji)) << width << " line \"" << line.toStdString() << '"';
    }
    // A box narrower than one grapheme still shows each grapheme whole, one a line.
    const QStringList narrow = lines(QStringLiteral("👨‍👩‍👧‍👦🇰🇷😀🇰🇷🇯🇵"), metrics, 1, 0);
    EXPECT_EQ(narrow, QStringList({QStringLiteral("👨‍👩‍👧‍👦"), QStringLiteral("🇰🇷"), QStringLiteral("😀"), QStringLiteral("🇰🇷"), QStringLiteral("🇯🇵")}));
}

TEST(BoundedText, KeepsTheTextsOwnLinesAndElidesWhatFollowsTheLast)
{
    const QFontMetricsF metrics(QApplication::font());
    const QString ellipsis(QChar{kEllipsis});
    EXPECT_EQ(lines(QStringLiteral("하나\n둘"), metrics, 300, 0), QStringList({QStringLiteral("하나"), QStringLiteral("둘")}));
    EXPECT_EQ(lines(QStringLiteral("하나\n\n셋"), metrics, 300, 0), QStringList({QStringLiteral("하나"), QString(), QStringLiteral("셋")}));
    EXPECT_EQ(lines(QStringLiteral("하나\n둘"), metrics, 300, 1), QStringList({QStringLiteral("하나 둘") + ellipsis}));
    EXPECT_EQ(lines(QStringLiteral("하나\n둘\n셋"), metrics, 300, 2), QStringList({QStringLiteral("하나"), QStringLiteral("둘 셋") + ellipsis}));
    // Blank lines after the last shown one are no text that goes on.
    EXPECT_EQ(lines(QStringLiteral("하나\n \n"), metrics, 300, 1), QStringList({QStringLiteral("하나")}));
    EXPECT_EQ(lines(QString(), metrics, 300, 2), QStringList({QString()}));
    EXPECT_EQ(graphemeBounds(QString()), QList<qsizetype>({0}));
}

TEST(BoundedLabel, NeverWidensWhatHoldsItAndShowsTheLinesItCounts)
{
    const QString ellipsis(QChar{kEllipsis});
    for (const int windowWidth : {432, 360}) {
        for (const auto &[name, text] : testing_support::long_texts::all()) {
            const std::string where = std::string(name) + " at " + std::to_string(windowWidth);
            QWidget page;
            auto *column = new QVBoxLayout(&page);
            column->setContentsMargins(16, 0, 16, 0);
            auto *all = toolkit::others_text::label(text, 0, &page);
            auto *three = toolkit::others_text::label(text, 3, &page);
            auto *row = new QHBoxLayout;
            auto *one = toolkit::others_text::label(text, 1, &page);
            auto *button = new QPushButton(QStringLiteral("모두보기"), &page);
            row->addWidget(one, 1);
            row->addWidget(button);
            column->addWidget(all);
            column->addWidget(three);
            column->addLayout(row);
            EXPECT_LE(page.minimumSizeHint().width(), windowWidth) << where;
            page.resize(windowWidth, 2400);
            page.show();
            QApplication::processEvents();
            EXPECT_EQ(page.width(), windowWidth) << where;
            for (QWidget *part : std::initializer_list<QWidget *>{all, three, one, button})
                EXPECT_TRUE(page.rect().contains(part->geometry())) << where << ' ' << part->metaObject()->className();
            EXPECT_LE(three->shownLines().size(), 3) << where;
            EXPECT_EQ(one->shownLines().size(), 1) << where;
            const QFontMetrics metrics(one->font());
            for (const auto *label : {all, three, one}) {
                for (const QString &line : label->shownLines())
                    EXPECT_LE(metrics.horizontalAdvance(line), label->width()) << where;
            }
            // The label shows all its lines: its height follows its width.
            EXPECT_GE(all->height(), int(all->shownLines().size()) * metrics.height()) << where;
            EXPECT_EQ(three->shownLines().constLast().endsWith(ellipsis), all->shownLines().size() > 3) << where;
            // What others wrote stays the text as it came, isolated.
            EXPECT_EQ(all->text(), toolkit::others_text::isolated(text)) << where;
        }
    }
}

TEST(BoundedText, ALongRunGetsPlacesToBreakThatACopyLeavesOut)
{
    using toolkit::bounded_text::breakable;
    using toolkit::bounded_text::kBreak;
    const QString breakMark{QChar(kBreak)};
    // Short runs and what has places to break stay as they are.
    EXPECT_EQ(breakable(QStringLiteral("오늘도 좋은 노래 감사합니다")), QStringLiteral("오늘도 좋은 노래 감사합니다"));
    EXPECT_EQ(breakable(QString()), QString());
    for (const auto &[name, text] : testing_support::long_texts::all()) {
        const QString shown = breakable(text);
        EXPECT_EQ(QString(shown).remove(breakMark), text) << name;
        // Every mark stands between two graphemes of the text.
        const QList<qsizetype> bounds = graphemeBounds(text);
        qsizetype removed = 0;
        for (qsizetype at = 0; at < shown.size(); ++at) {
            if (shown.at(at) == QChar(kBreak)) {
                EXPECT_TRUE(bounds.contains(at - removed)) << name;
                ++removed;
            }
        }
        // Qt's own word wrap then keeps the text inside a narrow window.
        QLabel label(shown);
        label.setWordWrap(true);
        EXPECT_LE(label.minimumSizeHint().width(), 328) << name;
    }

    QLabel label(breakable(QString(60, QLatin1Char('x'))));
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    toolkit::bounded_text::copyWithoutBreaks(&label);
    label.show();
    label.setSelection(0, int(label.text().size()));
    QTest::keySequence(&label, QKeySequence::Copy);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::clipboard()->text(), QString(60, QLatin1Char('x')));
}
