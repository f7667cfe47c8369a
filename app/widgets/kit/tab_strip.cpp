/*
 * Keeps the tabs as equal cells of one painted strip and their pages in a stacked widget. A tap is
 * turned into an index and takes the same path as a selection from code: the page left is marked
 * stale when it is of the recreated kind, the page needed is made, shown and then signalled. The
 * mark alone removes nothing: the old widget stays in the stack until ensurePage replaces it.
 */
#include "app/widgets/kit/tab_strip.h"

#include "app/utils/rozizi_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kHeight = 45;
constexpr int kFontPixels = RoziziTheme::textStyle(ThemeText::small).pixelSize;
constexpr int kIndicator = 2;

} // namespace

TabStrip::TabStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabStrip"));
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("tabPages"));
}

TabStrip::~TabStrip()
{
    // Once placed, the stack belongs to its parent; one that was never placed is deleted here.
    if (m_pages && !m_pages->parent())
        delete m_pages;
}

void TabStrip::setPagesHost(QStackedWidget *host)
{
    if (m_pages && !m_pages->parent())
        delete m_pages;
    // Pages already made are not moved to the new stack, and the first addTab makes one at once.
    m_pages = host;
}

int TabStrip::addTab(const QString &title, Factory factory, Page kind)
{
    Tab tab;
    tab.title = title;
    tab.factory = std::move(factory);
    tab.kind = kind;
    m_tabs.append(tab);
    // The first tab is selected as it is added, so its factory runs and currentChanged(0) is
    // emitted before addTab returns.
    if (m_current < 0)
        setCurrentIndex(0);
    update();
    return int(m_tabs.size()) - 1;
}

QStringList TabStrip::titles() const
{
    QStringList out;
    for (const Tab &tab : m_tabs)
        out << tab.title;
    return out;
}

QWidget *TabStrip::page(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs.at(index).page.data() : nullptr;
}

void TabStrip::ensurePage(int index)
{
    Tab &tab = m_tabs[index];
    if (tab.page && !tab.stale)
        return;
    if (tab.page) {
        m_pages->removeWidget(tab.page);
        // Deleted later, so that a page whose own signal led here can finish its handler.
        tab.page->deleteLater();
    }
    tab.stale = false;
    tab.page = tab.factory ? tab.factory() : new QWidget;
    m_pages->addWidget(tab.page);
}

void TabStrip::setCurrentIndex(int index)
{
    // The current tab chosen again is left alone, so a second tap does not remake its page.
    if (index < 0 || index >= m_tabs.size() || index == m_current || !m_pages)
        return;
    const int left = m_current;
    m_current = index;
    // A re-created page left now is made anew when shown again.
    if (left >= 0 && m_tabs[left].kind == Page::recreated)
        m_tabs[left].stale = true;
    ensurePage(index);
    m_pages->setCurrentWidget(m_tabs[index].page);
    update();
    Q_EMIT currentChanged(index);
}

void TabStrip::setKey(int index, const QVariant &key)
{
    if (index < 0 || index >= m_tabs.size())
        return;
    Tab &tab = m_tabs[index];
    if (tab.key == key)
        return;
    tab.key = key;
    // The key is stored in any case, but a kept page is not remade, and a page not made yet needs
    // no mark.
    if (tab.kind != Page::recreated || !tab.page)
        return;
    tab.stale = true;
    if (index == m_current) {
        ensurePage(index);
        m_pages->setCurrentWidget(tab.page);
    }
}

int TabStrip::tabAt(int x, int width, int count)
{
    if (count <= 0 || width <= 0 || x < 0 || x >= width)
        return -1;
    // With 3 tabs in 360 pixels, x = 250 gives 750 / 360 = 2, the last tab.
    return std::min(count - 1, x * count / width);
}

QSize TabStrip::sizeHint() const
{
    return QSize(360, kHeight);
}

void TabStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = tabAt(int(event->position().x()), width(), count());
    if (index < 0)
        return;
    // Compared before the switch, which sets m_current to index.
    const bool changed = index != m_current;
    setCurrentIndex(index);
    Q_EMIT tapped(index, changed);
}

void TabStrip::paintEvent(QPaintEvent *)
{
    if (m_tabs.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(kFontPixels);
    const int n = count();
    for (int i = 0; i < n; ++i) {
        // Neighbours share an edge, so rounding leaves no gap: 100 pixels and 3 tabs give edges at
        // 0, 33, 66 and 100.
        const int x0 = i * width() / n;
        const int x1 = (i + 1) * width() / n;
        const QRect cell(x0, 0, x1 - x0, height());
        QFont cellFont = font;
        // Scaled down to fit its tab, never up, nor below half its size.
        const int textWidth = QFontMetrics(cellFont).horizontalAdvance(m_tabs[i].title);
        const int room = cell.width() - 8;
        if (textWidth > room && room > 0)
            cellFont.setPixelSize(std::max(kFontPixels / 2, kFontPixels * room / textWidth));
        painter.setFont(cellFont);
        const bool selected = i == m_current;
        painter.setPen(selected ? QColor(Qt::black) : RoziziTheme::color(ThemeColor::textHint));
        painter.drawText(cell, Qt::AlignCenter, m_tabs[i].title);
        if (selected) {
            // Measured again, as the font may have been scaled down since textWidth was taken.
            const int labelWidth = std::min(QFontMetrics(cellFont).horizontalAdvance(m_tabs[i].title), room);
            painter.fillRect(QRect(cell.center().x() - labelWidth / 2, height() - kIndicator, labelWidth, kIndicator), Qt::black);
        }
    }
}
