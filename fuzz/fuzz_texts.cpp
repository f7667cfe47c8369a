// Texts from the servers that the screens take apart, the first byte choosing which:
//   0  a help desk answer: its blocks and the rich text of each text block. Whatever the
//      answer holds, a picture is a web address, and the markup shows the spans' labels
//      as they are, with one anchor for each linked span that has a label, and nothing else
//   1  version texts (the rest, cut at line feeds): a version reads only in its one written
//      form, and their order is an order
//   2  a board's date-time text: shown as read, or as the server wrote it
#include "app/controllers/board_date.h"
#include "app/utils/logger.h"
#include "app/utils/semantic_version.h"
#include "app/widgets/cs/answer_rich_text.h"
#include "fuzz/fuzz_entry.h"
#include "platform/web_address.h"
#include "toolkit/bounded_text.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <memory>

namespace {

// What a document shows of a text, with the characters its markup reads alike made alike and
// without the break points a long run is given to wrap by (they are not copied either).
QString shown(QString text)
{
    return text.remove(QChar(toolkit::bounded_text::kBreak))
        .replace(QChar::Nbsp, QLatin1Char(' '))
        .replace(QChar::LineSeparator, QLatin1Char('\n'))
        .replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void readAnswer(const QString &answer)
{
    for (const answertext::Block &block : answertext::blocks(answer)) {
        if (block.picture) {
            fuzzing::check(platform::isWebAddress(block.address), "an answer picture that is not a web address");
            continue;
        }
        const std::unique_ptr<QLabel> label(generateRichText(block.spans, {}));
        QTextDocument document;
        document.setHtml(label->text());
        QString labels;
        QStringList anchors;
        for (qsizetype i = 0; i < block.spans.size(); ++i) {
            labels += block.spans.at(i).label();
            // A link without a label shows nothing to tap.
            if (block.spans.at(i).type() != GotoLinkType::none && !block.spans.at(i).label().isEmpty())
                anchors.append(QStringLiteral("span:%1").arg(i));
        }
        QStringList found;
        for (QTextBlock line = document.begin(); line.isValid(); line = line.next()) {
            for (auto it = line.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                fuzzing::check(!format.isImageFormat(), "an answer's text shows a picture");
                if (format.isAnchor() && (found.isEmpty() || found.last() != format.anchorHref()))
                    found.append(format.anchorHref());
            }
        }
        fuzzing::check(shown(document.toPlainText()) == shown(labels), "an answer's text is not shown as written");
        fuzzing::check(found == anchors, "an answer's links are not one anchor for each linked span");
    }
}

// The written form of a version, from its parts.
QString written(const SemanticVersion &version)
{
    QString text = QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.patch());
    if (!version.preRelease().isEmpty())
        text += QLatin1Char('-') + version.preRelease().join(QLatin1Char('.'));
    if (!version.build().isEmpty())
        text += QLatin1Char('+') + version.build().join(QLatin1Char('.'));
    return text;
}

void readVersions(const QString &texts)
{
    QList<SemanticVersion> versions;
    for (const QString &text : texts.split(QLatin1Char('\n'))) {
        const std::optional<SemanticVersion> version = SemanticVersion::parse(text);
        if (!version)
            continue;
        fuzzing::check(written(*version) == text, "a version read from a text that is not its written form");
        fuzzing::check(*version == *version, "a version is not equal to itself");
        versions.append(*version);
    }
    for (const SemanticVersion &a : versions) {
        for (const SemanticVersion &b : versions) {
            fuzzing::check((a <=> b) == (0 <=> (b <=> a)), "two versions compare one way and not the other");
            for (const SemanticVersion &c : versions) {
                if (a <= b && b <= c)
                    fuzzing::check(a <= c, "the order of versions is not transitive");
            }
        }
    }
}

void readBoardDate(const QString &text)
{
    static const QRegularExpression day(QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2}\\z"));
    static const QRegularExpression time(QStringLiteral("\\A(오전|오후) (1[0-2]|[1-9]):[0-5]\\d\\z"));
    const QString date = BoardDate::date(text);
    fuzzing::check(date == text || (day.match(date).hasMatch() && QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid()),
                   "a board date shown neither as read nor as written");
    const QString clock = BoardDate::time(text);
    fuzzing::check(clock == text || time.match(clock).hasMatch(), "a board time shown neither as read nor as written");
}

} // namespace

// Qt's font machinery keeps its caches (glyphs, font files) until the application object
// goes, which a fuzzer never destroys: not leaks of the code under test.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\nleak:libfreetype.so\nleak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::silenceQtMessages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    Logger::setWriters([](const QString &) {}, [](const QString &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    switch (data[0] % 3) {
    case 0: readAnswer(text); break;
    case 1: readVersions(text); break;
    default: readBoardDate(text); break;
    }
    return 0;
}
