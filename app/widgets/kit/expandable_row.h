#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// A row whose title, tapped, opens and closes the body under it (a question and its answer,
// a programme and its details).
class ExpandableRow : public QWidget
{
    Q_OBJECT
public:
    // The title shows at most titleLines lines (0: all), the last ending in "…" when it goes on.
    ExpandableRow(const QString &title, QWidget *body, QWidget *parent = nullptr, int titleLines = 0);
    // A row whose header is the caller's content in place of the title and arrow (the
    // content shows its own open/closed mark).
    ExpandableRow(QWidget *headerContent, QWidget *body, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // A row that is not expandable ignores taps on its header (it can still be set).
    void setExpandable(bool expandable) { m_expandable = expandable; }
    bool isExpandable() const { return m_expandable; }
    QPushButton *header() const { return m_header; }
    QWidget *body() const { return m_body; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    // The header button and the body, shared by both kinds of row.
    struct Shared
    {
    };
    ExpandableRow(Shared, QWidget *body, QWidget *parent);

    QPushButton *m_header;
    QLabel *m_title = nullptr; // a titled row's only
    QLabel *m_arrow = nullptr;
    QWidget *m_body;
    bool m_expanded = false;
    bool m_expandable = true;
};
