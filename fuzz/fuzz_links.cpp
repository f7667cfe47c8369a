// The in-app link parser on any text (a banner's scheme text, a token written into a post),
// and the chat's emoji references: the class and code of a chat record, or any two
// integers, looked up in the emoji table.
#include "app/apis/api_base.h"
#include "app/models/model_goto_link.h"
#include "app/models/model_json.h"
#include "app/models/model_talk.h"
#include "app/utils/logger.h"
#include "app/widgets/tiles/emoji_table.h"
#include "fuzz/fuzz_entry.h"
#include "platform/web_address.h"

#include <QtEndian>

namespace {

// Only three link types carry a rule here; a link of another type passes unchecked.
void checkLink(const ModelGotoLink &link)
{
    if (link.type() == GotoLinkType::external || link.type() == GotoLinkType::img)
        fuzzing::check(platform::isWebAddress(link.link()), "an outside link that is not a web address");
    if (link.type() == GotoLinkType::none)
        fuzzing::check(link.link().isEmpty(), "a plain text that carries a link");
}

void checkEmoji(int emoClass, int emoCode)
{
    // Codes count from 0 within the row of their class: with a row length of 5, code 4 is known
    // while 5 and -1 are not.
    const bool known = emoCode >= 0 && emoCode < emoji_table::rowLength(emoClass);
    for (const QString &path : {emoji_table::pickerPath(emoClass, emoCode), emoji_table::displayPath(emoClass, emoCode)}) {
        // Emptiness and being known must be opposites, so one comparison catches both a missing
        // path and an invented one.
        fuzzing::check(path.isEmpty() != known, "an emoji path for a reference outside the table, or none inside it");
        // A reference outside the table has an empty path, which could never pass the prefix test.
        if (known)
            fuzzing::check(path.startsWith(QLatin1String("assets/images/lumy")) && !path.contains(QLatin1String("..")),
                           "an emoji path outside the emoji pictures");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::silenceQtMessages();
    Logger::setWriters([](const QString &) {}, [](const QString &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);

    const ModelGotoLink scheme = ModelGotoLink::fromScheme(text);
    fuzzing::check(scheme.link() == text && scheme.label().isEmpty(), "a scheme text does not stay the link");
    checkLink(ModelGotoLink::fromRawText(text));

    // The guard keeps both reads inside the input. Bytes 00 00 00 01 FF FF FF FF give class 1 and
    // code -1, so negative numbers are reached too.
    if (size >= 8) {
        checkEmoji(qFromBigEndian<qint32>(data), qFromBigEndian<qint32>(data + 4));
    }
    try {
        // The same bytes are also tried as a chat record. A body that gives no object is skipped,
        // and one with fields of the wrong kind may end in either error caught below; another
        // exception would end the run.
        if (const std::optional<QJsonObject> object = API<QJsonObject>::_bodyToJson(bytes)) {
            const ModelTalk talk = ModelTalk::fromJson(*object);
            checkEmoji(talk.emoClass, talk.emoCode);
        }
    } catch (const JsonKindError &) {
    } catch (const JsonTypeError &) {
    }
    return 0;
}
