#pragma once

#include "app/controllers/async_toggle.h"
#include "app/utils/rozizi_theme.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QString>

#include <functional>

// The subscribe button of programme and podcast tiles: a rounded chip showing the on text
// (white with a light grey border, grey text) or the off text (blue, white text). A tap runs
// the action of the shown state (turnOff while on, turnOn while off) and the button changes
// only when that action answers true; an action that fails or answers false leaves it as it
// was. While an action runs further taps are ignored (a double click asks once).
class TwoStateButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Answers whether the state changes.
    using Action = std::function<QCoro::Task<bool>()>;

    static constexpr qreal kHeight = 25.2;
    static constexpr int kRadius = 14;
    static constexpr int kPadding = 12;
    static constexpr int kTextSize = RoziziTheme::textStyle(ThemeText::caption).pixelSize;

    TwoStateButton(bool state, QString onText, QString offText, Action turnOff, Action turnOn, QWidget *parent = nullptr);

    bool state() const { return m_toggle.value(); }
    bool isBusy() const { return m_toggle.isBusy(); }
    // Shows state (a parent that rebuilds with another state); no action.
    void setState(bool state);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showState();
    QFont textFont() const;
    const QString &shownText() const { return state() ? m_onText : m_offText; }

    QString m_onText;
    QString m_offText;
    AsyncToggle m_toggle;
};
