#include "app/widgets/kit/expandable_row.h"

#include "app/utils/rozizi_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ExpandableRow::ExpandableRow(const QString &title, QWidget *body, QWidget *parent)
    : QWidget(parent)
    , m_header(new QPushButton(this))
    , m_title(new QLabel(title, m_header))
    , m_arrow(new QLabel(m_header))
    , m_body(body ? body : new QWidget)
{
    setObjectName(QStringLiteral("ExpandableRow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header->setObjectName(QStringLiteral("expandableHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setFlat(true);
    m_header->setMinimumHeight(48);
    m_header->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; text-align: left; }"));
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 8, 16, 8);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setStyleSheet(RoziziTheme::sheet(u"color: black; @body;"));
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow->setStyleSheet(RoziziTheme::sheet(u"color: @textHint; @caption;"));
    row->addWidget(m_title, 1);
    row->addWidget(m_arrow);
    layout->addWidget(m_header);
    m_body->setParent(this);
    layout->addWidget(m_body);
    m_body->hide();
    m_arrow->setText(QStringLiteral("▼"));
    connect(m_header, &QPushButton::clicked, this, [this] {
        if (m_expandable)
            setExpanded(!m_expanded);
    });
}

ExpandableRow::ExpandableRow(QWidget *headerContent, QWidget *body, QWidget *parent)
    : ExpandableRow(QString(), body, parent)
{
    m_title->hide();
    m_arrow->hide();
    auto *row = static_cast<QHBoxLayout *>(m_header->layout());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSizeConstraint(QLayout::SetMinimumSize); // as high as the content
    row->insertWidget(0, headerContent, 1);
}

void ExpandableRow::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_body->setVisible(expanded);
    m_arrow->setText(expanded ? QStringLiteral("▲") : QStringLiteral("▼"));
    Q_EMIT expandedChanged(expanded);
}
