/*
 * Draws one radio row and reports taps on it, leaving the choice to its owner. A tap calls
 * onChanged with the row's value; the pictures change when the owner answers through
 * setGroupValue.
 */
#include "app/widgets/dialogs/labeled_radio.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/rozizi_image_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

LabeledRadio::LabeledRadio(const QString &label, int spacing, int groupValue, int value, std::function<void(int)> onChanged,
                           QWidget *parent)
    : QWidget(parent)
    , m_groupValue(groupValue)
    , m_value(value)
    , m_onChanged(std::move(onChanged))
    , m_selected(new RoziziImageView(RoziziImageView::Options{.path = QStringLiteral("assets/images/ic_dialog/ic_radio_selected.png"), .width = 18}))
    , m_none(new RoziziImageView(RoziziImageView::Options{.path = QStringLiteral("assets/images/ic_dialog/ic_radio_none.png"), .width = 18}))
{
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(0);
    // Both pictures stay in the row and one is hidden at a time. A hidden widget takes no room and
    // both are 18 wide, so the text does not move.
    row->addWidget(m_selected, 0, Qt::AlignVCenter);
    row->addWidget(m_none, 0, Qt::AlignVCenter);
    row->addSpacing(spacing);
    auto *text = new QLabel(label);
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @text; @body; }"));
    row->addWidget(text, 1, Qt::AlignVCenter);
    // Must follow the creation of the layout, which setGroupValue activates.
    setGroupValue(groupValue);
}

void LabeledRadio::setGroupValue(int groupValue)
{
    m_groupValue = groupValue;
    m_selected->setVisible(isSelected());
    m_none->setVisible(!isSelected());
    // Lays the row out now, not at a later layout request.
    layout()->activate();
}

void LabeledRadio::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A row with value 2 reports 2 while the group is at 1, and nothing once it is at 2.
    if (rect().contains(event->position().toPoint()) && !isSelected() && m_onChanged)
        m_onChanged(m_value);
}
