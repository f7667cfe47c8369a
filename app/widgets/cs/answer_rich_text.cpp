/*
 * Turns an answer string into a list of widgets. The line breaks are evened out first, then the
 * text is cut at image marks, and the pieces between them are cut again at link marks; each
 * resulting block becomes a label or an image view. A link carries its index in the span list as
 * its anchor, and the label's tap handler turns that index back into the link for the caller's
 * callback.
 */
#include "app/widgets/cs/answer_rich_text.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"
#include "platform/web_address.h"
#include "toolkit/bounded_text.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

const QString kUserInfoMarker = QStringLiteral("\n\n##########UserInfo##########\ndeviceType: ");
const QString kSpanScheme = QStringLiteral("span:");

// Splits text at the matches of pattern: the pieces between them (the empty ones included)
// and the matches, alternating, starting and ending with a piece.
QStringList splitKeeping(const QString &text, const QRegularExpression &pattern)
{
    QStringList parts;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : pattern.globalMatch(text)) {
        // For "a#(x)b" the parts are "a", "#(x)" and "b"; text without a match gives itself alone.
        // Matches therefore sit at the odd indexes, which blocks() relies on.
        parts.append(text.mid(from, match.capturedStart() - from));
        parts.append(match.captured());
        from = match.capturedEnd();
    }
    parts.append(text.mid(from));
    return parts;
}

QList<ModelGotoLink> spansOf(const QString &piece)
{
    static const QRegularExpression linkMark(QStringLiteral("#\\([^)]*\\)"));
    QList<ModelGotoLink> spans;
    for (const QString &part : splitKeeping(piece, linkMark)) {
        // Empty pieces are dropped here, so an empty text gives a block without spans.
        if (!part.isEmpty())
            spans.append(ModelGotoLink::fromRawText(part));
    }
    return spans;
}

} // namespace

namespace answertext {

QString normalizedBreaks(const QString &answer)
{
    // Takes up to two characters at a time: CR LF or two LF become one break, three LF become two.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]{1,2}"));
    QString text = answer;
    return text.replace(breaks, QStringLiteral("\n"));
}

QList<Block> blocks(const QString &answer)
{
    // Image marks are cut out first, since the link pattern in spansOf would match them too. The
    // mark ends at the first ")".
    static const QRegularExpression imageMark(QStringLiteral("#\\(img:[^)]*\\)"));
    const QStringList parts = splitKeeping(normalizedBreaks(answer), imageMark);
    QList<Block> result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i % 2 == 0) {
            result.append(Block{false, QString(), spansOf(parts.at(i))});
            continue;
        }
        const ModelGotoLink image = ModelGotoLink::fromRawText(parts.at(i));
        // A mark that fails this test is dropped whole, not shown as text; the texts around it
        // stay separate blocks.
        if (image.type() == GotoLinkType::img && platform::isWebAddress(image.link()))
            result.append(Block{true, image.link(), {}});
    }
    return result;
}

QString questionText(const QString &question)
{
    const qsizetype at = question.indexOf(kUserInfoMarker);
    return at < 0 ? question : question.left(at);
}

} // namespace answertext

QString generateTextSpan(const ModelGotoLink &link, int index)
{
    // A run without a place to break breaks inside the answer's box.
    const QString text = toolkit::bounded_text::breakable(link.label()).toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
    const QString style = RoziziTheme::sheet(u"@headingSemibold; white-space: pre-wrap; text-decoration: none; color: %1;");
    // The values go in through one arg call, which replaces in a single pass, so a "%1" typed in
    // the label stays as written.
    if (link.type() == GotoLinkType::none)
        return QStringLiteral("<span style=\"%1\">%2</span>").arg(style.arg(RoziziTheme::css(ThemeColor::textBlack)), text);
    return QStringLiteral("<a href=\"%1%2\" style=\"%3\">%4</a>")
        .arg(kSpanScheme, QString::number(index), style.arg(RoziziTheme::css(ThemeColor::accent)), text);
}

QLabel *generateRichText(const QList<ModelGotoLink> &spans, AnswerLinkTap onTap)
{
    QString html;
    for (qsizetype i = 0; i < spans.size(); ++i)
        html += generateTextSpan(spans.at(i), int(i));
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("answerText"));
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setWordWrap(true);
    label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @bodySemibold; }"));
    label->setText(html);
    // The connection keeps its own copies of the spans and the callback, as the label outlives
    // this call. "span:2" yields 2; a foreign anchor, a bad number or an index past the end is
    // ignored.
    QObject::connect(label, &QLabel::linkActivated, label, [spans, onTap](const QString &anchor) {
        bool ok = false;
        const int index = anchor.startsWith(kSpanScheme) ? anchor.mid(kSpanScheme.size()).toInt(&ok) : -1;
        if (ok && index >= 0 && index < spans.size() && onTap)
            onTap(spans.at(index));
    });
    return label;
}

QList<QWidget *> answerRichText(const ModelCSQuestion &question, const AnswerLinkTap &onTap)
{
    QList<QWidget *> views;
    int texts = 0;
    for (const answertext::Block &block : answertext::blocks(question.answer)) {
        if (!block.picture) {
            QLabel *text = generateRichText(block.spans, onTap);
            // Numbered over the text blocks alone: text, picture, text gives answerText0 and
            // answerText1.
            text->setObjectName(QStringLiteral("answerText%1").arg(texts++));
            views.append(text);
            continue;
        }
        RoziziImageView::Options options;
        options.path = block.address;
        options.fit = BoxFit::fitWidth;
        options.errorWidget = [] { return new QWidget; };
        auto *picture = new RoziziImageView(options);
        picture->setObjectName(QStringLiteral("answerPicture"));
        views.append(picture);
    }
    return views;
}
