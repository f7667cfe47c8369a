#include "app/models/model_goto_link_type.h"

std::optional<QString> GotoLinkTypeExt::name(GotoLinkType type)
{
    switch (type) {
    case GotoLinkType::faqLink: return QStringLiteral("자주 묻는 질문");
    case GotoLinkType::tipsLink: return QStringLiteral("이용팁");
    case GotoLinkType::eventLink: return QStringLiteral("이벤트");
    case GotoLinkType::replayLink: return QStringLiteral("팟캐스트");
    case GotoLinkType::settingsLink: return QStringLiteral("환경설정");
    case GotoLinkType::external:
    case GotoLinkType::img:
    case GotoLinkType::none: break;
    }
    return std::nullopt;
}

std::optional<QString> GotoLinkTypeExt::gotoUrlScreen(GotoLinkType type)
{
    switch (type) {
    case GotoLinkType::faqLink: return QStringLiteral("goto:?screen=faq");
    case GotoLinkType::tipsLink: return QStringLiteral("goto:?screen=cstips");
    case GotoLinkType::eventLink: return QStringLiteral("goto:?screen=event");
    case GotoLinkType::replayLink: return QStringLiteral("goto:?screen=replay");
    case GotoLinkType::settingsLink: return QStringLiteral("goto:?screen=settings");
    case GotoLinkType::external:
    case GotoLinkType::img:
    case GotoLinkType::none: break;
    }
    return std::nullopt;
}

// The hyphen that follows \w in the classes is a literal "-"; PCRE2 rejects "[\w-.]" as a
// range, so it stands at the end of each class. Without the Unicode-properties option \w
// and \d stay ASCII.
QRegularExpression GotoLinkTypeExt::externalUrl()
{
    static const QRegularExpression pattern(QStringLiteral(R"((?<!img:)https?://([\w-]+\.)+[\w-]+(/[\w./?%&=#-]*)?)"));
    return pattern;
}

QRegularExpression GotoLinkTypeExt::imgUrl()
{
    static const QRegularExpression pattern(QStringLiteral(R"((?<=img:)[\w\d]+://([\w\d-]+\.)+[\w\d-]+(/[\w./?%&=#-]*)?)"));
    return pattern;
}
