/*
 * Turns scheme texts and "#(...)" tokens into typed links. For a token, the type is decided first,
 * then label and target are cut out according to that type, and last an outside target is checked
 * to be a web address. Blanks are ignored while the type is decided, but the label is taken from
 * the original text.
 */
#include "app/models/model_goto_link.h"

#include "platform/web_address.h"

#include <QStringList>

#include <array>

namespace {

const QString kScheme = QStringLiteral("goto:?screen=");

// The in-app types in the order their scheme texts are tested.
constexpr std::array kInAppTypes{GotoLinkType::faqLink, GotoLinkType::tipsLink, GotoLinkType::eventLink, GotoLinkType::replayLink,
                                 GotoLinkType::settingsLink};

// The shortest match is "#()", three characters, so the length taken in delLinkFinder() is never
// negative.
bool isTokenWrapped(const QString &text)
{
    return text.startsWith(QLatin1String("#(")) && text.endsWith(QLatin1Char(')'));
}

// Leading and trailing white space, Unicode separators and the byte-order mark included.
QString trimWhite(const QString &text)
{
    // isSpace() does not count the byte-order mark, so it is tested by itself.
    const auto white = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && white(text.at(begin)))
        ++begin;
    while (end > begin && white(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Unwraps "#(...)"; any other text stays as it is.
QString delLinkFinder(const QString &text)
{
    if (!isTokenWrapped(text))
        return text;
    return text.mid(2, text.size() - 3);
}

// Every blank removed, then the ends trimmed.
QString trimTrim(const QString &text)
{
    QString squeezed = text;
    squeezed.remove(QLatin1Char(' '));
    return trimWhite(squeezed);
}

QString generalize(const QString &text)
{
    return trimTrim(delLinkFinder(text));
}

// The dereference relies on every type in kInAppTypes having a screen text. A text that merely
// contains one matches, and the first in list order wins.
std::optional<GotoLinkType> schemeType(const QString &text)
{
    for (GotoLinkType type : kInAppTypes) {
        if (text.contains(*GotoLinkTypeExt::gotoUrlScreen(type)))
            return type;
    }
    return std::nullopt;
}

} // namespace

// The link keeps the given text even when no screen matches and the type is none.
ModelGotoLink ModelGotoLink::fromScheme(const QString &text)
{
    return ModelGotoLink(schemeType(text).value_or(GotoLinkType::none), QString(), text);
}

GotoLinkType ModelGotoLink::getGotoLinkType(const QString &raw)
{
    if (!isTokenWrapped(raw))
        return GotoLinkType::none;
    const QString t = generalize(raw);
    if (const auto type = schemeType(t))
        return *type;
    if (GotoLinkTypeExt::externalUrl().match(t).hasMatch())
        return GotoLinkType::external;
    if (GotoLinkTypeExt::imgUrl().match(t).hasMatch())
        return GotoLinkType::img;
    for (GotoLinkType type : kInAppTypes) {
        // Both sides lose their blanks, so a keyword matches however it is spaced.
        if (t.contains(generalize(*GotoLinkTypeExt::name(type))))
            return type;
    }
    return GotoLinkType::none;
}

std::pair<QString, QString> ModelGotoLink::getLinkSubInfo(const QString &raw, GotoLinkType type)
{
    if (GotoLinkTypeExt::imgUrl().match(raw).hasMatch()) {
        QString image = delLinkFinder(raw);
        const qsizetype at = image.indexOf(QLatin1String("img:"));
        if (at >= 0)
            image.remove(at, 4);
        return {QString(), image};
    }

    QStringList pieces = delLinkFinder(raw).split(QLatin1Char('/'), Qt::KeepEmptyParts);
    const QString first = trimWhite(pieces.first());
    if (type == GotoLinkType::external && pieces.size() > 2)
        pieces = QStringList{pieces.first(), pieces.mid(1).join(QLatin1Char('/'))};

    const QString name = GotoLinkTypeExt::name(type).value_or(first);
    const QString screen = GotoLinkTypeExt::gotoUrlScreen(type).value_or(QString());
    if (pieces.size() == 2) {
        const QString last = trimTrim(pieces.at(1));
        // Any other second piece gives way to the type's default screen: "#(이벤트/abc)" leads to
        // "goto:?screen=event".
        const bool explicitTarget = last.startsWith(kScheme) || type == GotoLinkType::external;
        return {first, explicitTarget ? last : screen};
    }
    return {name, screen};
}

ModelGotoLink ModelGotoLink::fromRawText(const QString &raw)
{
    const bool wrapped = isTokenWrapped(raw);
    GotoLinkType type = getGotoLinkType(raw);
    const auto [subLabel, subLink] = getLinkSubInfo(raw, type);
    // Unwrapped text stays whole as the label; a wrapped token that is no link shows its first
    // piece without the marks.
    const QString label = (type != GotoLinkType::none || wrapped) ? subLabel : raw;
    QString link = type != GotoLinkType::none ? subLink : QString();

    // The address patterns are not anchored: "label/file:///x https://a.b" has a match too.
    // Whatever is opened or loaded outside the application must itself be a web address.
    if ((type == GotoLinkType::external || type == GotoLinkType::img) && !platform::isWebAddress(link)) {
        type = GotoLinkType::none;
        link.clear();
    }
    return ModelGotoLink(type, label, link);
}
