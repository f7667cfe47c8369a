#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// The subscribe button of programme and podcast tiles: a rounded chip showing the on text
// (white with a light grey border, grey text) or the off text (blue, white text). A tap in
// the on state runs the on-action and then shows off, whatever the action did; a tap in the
// off state runs the off-action and shows on only when it answers true.
class TwoStateButton : public QAbstractButton
{
    Q_OBJECT
public:
    using OnAction = std::function<QCoro::Task<void>()>;
    // Answers whether the button turns on; nothing counts as no.
    using OffAction = std::function<QCoro::Task<std::optional<bool>>()>;

    static constexpr qreal kHeight = 25.2;
    static constexpr int kRadius = 14;
    static constexpr int kPadding = 12;
    static constexpr int kTextSize = 12;

    TwoStateButton(bool state, QString onText, QString offText, OnAction onAction, OffAction offAction,
                   QWidget *parent = nullptr);

    bool state() const { return m_state; }
    // Shows state (a parent that rebuilds with another state); no action.
    void setState(bool state);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> onTap();
    QFont textFont() const;
    const QString &shownText() const { return m_state ? m_onText : m_offText; }

    bool m_state;
    QString m_onText;
    QString m_offText;
    OnAction m_onAction;
    OffAction m_offAction;
};
