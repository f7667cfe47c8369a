#pragma once

#include <QObject>

// The selected tab of a row of tabs and the one selected before it. Setting another index
// moves the current one into previousIndex and tells indexChanged; setting the same index or
// one outside the row changes nothing.
class TabController : public QObject
{
    Q_OBJECT
public:
    TabController(int length, int initialIndex, QObject *parent = nullptr);

    int length() const { return m_length; }
    int index() const { return m_index; }
    int previousIndex() const { return m_previousIndex; }
    void setIndex(int index);

Q_SIGNALS:
    void indexChanged(int index);

private:
    int m_length;
    int m_index;
    int m_previousIndex;
};
