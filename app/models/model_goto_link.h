#pragma once

#include "app/models/model_goto_link_type.h"

#include <QString>

#include <utility>

// An in-app link, read either from a scheme text ("goto:?screen=faq") or from a link token
// written into a text: "#(" body ")", the body being "label/target", a keyword alone, or
// "img:" and an image address. Neither constructor fails.
//
// A record of type external or img always holds a web address (platform::isWebAddress) as
// its link: a token whose target is anything else reads as plain text.
class ModelGotoLink
{
public:
    static ModelGotoLink fromScheme(const QString &text);
    static ModelGotoLink fromRawText(const QString &raw);

    GotoLinkType type() const { return m_type; }
    const QString &label() const { return m_label; } // "" for a scheme text and an image
    const QString &link() const { return m_link; }

    bool operator==(const ModelGotoLink &) const = default;

private:
    ModelGotoLink(GotoLinkType type, QString label, QString link)
        : m_type(type)
        , m_label(std::move(label))
        , m_link(std::move(link))
    {
    }

    static GotoLinkType getGotoLinkType(const QString &raw);
    static std::pair<QString, QString> getLinkSubInfo(const QString &raw, GotoLinkType type);

    GotoLinkType m_type = GotoLinkType::none;
    QString m_label;
    QString m_link;
};
