#pragma once

#include <QWidget>

// A row of a list that acts as a whole: a left press and release anywhere on it is tapped(),
// whatever its texts and pictures lie over. What it holds besides its controls (labels,
// pictures) takes no mouse, so that no text of the row swallows the tap meant for it.
class TapRow : public QWidget
{
    Q_OBJECT
public:
    explicit TapRow(QWidget *parent = nullptr);

    // Makes every label and picture inside transparent for the mouse; call once the row
    // holds its parts.
    void passTapsThroughTexts();

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
