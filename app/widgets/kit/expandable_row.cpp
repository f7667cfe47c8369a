/*
 * Stacks a header button over a body and shows or hides the body when the header is clicked. Both
 * public constructors first run the private one, which builds the button, its empty layout and the
 * hidden body, and then fill the header with a title and arrow or with the caller's widget. Clicks
 * and outside callers change the state through setExpanded.
 */
#include "app/widgets/kit/expandable_row.h"

#include "app/utils/rozizi_theme.h"
#include "toolkit/bounded_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ExpandableRow::ExpandableRow(const QString &title, QWidget *body, QWidget *parent, int titleLines)
    : ExpandableRow(Shared{}, body, parent)
{
    m_title = new toolkit::BoundedLabel(title, titleLines, m_header);
    m_arrow = new QLabel(m_header);
    // The labels lie on top of the button and would otherwise take the mouse events meant for it.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: black; @body; }"));
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
    // The cast holds because the shared constructor gave the header a QHBoxLayout.
    auto *row = static_cast<QHBoxLayout *>(m_header->layout());
    row->setContentsMargins(16, 8, 16, 8);
    row->addWidget(m_title, 1);
    row->addWidget(m_arrow);
    m_arrow->setText(QStringLiteral("▼"));
}

ExpandableRow::ExpandableRow(QWidget *headerContent, QWidget *body, QWidget *parent)
    : ExpandableRow(Shared{}, body, parent)
{
    // The content shows its own mark: no title or arrow is made.
    auto *row = static_cast<QHBoxLayout *>(m_header->layout());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSizeConstraint(QLayout::SetMinimumSize); // as high as the content
    row->insertWidget(0, headerContent, 1);
}

ExpandableRow::ExpandableRow(Shared, QWidget *body, QWidget *parent)
    : QWidget(parent)
    , m_header(new QPushButton(this))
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
    new QHBoxLayout(m_header);
    layout->addWidget(m_header);
    m_body->setParent(this);
    layout->addWidget(m_body);
    // Matches m_expanded, which starts out false.
    m_body->hide();
    connect(m_header, &QPushButton::clicked, this, [this] {
        if (m_expandable)
            setExpanded(!m_expanded);
    });
}

void ExpandableRow::setExpanded(bool expanded)
{
    // Setting the same state again emits nothing.
    if (expanded == m_expanded)
        return;
    // Stored before the signal, so a listener that calls isExpanded gets the new state.
    m_expanded = expanded;
    m_body->setVisible(expanded);
    if (m_arrow)
        m_arrow->setText(expanded ? QStringLiteral("▲") : QStringLiteral("▼"));
    Q_EMIT expandedChanged(expanded);
}
