#pragma once

#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

// A row of tab titles over a stack of pages. Each page is made by its factory when its tab
// is first shown; a kept page lives until the strip goes, a re-created page is made anew
// each time its tab is shown again and whenever its key changes (setKey). The titles are
// bold, the selected one black with a black line as wide as its label, the others grey;
// each title is scaled down to fit its tab.
class TabStrip : public QWidget
{
    Q_OBJECT
public:
    enum class Page {
        kept,
        recreated
    };
    using Factory = std::function<QWidget *()>;

    explicit TabStrip(QWidget *parent = nullptr);
    ~TabStrip() override;

    // The stack the pages go into, set before the first tab; the caller lays it out. By
    // default the strip makes one (pages()), which the caller places.
    void setPagesHost(QStackedWidget *host);
    QStackedWidget *pages() const { return m_pages; }

    int addTab(const QString &title, Factory factory, Page kind = Page::kept);
    int count() const { return int(m_tabs.size()); }
    QStringList titles() const;
    int currentIndex() const { return m_current; }
    // The page of a tab, when it exists now.
    QWidget *page(int index) const;

    // Selects a tab (a tap does the same): makes or re-makes its page and shows it.
    void setCurrentIndex(int index);
    // A new key for a re-created page: a key different from the last one remakes the page
    // (at once when it is shown, else when it is next shown).
    void setKey(int index, const QVariant &key);

    // The tab under x in a strip of width w with n tabs of equal width (-1: none).
    static int tabAt(int x, int width, int count);

    QSize sizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);
    // A tab was tapped: after the switch when it chose another tab (changed true).
    void tapped(int index, bool changed);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Tab
    {
        QString title;
        Factory factory;
        Page kind;
        QPointer<QWidget> page;
        QVariant key;
        bool stale = false;
    };
    void ensurePage(int index);

    QList<Tab> m_tabs;
    QPointer<QStackedWidget> m_pages;
    int m_current = -1;
};
