#pragma once

#include <QWidget>

#include <functional>

class RoziziImageView;

// One choice of a radio group: its picture (selected or not, 18 wide), a gap and its label.
// A tap on a row that is not the selected one reports its value.
class LabeledRadio : public QWidget
{
    Q_OBJECT
public:
    LabeledRadio(const QString &label, int spacing, int groupValue, int value, std::function<void(int)> onChanged,
                 QWidget *parent = nullptr);

    int value() const { return m_value; }
    bool isSelected() const { return m_groupValue == m_value; }
    void setGroupValue(int groupValue);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_groupValue;
    int m_value;
    std::function<void(int)> m_onChanged;
    RoziziImageView *m_selected;
    RoziziImageView *m_none;
};
