#pragma once

#include "app/models/model_cs_question.h"
#include "app/models/model_goto_link.h"

#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

// The help desk's answer as the listener reads it: its line breaks made single, its image
// marks "#(img:<address>)" shown as pictures, and between them blocks of text whose link
// marks "#(...)" become spans that can be tapped. Every piece of text is escaped and set as
// a span of its own; the links are handled in code (onTap), never by the label.
namespace answertext {

// One block of the answer: a picture (address) or a run of spans.
struct Block
{
    bool picture = false;
    QString address;
    QList<ModelGotoLink> spans;
};

// Every run of one or two characters out of CR and LF becomes one "\n".
QString normalizedBreaks(const QString &answer);
// The blocks in the answer's order: text, then for each image mark a picture and the text
// after it (also the empty texts at the ends and between adjacent marks). A mark whose
// address is no web address gives no picture.
QList<Block> blocks(const QString &answer);
// What the one-to-one list shows of a question's text: the part before the device data the
// form appends ("\n\n##########UserInfo##########\ndeviceType: "), the whole text without it.
QString questionText(const QString &question);

} // namespace answertext

using AnswerLinkTap = std::function<void(const ModelGotoLink &link)>;

// One span's markup: the label escaped; black and inert for plain text, otherwise blue and
// anchored to "span:<index>".
QString generateTextSpan(const ModelGotoLink &link, int index);
// One block of spans (black 14 px semi-bold by default); a tap on a linked span calls onTap
// with its link.
QLabel *generateRichText(const QList<ModelGotoLink> &spans, AnswerLinkTap onTap);
// The answer's views in order: text blocks and pictures at the full width (nothing shown
// while a picture loads or when it fails).
QList<QWidget *> answerRichText(const ModelCSQuestion &question, const AnswerLinkTap &onTap);
