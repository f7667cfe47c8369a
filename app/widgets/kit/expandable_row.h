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
    ExpandableRow(const QString &title, QWidget *body, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QPushButton *header() const { return m_header; }
    QWidget *body() const { return m_body; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    QPushButton *m_header;
    QLabel *m_title;
    QLabel *m_arrow;
    QWidget *m_body;
    bool m_expanded = false;
};
