#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

// Where an in-app link leads. Only the members' identities matter: no ordinal is stored.
enum class GotoLinkType {
    faqLink,      // customer service: frequently asked questions
    tipsLink,     // the usage tips
    eventLink,    // the events tab
    replayLink,   // the podcast tab of the on-air screen
    settingsLink, // the preferences
    external,     // a web page opened outside the application
    img,          // an image shown in place of the token
    none,         // not a link: plain text
};

class GotoLinkTypeExt
{
public:
    GotoLinkTypeExt() = delete;

    // The label of a keyword token ("자주 묻는 질문"); absent for external, img and none.
    static std::optional<QString> name(GotoLinkType type);
    // The default target ("goto:?screen=faq"); absent for external, img and none.
    static std::optional<QString> gotoUrlScreen(GotoLinkType type);

    // "http://" or "https://" not right after "img:", a host of dot-separated word groups
    // and an optional path. Case-sensitive; \w is ASCII only.
    static QRegularExpression externalUrl();
    // Right after "img:": any word-character scheme, "://", then the same host and path.
    static QRegularExpression imgUrl();
};
